/*
 * Formats and parses times held in milliseconds. Both the display value and the plain text take
 * their decimals from the time's magnitude through decimalsFor. formatTime adds the switch to
 * seconds that valueToTextWithUnit uses. parseTime serves both text entry paths, which differ only
 * in whether a bare number may be read as seconds. Special texts are tried before a number is
 * formatted, and again when no number scans.
 */
#include "framework/params/TimeParameter.h"

#include "framework/params/NumberText.h"

namespace
{
// Above this many milliseconds a time is shown in seconds.
constexpr double secondsThresholdMs = 500.0;
constexpr double msPerSecond = 1000.0;
} // namespace

TimeParameter::TimeParameter (const juce::String& name, const juce::String& idText, const juce::String& unitText,
                              int decimalsCount, const juce::String& specialText,
                              double minimumValue, double maximumValue, double defaultPlain, juce::uint32 flagWord)
    : Parameter (name, idText, unitText, decimalsCount, specialText, minimumValue, maximumValue, defaultPlain, flagWord)
{
    typeName = "TimeParameter";
}

int TimeParameter::decimalsFor (double value)
{
    // 0.25 gives 2 decimals, 4.5 gives 1, and 120 gives 0.
    return value < 1.0 ? 2 : (value < 10.0 ? 1 : 0);
}

double TimeParameter::getDisplayValue() const
{
    const double plain = getPlainValue();
    return roundTo (decimalsFor (plain), plain);
}

juce::String TimeParameter::formatTime (double value, bool seconds) const
{
    juce::String special;

    if (findSpecialText (value, false, special))
        return special;

    const int d = decimalsFor (value);

    if (! seconds)
        return NumberText::fixed (roundTo (d, value), d);

    // 1500 ms becomes "1.5" with one decimal; times at or below the threshold stay in
    // milliseconds.
    if (value > secondsThresholdMs)
        return NumberText::fixed (roundTo (1, value / msPerSecond), 1);

    if (d != 0)
        return NumberText::fixed (roundTo (d, value), d);

    // Zero decimals here means the value is at least 10 ms.
    return NumberText::rounded (value);
}

juce::String TimeParameter::valueToText (double value) const
{
    return formatTime (value, false);
}

juce::String TimeParameter::valueToTextWithUnit (double value) const
{
    juce::String text;

    if (findTextWithoutUnit (value, text))
        return text;

    // Only the presence of a unit matters: the text names milliseconds or seconds itself.
    return formatTime (value, true) + (value <= secondsThresholdMs ? " ms" : " sec");
}

bool TimeParameter::parseTime (const juce::String& text, double& out, bool guess) const
{
    out = getPlainValue();
    const juce::String dotted = text.replaceCharacter (',', '.');
    double number = 0.0;

    if (! NumberText::scan (dotted, number))
        return matchSpecialText (text, false, out);

    juce::StringArray tokens;
    // Only a space-separated second token counts as a unit: "1.5 s" or "1.5 sec" gives 1500, while
    // any other unit word leaves the number in milliseconds.
    tokens.addTokens (dotted.trim(), " ", "\"");

    for (int i = tokens.size(); --i >= 0;)
        if (tokens[i].trim().isEmpty())
            tokens.remove (i);

    if (tokens.size() >= 2)
    {
        if (tokens[1].equalsIgnoreCase ("s") || tokens[1].equalsIgnoreCase ("sec"))
            number *= msPerSecond;
    }
    else if (guess)
    {
        // Only a bare number from interactive entry reaches the guess.
        number = guessThousandfold (number);
    }

    out = number;
    return true;
}

bool TimeParameter::textToValue (const juce::String& text, double& out) const
{
    return parseTime (text, out, false);
}

bool TimeParameter::textToValueInteractive (const juce::String& text, double& out) const
{
    return parseTime (text, out, true);
}
