#pragma once

#include "gui/meters/GRMeterScale.h"

#include <vector>

/**
    The arc scale of the needle meter: numbers and dots along the quarter circle over which the
    needles swing, chosen by the meter's range.
*/
class GRMeterScaleVU : public GRMeterScale
{
public:
    GRMeterScaleVU() = default;

    void paint (juce::Graphics& g) override;

    /** The numbers and the dots of a range (by its integer part); both empty for a range the
        table does not hold. */
    struct Ticks
    {
        std::vector<float> numbers, dots;
    };
    static Ticks ticksFor (float range);

    /** Where a value sits on the arc, in component coordinates. */
    juce::Point<float> positionOf (float value) const;

    juce::Colour colour { 0xffffffff };
    bool mirrored = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GRMeterScaleVU)
};
