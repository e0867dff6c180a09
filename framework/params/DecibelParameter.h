#pragma once

#include "framework/params/Parameter.h"

/** A level in decibels on a linear travel; its display value is the linear gain. */
class DecibelParameter : public Parameter
{
public:
    DecibelParameter (const juce::String& name, const juce::String& id, const juce::String& unit,
                      int decimals, const juce::String& specialTexts,
                      double minimum, double maximum, double defaultValue, juce::uint32 flags);

    /** The gain 10^(r/20) of the rounded decibel value r. */
    double getDisplayValue() const override;
    bool isLinear() const override;
};
