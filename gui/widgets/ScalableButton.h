#pragma once

#include "gui/widgets/UiScale.h"

/**
    A JUCE button that carries the user-interface scale. The owner writes the scale (through
    `setScale`, which lays the button out again) when the interface size changes.
*/
class ScalableButton : public WithUiScale<juce::Button>
{
public:
    explicit ScalableButton (const juce::String& name = {});

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScalableButton)
};
