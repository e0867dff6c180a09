/*
 * Declares a custom look whose only override is the rotary-slider painter. Every other part of its
 * look comes from LookAndFeelCustom.
 */
#pragma once

#include "gui/lookandfeel/LookAndFeelCustom.h"

/** The main look for the small knobs. */
class LookAndFeelSmallSlider : public LookAndFeelCustom
{
public:
    LookAndFeelSmallSlider();

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeelSmallSlider)
};
