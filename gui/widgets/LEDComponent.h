#pragma once

#include "gui/widgets/ScalableButton.h"

/**
    An LED drawn from the embedded strip of six square frames (off, then blue, red, green, orange
    and white): the unlit frame, and over it the lit frame `ledState` + 1 at the opacity `level`.
    The strip exists for the scales 1.0, 1.25 and 1.5 only; at any other scale nothing is drawn.
*/
class LEDComponent : public ScalableButton
{
public:
    explicit LEDComponent (const juce::String& name = {});

    void resized() override {}
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    /** Opacity of the lit frame, 0..1; drawn only above 0.01. */
    float level = 0.0f;

    /** The lit colour, 0 to 4 (blue, red, green, orange, white). */
    int ledState = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LEDComponent)
};
