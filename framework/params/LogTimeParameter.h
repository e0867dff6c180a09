#pragma once

#include "framework/params/LogRange.h"
#include "framework/params/TimeParameter.h"

/**
    A time on a logarithmic travel: always in "ms" with 2 decimals, and re-applied when the
    processing rate changes (flag rateDependent).
*/
class LogTimeParameter : public TimeParameter
{
public:
    LogTimeParameter (const juce::String& name, const juce::String& id, const juce::String& specialTexts,
                      double minimum, double maximum, double defaultValue);

    void setRange (double minimum, double maximum) override;
    double toPlain (float normalised) const override;
    float toNormalised (double plain) const override;
    bool isLinear() const override;

private:
    LogRange logRange;
};
