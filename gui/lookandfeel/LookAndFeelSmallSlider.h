#pragma once

#include "gui/lookandfeel/LookAndFeelCustom.h"

/** The main look for the small knobs. */
class LookAndFeelSmallSlider : public LookAndFeelCustom
{
public:
    LookAndFeelSmallSlider();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeelSmallSlider)
};
