#pragma once

#include "gui/meters/LoudnessMeter.h"

#include <vector>

/**
    The ticks and numbers beside the loudness meter. It is a loudness meter itself, so the same
    `setScaleMode` calls keep it on the meter's mode, kind and target.
*/
class LoudnessMeterScale : public LoudnessMeter
{
public:
    LoudnessMeterScale();

    void paint (juce::Graphics& g) override;

    /** The labelled values of a mode, top to bottom; a mode outside the table labels as mode 0. */
    static std::vector<int> labelsFor (int mode, bool relativeScale);

    juce::Colour scaleColour { 0xffffffff };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LoudnessMeterScale)
};
