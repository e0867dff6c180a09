#include "dsp/modules/BandCompressor.h"
#include "dsp/modules/CompressorState.h"
#include "dsp/modules/LevelMath.h"
#include "dsp/modules/LevelerDetector.h"
#include "dsp/modules/RatioCurve.h"
#include "dsp/modules/ZirraCurve.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace vantel;

// Static gain of each mode's curve at a level above the threshold, against the power law
// 20 log10 of (level / threshold)^(1/ratio - 1), with the modes' own limits.
struct StaticCase
{
    double ratio;
    double overDb;     // level above the threshold
    double expectedDb; // gain
};

TEST (RatioCurve, StaticGainAtTheTellingRatios)
{
    const StaticCase cases[] = {
        { 1.1, 20.0, -1.8182 }, { 2.0, 20.0, -10.0 }, { 10.0, 20.0, -18.0 }, { 10.9, 20.0, -18.1651 },
        { 2.0, 10.0, -5.0 },    { 10.0, 10.0, -9.0 },
    };
    const double thresholdDb = -6.0;
    for (const auto& c : cases)
    {
        RatioCurve curve;
        curve.setup (dbToGain (thresholdDb), CompressorState::normalisedRatio (c.ratio), c.ratio);
        const double level = dbToGain (thresholdDb + c.overDb);
        // The table fits are good to a few thousandths, a few hundredths of a dB here.
        EXPECT_NEAR (gainToDb (curve.gain (level)), c.expectedDb, 0.05) << "ratio " << c.ratio << " +" << c.overDb;
    }
}

TEST (RatioCurve, SetupFiguresAndSmoothKnee)
{
    RatioCurve curve;
    const double threshold = dbToGain (-12.0);
    curve.setup (threshold, CompressorState::normalisedRatio (2.0), 2.0);
    EXPECT_NEAR (CompressorState::normalisedRatio (2.0), 0.2606711812126789, 1e-15);
    EXPECT_EQ (curve.row, 9);
    EXPECT_EQ (curve.exponent, 0.5);
    EXPECT_NEAR (curve.kneeEnd / threshold, 1.7523623778479551, 1e-12);
    EXPECT_EQ (curve.floor, 1e-6);

    // Unity gain at the bottom, and the knee meets the curve in value and slope.
    EXPECT_EQ (curve.gain (1e-7), 1.0);
    EXPECT_NEAR (curve.gain (1e-5), 1.0, 1e-6);
    const double b = curve.kneeEnd;
    const double eps = 1e-7 * b;
    EXPECT_NEAR ((b + eps) * curve.gain (b + eps), (b - eps) * curve.gain (b - eps), 2 * eps);
    const double slopeBelow = ((b - eps) * curve.gain (b - eps) - (b - 2 * eps) * curve.gain (b - 2 * eps)) / eps;
    const double slopeAbove = ((b + 2 * eps) * curve.gain (b + 2 * eps) - (b + eps) * curve.gain (b + eps)) / eps;
    // The knee meets the slope of the power law; the table's fit has its own small slope error.
    EXPECT_NEAR (slopeBelow, slopeAbove, 0.03);

    // Above the table's range the output level stays where it was.
    const double xmax = curve.tableEnd();
    EXPECT_NEAR (2 * xmax * curve.gain (2 * xmax), xmax * curve.gain (xmax), 1e-12);

    // Ratios are floored to a tenth: 2.35 uses the row of 2.3 in both curves.
    curve.setup (threshold, CompressorState::normalisedRatio (2.35), 2.35);
    EXPECT_EQ (curve.row, 12);
    EXPECT_DOUBLE_EQ (curve.exponent, 1.0 / 2.3);
    ZirraCurve zirra;
    zirra.setup (2.35);
    EXPECT_EQ (zirra.row, 18);
    EXPECT_DOUBLE_EQ (zirra.exponent, 1.0 / 2.3);
}

