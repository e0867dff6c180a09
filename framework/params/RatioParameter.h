#pragma once

#include "framework/params/Parameter.h"

/**
    A compression ratio (2 for 2:1). The travel is linear in the slope 1/ratio on each side of
    its middle, which is fixed at 2:1, so the range must contain 2. Texts carry ":1" directly.
*/
class RatioParameter : public Parameter
{
public:
    RatioParameter (const juce::String& name, const juce::String& id, const juce::String& unit,
                    int decimals, const juce::String& specialTexts,
                    double minimum, double maximum, double defaultValue, juce::uint32 flags);

    double toPlain (float normalised) const override;
    float toNormalised (double plain) const override;
    juce::String valueToTextWithUnit (double value) const override;
    bool textToValue (const juce::String& text, double& out) const override;
    bool isLinear() const override;
};
