#pragma once

#include "gui/lookandfeel/LookAndFeelCustom.h"

/** The main look for plain panel captions: like the naked-button captions, dimmed to 30 % when
    disabled. */
class LookAndFeelTextNakedSlider : public LookAndFeelCustom
{
public:
    LookAndFeelTextNakedSlider();

    void drawLabel (juce::Graphics&, juce::Label&) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeelTextNakedSlider)
};
