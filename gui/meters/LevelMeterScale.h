#pragma once

#include "gui/meters/ScalableView.h"

#include <vector>

/**
    The ticks and numbers beside the level meter. The owner keeps its range on the meter's; the
    label row follows the range's bottom (`minDb`).
*/
class LevelMeterScale : public ScalableView
{
public:
    LevelMeterScale();

    void paint (juce::Graphics& g) override;

    /** The labelled values for a bottom of the range, top to bottom. */
    static std::vector<int> labelsFor (float bottomDb);
    /** The spacing of the minor ticks in dB for a bottom of the range. */
    static int tickStepFor (float bottomDb);

    juce::Colour scaleColour { 0xffffffff };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LevelMeterScale)
};
