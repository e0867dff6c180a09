/*
 * Maps a compression ratio onto the 0 to 1 travel so that each half is linear in the slope
 * 1/ratio: 0 to 0.5 runs from minimum to 2:1, and 0.5 to 1 runs from 2:1 to maximum. toPlain and
 * toNormalised invert each other apart from clamping and decimal rounding, and text input accepts
 * forms such as "4:1".
 */
#include "framework/params/RatioParameter.h"

#include "framework/params/NumberText.h"

namespace
{
// The middle of the travel is the ratio 2:1, a slope of one half.
constexpr double middleSlope = 0.5;
constexpr double middleRatio = 2.0;
} // namespace

RatioParameter::RatioParameter (const juce::String& name, const juce::String& idText, const juce::String& unitText,
                                int decimalsCount, const juce::String& specialText,
                                double minimumValue, double maximumValue, double defaultPlain, juce::uint32 flagWord)
    : Parameter (name, idText, unitText, decimalsCount, specialText, minimumValue, maximumValue, defaultPlain, flagWord)
{
    typeName = "RatioParameter";
    // Computed with this class's mapping here, because virtual calls made during the base
    // constructor reach only the base versions.
    normalisedValue = RatioParameter::toNormalised (getPlainValue());
}

double RatioParameter::toPlain (float normalised) const
{
    const double x = normalised;

    if (x <= 0.0) return minimum;
    if (x >= 1.0) return maximum;

    const double s0 = 1.0 - 1.0 / minimum;
    // Example with minimum 1 (s0 = 0): x = 0.25 gives g = 0.75 and ratio 1.333. With maximum 20, x
    // = 0.75 gives g = 0.275 and ratio 3.636, before rounding.
    const double g = x < 0.5 ? 1.0 - (s0 + (middleSlope - s0) * 2.0 * x)
                             : middleSlope - (middleSlope - 1.0 / maximum) * 2.0 * (x - 0.5);
    return roundToDecimals (1.0 / g);
}

float RatioParameter::toNormalised (double plain) const
{
    const double v = std::min (maximum, std::max (minimum, plain));
    double c = 0.0;

    if (v < middleRatio)
    {
        c = 1.0 - 1.0 / v;

        // With minimum 1, s0 is 0 and the rescaling would leave c unchanged, so it is skipped.
        if (minimum != 1.0)
        {
            const double s0 = 1.0 - 1.0 / minimum;
            c = (c - s0) / (middleSlope - s0) * 0.5;
        }
    }
    else
    {
        c = 1.0 - ((1.0 / v - middleSlope) / ((middleSlope - 1.0 / maximum) * 2.0) + 0.5);
    }

    return (float) c;
}

juce::String RatioParameter::valueToTextWithUnit (double value) const
{
    juce::String text;

    if (findTextWithoutUnit (value, text))
        return text;

    return valueToText (value) + unit;
}

bool RatioParameter::textToValue (const juce::String& text, double& out) const
{
    out = getPlainValue();
    // "4,5:1" becomes "4.5"; the unchanged text is still offered to the special texts below.
    const juce::String cleaned = text.replace (":1", "").replace (":", "").replaceCharacter (',', '.');
    double number = 0.0;

    if (NumberText::scan (cleaned, number))
    {
        out = std::min (maximum, std::max (minimum, number));
        return true;
    }

    return matchSpecialText (text, false, out);
}

bool RatioParameter::isLinear() const
{
    return false;
}
