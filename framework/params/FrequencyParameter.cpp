/*
 * A frequency parameter that maps its travel through a logarithmic range and formats whole hertz
 * up to 2500 and rounded kilohertz above. logRange must follow every range change, so setRange
 * updates both the base range and logRange. The constructor therefore sets the range first and
 * only then recomputes the normalised value through the logarithmic mapping. Parsing accepts comma
 * decimals and a "k" for kilohertz, and typed input may also be guessed as kilohertz.
 */
#include "framework/params/FrequencyParameter.h"

#include "framework/params/NumberText.h"

namespace
{
// Above this many hertz a frequency is shown in kilohertz.
constexpr double kiloThresholdHz = 2500.0;
constexpr double hzPerKilohertz = 1000.0;
} // namespace

FrequencyParameter::FrequencyParameter (const juce::String& name, const juce::String& idText, const juce::String& unitText,
                                        int decimalsCount, const juce::String& specialText,
                                        double minimumValue, double maximumValue, double defaultPlain, juce::uint32 flagWord)
    : Parameter (name, idText, unitText, decimalsCount, specialText, minimumValue, maximumValue, defaultPlain, flagWord)
{
    typeName = "FrequencyParameter";
    // The normalised value is recomputed only after logRange knows the range, so that it comes
    // from the logarithmic mapping.
    FrequencyParameter::setRange (minimumValue, maximumValue);
    normalisedValue = FrequencyParameter::toNormalised (getPlainValue());
}

void FrequencyParameter::setRange (double lo, double hi)
{
    Parameter::setRange (lo, hi);
    logRange.set (lo, hi);
}

double FrequencyParameter::getDisplayValue() const
{
    const double v = getPlainValue();
    // For example, 1234.4 Hz gives 1234, and 12345 Hz is rounded to 12.3 kHz and returned as
    // 12300.
    return v <= kiloThresholdHz ? roundTo (0, v) : roundTo (1, v / hzPerKilohertz) * hzPerKilohertz;
}

double FrequencyParameter::toPlain (float normalised) const
{
    return logRange.toPlain (normalised, minimum, maximum);
}

float FrequencyParameter::toNormalised (double plain) const
{
    return logRange.toNormalised (plain, minimum, maximum);
}

juce::String FrequencyParameter::formatValue (bool kilo, double value) const
{
    juce::String special;

    // A matching special text takes precedence over any number, in both formatting paths.
    if (findSpecialText (value, false, special))
        return special;

    if (value <= kiloThresholdHz)
        return NumberText::rounded (value);

    // For example, 12345 gives "12.3" with kilo and "12300" without.
    if (kilo)
        return NumberText::fixed (roundTo (1, value / hzPerKilohertz), 1);

    return NumberText::rounded (roundTo (1, value / hzPerKilohertz) * hzPerKilohertz);
}

juce::String FrequencyParameter::valueToText (double value) const
{
    return formatValue (false, value);
}

juce::String FrequencyParameter::valueToTextWithUnit (double value) const
{
    // With no unit, the kilohertz number is returned bare, with no suffix.
    if (unit.isEmpty())
        return formatValue (true, value);

    juce::String special;

    if (findSpecialText (value, false, special))
        return special;

    // The suffix uses the same threshold as the number, so 2500 reads "2500 Hz" and 2600 reads
    // "2.6 kHz".
    return formatValue (true, value) + (value <= kiloThresholdHz ? " Hz" : " kHz");
}

bool FrequencyParameter::parseFrequency (const juce::String& text, double& out, bool guess) const
{
    out = getPlainValue();
    double number = 0.0;

    // Commas become decimal points, so "1,5k" is scanned as "1.5k". A text without a number is
    // tried against the special texts instead.
    if (! NumberText::scan (text.replaceCharacter (',', '.'), number))
        return matchSpecialText (text, false, out);

    // A "k" anywhere in the text, in either case, multiplies the number by 1000.
    if (text.containsIgnoreCase ("k"))
    {
        number *= hzPerKilohertz;
    }
    else if (guess)
    {
        // The guess is made only for typed input, through textToValueInteractive. textToValue
        // parses without it.
        number = guessThousandfold (number);
    }

    out = number;
    return true;
}

bool FrequencyParameter::textToValue (const juce::String& text, double& out) const
{
    return parseFrequency (text, out, false);
}

bool FrequencyParameter::textToValueInteractive (const juce::String& text, double& out) const
{
    return parseFrequency (text, out, true);
}

bool FrequencyParameter::isLinear() const
{
    return false;
}
