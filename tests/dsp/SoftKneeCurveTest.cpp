#include "dsp/modules/SoftKneeCurve.h"

#include <gtest/gtest.h>

#include <cmath>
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
} // namespace
