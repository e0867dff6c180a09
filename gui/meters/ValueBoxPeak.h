#pragma once

#include "gui/meters/LevelMeterComponent.h"

#include <functional>

/**
    The numeric peak readout: one value with one decimal and a unit line below it, in the over
    colour while the value exceeds the tested output ceiling. For 200 ms after the owner changes a
    ceiling the box keeps its normal colour, so the peak that the old ceiling let through does not
    flash as an over.
*/
class ValueBoxPeak : public LevelMeterComponent
{
public:
    /** How long after a ceiling change the over colour stays suppressed, in ms. */
    static constexpr juce::uint32 overSuppressionMs = 200;

    ValueBoxPeak();

    void paint (juce::Graphics& g) override;
    void valuesChanged() override;

    /** The value's text: one decimal, no negative zero, empty at -160 dB and below. */
    static juce::String valueText (float value);
    /** The colour the texts are drawn in now. */
    juce::Colour currentTextColour() const;

    juce::Colour textColour { 0xffadff2f };
    int overCeiling = 0;    ///< 0 tests `pcmCeiling`, 1 `truePeakCeiling`, any other value none
    juce::String unit;
    /** The millisecond counter the suppression is measured with. */
    std::function<juce::uint32()> clock = [] { return juce::Time::getMillisecondCounter(); };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ValueBoxPeak)
};
