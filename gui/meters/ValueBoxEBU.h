#pragma once

#include "gui/meters/LoudnessMeter.h"

/**
    The numeric loudness readout: one loudness with one decimal, relative to the target in
    relative mode, and a unit line. "..." stands for no reading (-160 and below).
*/
class ValueBoxEBU : public LoudnessMeter
{
public:
    ValueBoxEBU();

    void paint (juce::Graphics& g) override;
    void valuesChanged() override;

    /** The value's text in the current kind: one decimal, no negative zero, "..." for no reading. */
    juce::String valueText() const;

    juce::Colour textColour { 0xffadff2f };
    juce::String unit;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ValueBoxEBU)
};
