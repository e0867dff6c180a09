#include "dsp/output/InterSamplePeak.h"

#include "SignalHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
using vantel::InterSamplePeak;

using testsignals::pi;

// The estimator fed with the exact four-times points of a cosine at `frequency` (cycles per
// sample) and `phase`, for the interval starting at sample `start`.
InterSamplePeak cosineInterval (double frequency, double phase, int start)
{
    InterSamplePeak e;
    for (uint32_t i = 0; i < InterSamplePeak::pointCount; ++i)
    {
        const double t = static_cast<double> (start) + (static_cast<double> (i) - InterSamplePeak::intervalStart) / InterSamplePeak::pointsPerSample;
        e.points[i] = std::cos (2.0 * pi * frequency * t + phase);
    }
    return e;
}

TEST (InterSamplePeak, FindsTheAmplitudeOfTonesUpToNearTheNyquistFrequency)
{
    // Over consecutive intervals the largest estimate is the tone's amplitude, whatever the phase;
    // the four-times points alone read up to 0.69 dB low near the Nyquist frequency.
    for (double frequency : { 0.01, 0.1, 0.25, 0.33, 0.4, 0.45, 0.47, 0.48 })
    {
        double lowest = 1.0, highest = 0.0;
        for (int k = 0; k < 100; ++k)
        {
            const double phase = 2.0 * pi * k / 100.0;
            double largest = 0.0;
            for (int start = 0; start < static_cast<int> (std::ceil (2.0 / frequency)); ++start)
                largest = std::max (largest, cosineInterval (frequency, phase, start).peak());
            lowest = std::min (lowest, largest);
            highest = std::max (highest, largest);
        }
        EXPECT_GT (20.0 * std::log10 (lowest), -0.001) << frequency;
        EXPECT_LT (20.0 * std::log10 (highest), 0.0001) << frequency;
    }
}

TEST (InterSamplePeak, CoversItsIntervalFromStartToEnd)
{
    // A tone at a quarter of the rate peaking anywhere from the interval's start to its end is
    // found; one peaking well after the end is left to the next interval.
    const double frequency = 0.25;
    for (double at : { 0.0, 0.375, 0.9375, 1.0 })
    {
        const auto e = cosineInterval (frequency, -2.0 * pi * frequency * at, 0);
        EXPECT_NEAR (e.peak(), 1.0, 1e-5) << at;
    }
    const auto after = cosineInterval (frequency, -2.0 * pi * frequency * 1.4, 0);
    EXPECT_LT (after.peak(), 0.99);
    EXPECT_LE (after.peak(), after.largestPoint() * 1.0001);
}

TEST (InterSamplePeak, PushDropsTheOldestSample)
{
    InterSamplePeak e;
    e.fill (0.0);
    const double first[4] = { 1.0, 2.0, 3.0, 4.0 };
    const double second[4] = { 5.0, 6.0, 7.0, 8.0 };
    e.push (first);
    e.push (second);
    e.push (second);
    EXPECT_EQ (e.points[0], 1.0);
    EXPECT_EQ (e.points[3], 4.0);
    EXPECT_EQ (e.points[4], 5.0);
    EXPECT_EQ (e.points[11], 8.0);
    EXPECT_EQ (e.largestPoint(), 8.0);
}

} // namespace
