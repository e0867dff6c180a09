#pragma once

#include "gui/meters/MeterBase.h"

#include <array>

/**
    The output peak meter: four columns with the sample-peak (PCM) and true-peak levels of the left
    and right channel, each with a hold mark, and the two output ceilings as short lines. The kind
    of peak the user watches is drawn wide with the bright ceiling line, the other kind narrow.

    Values (dB): 0, 1 PCM left and right; 2, 3 their hold marks; 4, 5 true peak left and right;
    6, 7 their hold marks. The owner sets colours, mode, range and ceilings and repaints.
*/
class LevelMeterComponent : public MeterBase
{
public:
    /** One column of the meter, left to right. */
    struct Column
    {
        float x, width;
        int levelIndex, holdIndex;
        bool truePeak;
    };

    LevelMeterComponent();

    void paint (juce::Graphics& g) override;
    void valuesChanged() override;

    /** The four columns at the current scale and mode: PCM left, true-peak left, true-peak right,
        PCM right, with one-pixel gaps. */
    std::array<Column, 4> getColumns() const;

    juce::Colour truePeakColour { 0x00000000 }, pcmColour { 0x00000000 };
    juce::Colour truePeakOverColour { 0x00000000 }, pcmOverColour { 0x00000000 };
    std::array<juce::Rectangle<float>, 8> elementAreas;
    int truePeakMode = 0;               ///< 0 emphasises the PCM columns, 1 the true-peak ones
    double pcmCeiling = 11111.0;        ///< far above any range: no ceiling line until the owner sets one
    double truePeakCeiling = 11111.0;
    juce::uint32 ceilingChangeTime;     ///< when the owner last changed a ceiling (ms counter)

protected:
    float valueOr0 (int index) const;
    float yOf (double value) const;
    float pixelsPerDb() const;
    float bottom() const;
    double ceilingOf (const Column& c) const;
    /** The bar of a level value: from its clamped level down to the bottom of the axis. */
    juce::Rectangle<float> barOf (const Column& c, float level) const;
    /** Over means more than 0.01 dB above the ceiling. */
    static bool isOver (double value, double ceiling) noexcept { return value > ceiling + 0.01; }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LevelMeterComponent)
};
