#pragma once

#include "gui/lookandfeel/LookAndFeelCustom.h"

/** The main look for bar-style value sliders: the label face with the text inside the label's border. */
class LookAndFeelTextSlider : public LookAndFeelCustom
{
public:
    LookAndFeelTextSlider();

    void drawLabel (juce::Graphics&, juce::Label&) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeelTextSlider)
};
