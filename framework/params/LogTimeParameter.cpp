/*
 * Maps a time position logarithmically: setRange stores the bounds in the base class and their
 * logarithms in logRange, and both conversions hand those to LogRange.
 */
#include "framework/params/LogTimeParameter.h"

namespace
{
constexpr int logTimeDecimals = 2;
}

LogTimeParameter::LogTimeParameter (const juce::String& name, const juce::String& idText, const juce::String& specialText,
                                    double minimumValue, double maximumValue, double defaultPlain)
    : TimeParameter (name, idText, "ms", logTimeDecimals, specialText, minimumValue, maximumValue, defaultPlain, rateDependent)
{
    typeName = "LogTimeParameter";
    // logRange must be set before the default's position is recomputed on the next line, because
    // toNormalised reads it.
    LogTimeParameter::setRange (minimumValue, maximumValue);
    normalisedValue = LogTimeParameter::toNormalised (getPlainValue());
}

void LogTimeParameter::setRange (double lo, double hi)
{
    Parameter::setRange (lo, hi);
    logRange.set (lo, hi);
}

double LogTimeParameter::toPlain (float normalised) const
{
    return logRange.toPlain (normalised, minimum, maximum);
}

float LogTimeParameter::toNormalised (double plain) const
{
    return logRange.toNormalised (plain, minimum, maximum);
}

bool LogTimeParameter::isLinear() const
{
    return false;
}
