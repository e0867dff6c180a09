#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    The two-state switch of the settings dialog that shows which drag behaviour sits on which
    side of a mouse: a mouse outline in the middle, "Continuous" and "Stepped" either side of it,
    their sides swapped by the toggle state.
*/
class MouseToggleButton : public juce::ToggleButton
{
public:
    MouseToggleButton();

    void resized() override {}
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    /** The mouse outline, loaded from the embedded path. */
    juce::Path iconPath;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MouseToggleButton)
};
