#pragma once

#include "gui/meters/GRMeter.h"

/**
    The needle form of the gain-reduction meter: one needle per channel swinging over a quarter
    circle as the reduction grows, and a translucent ring from the rest position to each channel's
    held peak. The needles and rings are built once per change and only filled when painting;
    only the union of their old and new areas is repainted.
*/
class GRMeterVU : public GRMeter
{
public:
    GRMeterVU() = default;

    void paint (juce::Graphics& g) override;
    void valuesChanged() override;

    /** The needle's angle for a reduction, in degrees clockwise from 12 o'clock. */
    float needleAngle (float reduction) const;
    /** The pivot of the needles, in component coordinates. */
    juce::Point<float> pivot() const;

    juce::Path needlePath1, peakArcPath1, needlePath2, peakArcPath2;

private:
    struct Dial
    {
        float boxX, boxY, size;
    };

    Dial dial() const;
    juce::Path needleFor (float reduction) const;
    juce::Path peakRingFor (float peak, int element, bool stereoRings) const;
    void fillNeedle (juce::Graphics& g, const juce::Path& needle, juce::Colour colour, float reduction) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GRMeterVU)
};
