#include "dsp/metering/KWeightingFilter.h"

#include "SignalHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

namespace
{
using vantel::KWeightingFilter;

using testsignals::pi;

struct Section
{
    double b0, b1, b2, a1, a2;
};

double magnitudeDb (const Section& s, double frequency, double rate)
{
    const std::complex<double> z1 = std::polar (1.0, -2.0 * pi * frequency / rate);
    const auto numerator = s.b0 + s.b1 * z1 + s.b2 * z1 * z1;
    const auto denominator = 1.0 + s.a1 * z1 + s.a2 * z1 * z1;
    return 20.0 * std::log10 (std::abs (numerator / denominator));
}

Section coefficients (const KWeightingFilter& f)
{
    return { f.b0, f.b1, f.b2, f.a1, f.a2 };
}

// The designs at 48 kHz give the coefficients this meter is built on.
TEST (KWeightingFilter, DesignAt48kHz)
{
    KWeightingFilter shelf, highPass;
    shelf.designShelf (48000.0);
    highPass.designHighPass (48000.0);
    EXPECT_NEAR (shelf.b0, 1.53506, 1e-5);
    EXPECT_NEAR (shelf.b1, -2.69060, 1e-5);
    EXPECT_NEAR (shelf.b2, 1.19755, 1e-5);
    EXPECT_NEAR (shelf.a1, -1.68990, 1e-5);
    EXPECT_NEAR (shelf.a2, 0.731910, 1e-6);
    EXPECT_NEAR (highPass.b0, 0.995040, 1e-6);
    EXPECT_NEAR (highPass.b1, -1.99008, 1e-5);
    EXPECT_EQ (highPass.b2, highPass.b0);
    EXPECT_NEAR (highPass.a1, -1.99007, 1e-5);
    EXPECT_NEAR (highPass.a2, 0.990093, 1e-6);
}

// Against the reference K-weighting of the loudness recommendation at 48 kHz. The shelf is a
// different design, but with each weighting's own loudness offset (-0.647763 here, -0.691 there)
// a tone reads the same: within 0.015 dB from 100 Hz to 20 kHz (measured 0.008 dB) and within
// 0.05 dB from 20 to 100 Hz (measured 0.033 dB).
TEST (KWeightingFilter, MatchesTheReferenceResponseAt48kHz)
{
    const Section referenceShelf { 1.53512485958697, -2.69169618940638, 1.19839281085285, -1.69065929318241, 0.73248077421585 };
    const Section referenceHighPass { 1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621 };
    const double rate = 48000.0;
    KWeightingFilter shelf, highPass;
    shelf.designShelf (rate);
    highPass.designHighPass (rate);

    auto ours = [&] (double f) { return magnitudeDb (coefficients (shelf), f, rate) + magnitudeDb (coefficients (highPass), f, rate); };
    auto reference = [&] (double f) { return magnitudeDb (referenceShelf, f, rate) + magnitudeDb (referenceHighPass, f, rate); };

    // Loudness offsets: ours reads 10 log10 (p) - 0.647763, the reference - 0.691.
    const double offsetDifference = -0.647763 - -0.691;
    double worstAbove100 = 0.0, worstBelow100 = 0.0;
    for (double f = 20.0; f <= 20000.0; f *= 1.02)
    {
        const double difference = std::abs ((ours (f) + offsetDifference) - reference (f));
        (f >= 100.0 ? worstAbove100 : worstBelow100) = std::max (f >= 100.0 ? worstAbove100 : worstBelow100, difference);
    }
    EXPECT_LT (worstAbove100, 0.015);
    EXPECT_LT (worstBelow100, 0.05);
}

TEST (KWeightingFilter, ClearStateKeepsTheCoefficients)
{
    KWeightingFilter f;
    f.designShelf (44100.0);
    const double b0 = f.b0;
    f.process (0.5, -0.5);
    f.process (0.25, 0.125);
    f.clearState();
    EXPECT_EQ (f.b0, b0);
    EXPECT_EQ (f.y1Left, 0.0);
    EXPECT_EQ (f.x2Right, 0.0);
    // Undesigned sections pass nothing.
    const KWeightingFilter fresh;
    KWeightingFilter copy = fresh;
    EXPECT_EQ (copy.process (1.0, 1.0).left, 0.0);
}
} // namespace
