#include "dsp/core/EngineConstants.h"
#include "dsp/modules/LevelMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
using namespace vantel;

TEST (EngineConstants, AgreeWithTheirDefiningExpressions)
{
    const double dbToGain = std::log (10.0) / 20.0;
    EXPECT_EQ (dbToGainFactor, dbToGain);
    EXPECT_EQ (gainToDbFactor, 20.0 / std::log (10.0));
    EXPECT_EQ (levelFloor, std::exp (-200.0 * dbToGain));
    EXPECT_EQ (silenceGain, std::exp (-60.0 * dbToGain));
    EXPECT_EQ (padTarget, std::exp (-10.0 * dbToGain));
    const double tenDb = std::exp (10.0 * dbToGain);
    EXPECT_EQ (tenDbPowerRatio, tenDb * tenDb);
    EXPECT_EQ (pi, std::acos (-1.0));
}

TEST (FastGainToDb, PolynomialInsideLogarithmOutside)
{
    struct Case
    {
        double gain;
        double expectedDb;
        double tolerance;
    };
    const Case cases[] = {
        { 1.0, -0.0528, 1e-4 },                          // the fit's value at unity, not 0
        { 0.5, -6.019, 1e-3 },                           // inside the fit
        { 0.1, 20.0 * std::log10 (0.1), 0.1 },           // fit edge, within 0.1 dB
        { 1.01, 20.0 * std::log10 (1.01), 0.1 },         // fit edge
        { 0.05, std::log (0.05) * gainToDbFactor, 0.0 }, // logarithm, exactly
        { 2.0, std::log (2.0) * gainToDbFactor, 0.0 },
        { 0.0, -100.0, 1e-12 }, // floored at 1e-5
        { -1.0, -100.0, 1e-12 },
        { std::numeric_limits<double>::quiet_NaN(), -100.0, 1e-12 },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (fastGainToDb (c.gain), c.expectedDb, c.tolerance) << "gain " << c.gain;

    // Within 0.1 dB of the true level over the whole polynomial range.
    for (double g = 0.1; g <= 1.01; g += 0.005)
        EXPECT_NEAR (fastGainToDb (g), 20.0 * std::log10 (g), 0.1) << "gain " << g;
}
} // namespace
