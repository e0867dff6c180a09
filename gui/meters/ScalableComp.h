#pragma once

#include "gui/widgets/UiScale.h"

/**
    A component that knows the user-interface scale (1.0, 1.25 or 1.5) and multiplies its drawing
    sizes by it. It lays itself out again when the scale changes (`setScale`). Panels, meter
    backgrounds and every meter stand on it.
*/
class ScalableComp : public WithUiScale<juce::Component>
{
public:
    ScalableComp() = default;

    void paint (juce::Graphics&) override {}
    void resized() override {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScalableComp)
};
