#pragma once

#include "framework/params/Parameter.h"

/**
    Integer values from minimum to maximum, one item text per value when items are given
    ("|"-separated, the first at the minimum). Item texts parse back ignoring case.
*/
class DiscreteParameter : public Parameter
{
public:
    DiscreteParameter (const juce::String& name, const juce::String& id, const juce::String& unit,
                       int minimum, int maximum, int defaultValue, const juce::String& items, juce::uint32 flags);

    int getNumSteps() const override;
    /** The clamped plain value, unrounded. */
    double getDisplayValue() const override;
    juce::String valueToText (double value) const override;
    bool textToValue (const juce::String& text, double& out) const override;
};
