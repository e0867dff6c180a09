#pragma once

#include "gui/meters/MeterBackground.h"

/**
    The box behind a numeric readout, with its unit text. A click in its top band (over the
    value) asks the owner for the band's action without changing the mode; any other click steps
    to the next mode, wrapping around. The owner tells the band's click from a mode change by
    `isNumberBandClick`, not by where the mouse is: a wheel step or a menu choice made over the
    band changes the mode as anywhere else.
*/
class ValueBoxBackground : public MeterBackground
{
public:
    ValueBoxBackground() = default;

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    /** The height of the top band at the current scale. */
    int topBandHeight() const;

    /** True only while the listeners hear of a left click on the top band. */
    bool isNumberBandClick() const noexcept { return numberBandClick; }

    juce::String unitText;
    /** The colour of the readout the box belongs to, kept for the owner; the box itself is
        drawn in fixed greys. */
    juce::Colour colour;

private:
    bool numberBandClick = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ValueBoxBackground)
};
