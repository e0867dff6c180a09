#pragma once

#include "gui/widgets/BetterSlider.h"

/**
    A parameter knob with a coloured ring around it that the editor drives with a level. The ring
    changes on every refresh, so this slider is not buffered to an image: its outline is a cached
    path, and only the sector between the old and the new end of the ring is repainted.
*/
class RotaryVUSlider : public BetterSlider
{
public:
    RotaryVUSlider();
    ~RotaryVUSlider() override;

    void paint (juce::Graphics&) override {}
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;

    /** Rebuilds the ring from `ringStart` and `ringEnd` and repaints the sectors that moved. */
    virtual void updateVuPaths();

    /** The square in which the ring is drawn: the knob's box above the text box. */
    juce::Rectangle<float> getRingBox() const;

    juce::Colour ringColour { 0xffff0000 };
    float ringStart = 1.0f;     ///< ring extent as proportions 0..1 of the knob's sweep; empty while equal
    float ringEnd = 1.0f;
    juce::Path ringPath;

private:
    float lastDrawnStart = 0.0f;
    float lastDrawnEnd = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RotaryVUSlider)
};
