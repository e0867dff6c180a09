#pragma once

#include "framework/params/Parameter.h"

/**
    A time in milliseconds, shown with decimals by magnitude ("0.25", "4.5", "120") and, with
    its unit, in seconds above 500 ms ("1.5 sec"). Typed texts may give seconds ("1.5 s").
*/
class TimeParameter : public Parameter
{
public:
    TimeParameter (const juce::String& name, const juce::String& id, const juce::String& unit,
                   int decimals, const juce::String& specialTexts,
                   double minimum, double maximum, double defaultValue, juce::uint32 flags);

    double getDisplayValue() const override;
    juce::String valueToText (double value) const override;
    juce::String valueToTextWithUnit (double value) const override;
    bool textToValue (const juce::String& text, double& out) const override;
    bool textToValueInteractive (const juce::String& text, double& out) const override;

    /** The time text: milliseconds, or seconds above 500 ms when seconds is true. */
    juce::String formatTime (double value, bool seconds) const;
    /** Parses a time text; with guess, a bare number below the range that fits it as seconds
        is taken as seconds. */
    bool parseTime (const juce::String& text, double& out, bool guess) const;

protected:
    /** Decimals shown for a time of this magnitude: 2 below 1 ms, 1 below 10 ms, else 0. */
    static int decimalsFor (double value);
};
