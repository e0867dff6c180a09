/*
 * A decibel parameter: it keeps the base parameter's linear travel and its text handling, but
 * reports its display value as a linear gain and reports itself as not linear.
 */
#include "framework/params/DecibelParameter.h"

#include <cmath>

DecibelParameter::DecibelParameter (const juce::String& name, const juce::String& idText, const juce::String& unitText,
                                    int decimalsCount, const juce::String& specialText,
                                    double minimumValue, double maximumValue, double defaultPlain, juce::uint32 flagWord)
    : Parameter (name, idText, unitText, decimalsCount, specialText, minimumValue, maximumValue, defaultPlain, flagWord)
{
    typeName = "DecibelParameter";
}

double DecibelParameter::getDisplayValue() const
{
    const double r = roundToDecimals (getPlainValue());
    // exp(r·ln10/20) equals 10^(r/20), so a rounded 20 dB gives 10.0 and −6 dB gives about 0.501.
    return std::exp (r * std::log (10.0) / 20.0);
}

bool DecibelParameter::isLinear() const
{
    return false;
}
