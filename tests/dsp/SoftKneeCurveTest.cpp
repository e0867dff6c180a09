#include "dsp/modules/SoftKneeCurve.h"

#include "dsp/core/DoublePair.h"

#include "SignalHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
using namespace vantel;

TEST (SoftKneeCurve, GainsAcrossTheKnee)
{
    SoftKneeCurve curve;
    curve.set (1.0, 0.5);
    EXPECT_EQ (curve.kneeStart, 0.5);
    EXPECT_EQ (curve.kneeWidth, 0.5);
    EXPECT_EQ (curve.kneeEnd, 1.40234375);

    struct Case
    {
        double x;
        double expectedGain;
    };
    const Case cases[] = { { 0.25, 1.0 }, { 0.5, 1.0 }, { -0.5, 1.0 }, { 2.0, 0.5 }, { -2.0, 0.5 }, { 0.0, 1.0 } };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ (curve.gain (c.x), c.expectedGain) << "x " << c.x;

    EXPECT_NEAR (1.40234375 * curve.gain (1.40234375), 1.0, 1e-12);
    EXPECT_NEAR (-1.40234375 * curve.gain (-1.40234375), -1.0, 1e-12);

    // Through the knee the output rises with the input, never passes the ceiling, and a
    // negative input gets the gain of its magnitude.
    double previousOut = 0.0;
    for (double x = 0.5; x <= 1.6; x += 0.001)
    {
        const auto [gPos, gNeg] = curve.gains (x, -x);
        EXPECT_EQ (gPos, gNeg) << "x " << x;
        const double out = x * gPos;
        EXPECT_GE (out, previousOut - 1e-15) << "x " << x;
        EXPECT_LE (out, 1.0 + 1e-12) << "x " << x;
        previousOut = out;
    }
}

TEST (SoftKneeCurve, ZeroWidthKneeNeverDividesZeroByZero)
{
    SoftKneeCurve hard;
    hard.set (1.0, 1.0);
    EXPECT_EQ (hard.kneeWidth, 0.0);
    const auto [g0, g1] = hard.gains (1.0, -1.0);
    EXPECT_EQ (g0, 1.0);
    EXPECT_EQ (g1, 1.0);
    EXPECT_EQ (hard.gain (4.0), 0.25);

    SoftKneeCurve zeroStart;
    zeroStart.set (1.0, 0.0);
    EXPECT_EQ (zeroStart.gain (0.0), 1.0);
}

std::vector<double> edgeValues (const SoftKneeCurve& c)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> v { 0.0, 1e-310, 1e-300, 0.25, 0.9, 1.0, 1.2, 4.0, 1e300, inf, nan };
    for (double edge : { c.kneeStart, c.kneeEnd, c.ceiling })
        v.insert (v.end(), { std::nextafter (edge, 0.0), edge, std::nextafter (edge, inf) });
    for (double x = c.kneeStart; x < c.kneeEnd; x += (c.kneeEnd - c.kneeStart) / 7.0)
        v.push_back (x);
    const std::size_t positive = v.size();
    for (std::size_t i = 0; i < positive; ++i)
        v.push_back (-v[i]);
    return v;
}

using testsignals::bitsOf;

TEST (SoftKneeCurve, PairsGiveEachValueItsOwnGainBitForBit)
{
    // Every edge value beside every other, so that each meets a neighbour below the knee, in it,
    // above it, at its start, and a NaN or an infinity.
    struct Case
    {
        double ceiling, kneeRatio;
    };
    // Knees of 6 dB and 3 dB, a hard clip, a knee from zero, a ceiling below unity.
    const Case curves[] = { { 1.0, 0.5 }, { 1.0, 1.0 / 1.4125375446227544 }, { 1.0, 1.0 }, { 1.0, 0.0 }, { 0.7, 0.25 } };
    for (const auto& k : curves)
    {
        SoftKneeCurve curve;
        curve.set (k.ceiling, k.kneeRatio);
        const auto values = edgeValues (curve);
        for (double x0 : values)
            for (double x1 : values)
            {
                const DoublePair g = curve.gainsOf (DoublePair { x0, x1 });
                ASSERT_EQ (bitsOf (g[0]), bitsOf (curve.gain (x0))) << "knee ratio " << k.kneeRatio << ", x " << x0 << " beside " << x1;
                ASSERT_EQ (bitsOf (g[1]), bitsOf (curve.gain (x1))) << "knee ratio " << k.kneeRatio << ", x " << x1 << " beside " << x0;
            }
    }
}
} // namespace
