#pragma once

#include "framework/params/LogRange.h"
#include "framework/params/Parameter.h"

/**
    A frequency in hertz on a logarithmic travel, shown in "Hz" up to 2500 and in "kHz" above.
    Typed texts with a "k" are kilohertz.
*/
class FrequencyParameter : public Parameter
{
public:
    FrequencyParameter (const juce::String& name, const juce::String& id, const juce::String& unit,
                        int decimals, const juce::String& specialTexts,
                        double minimum, double maximum, double defaultValue, juce::uint32 flags);

    void setRange (double minimum, double maximum) override;
    double getDisplayValue() const override;
    double toPlain (float normalised) const override;
    float toNormalised (double plain) const override;
    juce::String valueToText (double value) const override;
    juce::String valueToTextWithUnit (double value) const override;
    bool textToValue (const juce::String& text, double& out) const override;
    bool textToValueInteractive (const juce::String& text, double& out) const override;
    bool isLinear() const override;

    /** The frequency text: whole hertz up to 2500, above it kilohertz with one decimal (kilo)
        or hertz rounded to 100 Hz. */
    virtual juce::String formatValue (bool kilo, double value) const;

    /** Parses a frequency text; with guess, a bare number below the range that fits it as
        kilohertz is taken as kilohertz. */
    bool parseFrequency (const juce::String& text, double& out, bool guess) const;

private:
    LogRange logRange;
};
