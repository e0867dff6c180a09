#pragma once

#include "framework/params/Parameter.h"

/** Two states, 0 and 1, shown as "Off" and "On". */
class BooleanParameter : public Parameter
{
public:
    BooleanParameter (const juce::String& name, const juce::String& id, double defaultValue, juce::uint32 flags);

    int getNumSteps() const override;
    /** The range of a switch is always 0..1; the arguments are ignored. */
    void setRange (double minimum, double maximum) override;
    juce::String valueToText (double value) const override;
};
