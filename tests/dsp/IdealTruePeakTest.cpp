// The reference reading of true peak the output ceiling is held to, on tones whose crest lies
// between their samples, right up to the Nyquist frequency, and on two channels at once.
#include "IdealTruePeak.h"
#include "SignalHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
using testsignals::pi;

/** A tone faded in and out over `fade` samples (raised cosine), `n` samples long. */
std::vector<double> fadedTone (std::size_t n, double cyclesPerSample, double amplitude, double phaseDegrees)
{
    const std::size_t fade = 2000;
    std::vector<double> x (n);
    for (std::size_t i = 0; i < n; ++i)
    {
        const double edge = std::min ({ 1.0, double (i) / fade, double (n - 1 - i) / fade });
        const double w = 0.5 - 0.5 * std::cos (pi * edge);
        x[i] = w * amplitude * std::sin (2.0 * pi * cyclesPerSample * double (i) + phaseDegrees * pi / 180.0);
    }
    return x;
}

TEST (IdealTruePeak, ReadsTheCrestOfTonesBetweenTheirSamples)
{
    struct Case
    {
        double cyclesPerSample, amplitude, phaseDegrees;
        double toleranceDb = 0.001;
    };
    // Right at the Nyquist frequency the fades' own spread folds over it: a little looser there.
    const Case cases[] = { { 0.25, 1.41, 45.0 }, { 1.0 / 6.0, 0.5, 60.0 }, { 0.125, 0.5, 67.5 }, { 0.45, 0.8, 11.0 },
                           { 0.49, 0.8, 37.0 }, { 0.497, 0.3, 5.0, 0.003 }, { 0.011, 1.0, 0.0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.cyclesPerSample);
        const auto x = fadedTone (30000, c.cyclesPerSample, c.amplitude, c.phaseDegrees);
        const auto reading = truepeak::idealTruePeak (x);
        EXPECT_NEAR (truepeak::toDb (reading.peak), truepeak::toDb (c.amplitude), c.toleranceDb);
    }
}

// Two channels are read together, each on its own: the larger wins, and each block reports the
// peak that lies in it.
TEST (IdealTruePeak, TwoChannelsAndBlocks)
{
    const auto left = fadedTone (30000, 0.25, 0.5, 45.0);
    auto right = fadedTone (30000, 0.1, 0.25, 0.0);
    right[20000] += 0.9; // a click in the right channel only, near block 20
    const auto reading = truepeak::idealTruePeak (left, right, 1000);
    ASSERT_EQ (reading.blockPeaks.size(), 30u);
    EXPECT_GT (reading.peak, 0.9);
    EXPECT_GT (reading.blockPeaks[20], 0.9);
    EXPECT_NEAR (truepeak::toDb (reading.blockPeaks[10]), truepeak::toDb (0.5), 0.01);
}
} // namespace
