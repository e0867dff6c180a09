#pragma once

#include "gui/lookandfeel/LookAndFeelCustom.h"

/** The main look with a steel-blue face for toggle buttons that are on. */
class LookAndFeelBlue : public LookAndFeelCustom
{
public:
    LookAndFeelBlue();

    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeelBlue)
};