TEST (ZirraCurve, StaticGainAndTwelveDbLimit)
{
    const StaticCase cases[] = {
        { 1.1, 6.0, -0.5455 }, { 2.0, 6.0, -3.0 }, { 10.0, 6.0, -5.4 }, { 10.9, 6.0, -5.4495 },
        { 2.0, 40.0, -12.0 },  { 10.0, 40.0, -12.0 },
    };
    for (const auto& c : cases)
    {
        ZirraCurve curve;
        curve.setup (c.ratio);
        EXPECT_NEAR (gainToDb (curve.gain (dbToGain (c.overDb))), c.expectedDb, 0.05) << "ratio " << c.ratio << " +" << c.overDb;
    }
    EXPECT_EQ (ZirraCurve {}.floorGain, 0.0);

    // Across every ratio of the product: never more than 12 dB of reduction, no jumps at the
    // joins of its segments, unity at the bottom.
    for (double ratio = 1.1; ratio <= 10.0001; ratio += 0.1)
    {
        ZirraCurve curve;
        curve.setup (ratio);
        EXPECT_NEAR (curve.floorGain, dbToGain (-12.0), 1e-15);
        EXPECT_NEAR (curve.gain (1e-4), 1.0, 1e-6);
        double previous = curve.gain (0.0);
        for (double db = -40.0; db <= 60.0; db += 0.01)
        {
            const double v = dbToGain (db);
            const double g = curve.gain (v);
            EXPECT_GE (g, curve.floorGain - 1e-12) << "ratio " << ratio << " at " << db << " dB";
            EXPECT_NEAR (g, previous, 0.002) << "ratio " << ratio << " at " << db << " dB";
            previous = g;
        }
    }
}

TEST (LevelerDetector, KneeFromRatio)
{
    struct Case
    {
        double ratio;
        double kneeDb;
    };
    const Case cases[] = { { 1.1, 20.0 }, { 2.0, 9.51 }, { 10.0, 0.299 }, { 10.9, 0.0 } };
    for (const auto& c : cases)
    {
        LevelerDetector leveler;
        leveler.setThresholdRatio (dbToGain (-20.0), CompressorState::normalisedRatio (c.ratio), c.ratio);
        EXPECT_NEAR (leveler.kneeDb, c.kneeDb, 0.005) << c.ratio;
        EXPECT_NEAR (leveler.thresholdDb, -20.0, 1e-12);
        EXPECT_DOUBLE_EQ (leveler.slope, 1.0 / c.ratio - 1.0);
        // The static curve: nothing below the knee, the line above it, continuous between.
        EXPECT_EQ (leveler.staticReductionDb (-20.0 - c.kneeDb - 1.0), 0.0);
        EXPECT_NEAR (leveler.staticReductionDb (0.0), 20.0 * leveler.slope, 1e-12);
        // At the largest ratio the knee has no width: its single point must not be 0 * infinity.
        const double atThreshold = leveler.staticReductionDb (-20.0);
        EXPECT_TRUE (std::isfinite (atThreshold)) << c.ratio;
        EXPECT_NEAR (leveler.staticReductionDb (leveler.kneeEndDb - 1e-9), leveler.staticReductionDb (leveler.kneeEndDb + 1e-9), 1e-6);
    }
}

TEST (BandCompressor, StaticGainAndRangeFloor)
{
    BandCompressor band;
    const StaticCase cases[] = { { 2.0, 20.0, -10.0 }, { 1.1, 20.0, -1.8182 }, { 2.0, 30.0, -15.0 } };
    for (const auto& c : cases)
    {
        band.thresholdDb = -20.0;
        band.ratio = c.ratio;
        band.kneeHalfWidthDb = 12.0 / c.ratio;
        band.rangeKneeDb = 4.0;
        band.rangeDb = -40.0;
        EXPECT_NEAR (band.staticReductionDb (-20.0 + c.overDb), c.expectedDb, 1e-4) << c.ratio << " +" << c.overDb;
    }
    // However far above the threshold, the reduction ends at the range, approached smoothly over
    // the last 4 dB.
    band.ratio = 10.0;
    band.kneeHalfWidthDb = 1.2;
    band.rangeDb = -12.0;
    double previous = 0.0;
    for (double level = -40.0; level <= 100.0; level += 0.01)
    {
        const double r = band.staticReductionDb (level);
        EXPECT_GE (r, -12.0);
        EXPECT_LE (r, previous + 1e-12);
        EXPECT_NEAR (r, previous, 0.015);
        previous = r;
    }
    EXPECT_EQ (band.staticReductionDb (100.0), -12.0);
}
} // namespace
