/*
 * An integer parameter whose optional item texts name its values in order from the minimum.
 * valueToText turns a value into the item at its offset from the minimum. textToValue turns an
 * item back into the minimum plus the item's index. Without items, both fall back on the base
 * parameter's number text.
 */
#include "framework/params/DiscreteParameter.h"

#include "framework/params/NumberText.h"

#include <cmath>

DiscreteParameter::DiscreteParameter (const juce::String& name, const juce::String& idText, const juce::String& unitText,
                                      int minimumValue, int maximumValue, int defaultPlain,
                                      const juce::String& items, juce::uint32 flagWord)
    : Parameter (name, idText, unitText, 0, items, minimumValue, maximumValue, defaultPlain, flagWord)
{
    typeName = "DiscreteParameter";

    // The items are values, not end texts.
    minimumText.clear();
    maximumText.clear();
    middleText.clear();
}

int DiscreteParameter::getNumSteps() const
{
    // Both ends count: minimum 1 and maximum 200 give 200 steps, and floor drops any fraction of
    // the span.
    return (int) std::floor (maximum - minimum + 1.0);
}

double DiscreteParameter::getDisplayValue() const
{
    return getPlainValue();
}

juce::String DiscreteParameter::valueToText (double value) const
{
    if (specialTexts.isEmpty())
        return Parameter::valueToText (value);

    // The offset is rounded, so 0.9998 above the minimum picks item 1. An offset outside the item
    // list gives an empty text.
    const juce::int64 index = NumberText::roundToInt64 (value - minimum);
    return index >= 0 && index < specialTexts.size() ? specialTexts[(int) index] : juce::String();
}

bool DiscreteParameter::textToValue (const juce::String& text, double& out) const
{
    // When neither a number nor an item matches, out keeps the current value and false is
    // returned.
    out = getPlainValue();
    double number = 0.0;
    bool parsed = false;

    if (NumberText::scan (text, number))
    {
        out = number;
        parsed = true;
    }

    // An item wins over a number read from its text ("6 dB" is an item, not the value 6).
    for (int i = 0; i < specialTexts.size(); ++i)
    {
        if (specialTexts[i].equalsIgnoreCase (text))
        {
            // Items compare ignoring case and the first match wins, so the result is the minimum
            // plus that item's index.
            out = minimum + i;
            return true;
        }
    }

    return parsed;
}
