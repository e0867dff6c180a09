#pragma once

#include "gui/meters/MeterBackground.h"

/**
    The box behind a numeric readout, with its unit text. A click in its top band (over the
    value) asks the owner for the band's action without changing the mode; any other click steps
    to the next mode, wrapping around.
*/
class ValueBoxBackground : public MeterBackground
{
public:
    ValueBoxBackground() = default;

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    /** The height of the top band at the current scale. */
    int topBandHeight() const;

    juce::String unitText;
    /** The colour of the readout the box belongs to, kept for the owner; the box itself is
        drawn in fixed greys. */
    juce::Colour colour;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ValueBoxBackground)
};
