/*
 * A two-state switch parameter fixed to the range 0 to 1, with text chosen by rounding at one
 * half.
 */
#include "framework/params/BooleanParameter.h"

BooleanParameter::BooleanParameter (const juce::String& name, const juce::String& idText, double defaultPlain, juce::uint32 flagWord)
    : Parameter (name, idText, {}, 0, "Off|On", 0.0, 1.0, defaultPlain, flagWord)
{
    typeName = "BooleanParameter";
}

int BooleanParameter::getNumSteps() const
{
    return 2;
}

void BooleanParameter::setRange (double, double)
{
    Parameter::setRange (0.0, 1.0);
}

juce::String BooleanParameter::valueToText (double value) const
{
    // Any value below 0.5 shows the minimum text, so 0.49 reads as the lower state and 0.5 as the
    // upper.
    return value < 0.5 ? minimumText : maximumText;
}
