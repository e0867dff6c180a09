// The engine against its stored reference (tests/support/EngineReference.h): every quality, host
// rate and bus of the "Default" engine on loud programme stays within 1e-9 (about -180 dBFS) of
// the stored output and meter readings. Work that reorders arithmetic for speed may move the
// last bits, never more.
#include "EngineReference.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr double tolerance = 1e-9;

TEST (EngineReference, EveryQualityRateAndBusStaysWithinToleranceOfTheStoredOutput)
{
    const auto stored = enginereference::read (VANTEL_ENGINE_REFERENCE);
    const auto all = enginereference::cases();
    ASSERT_EQ (stored.size(), all.size()) << "missing or mismatched " << VANTEL_ENGINE_REFERENCE;
    for (std::size_t i = 0; i < all.size(); ++i)
    {
        SCOPED_TRACE (all[i].name());
        const auto values = enginereference::render (all[i]);
        ASSERT_EQ (values.size(), stored[i].size());
        double worst = 0.0;
        std::size_t where = 0;
        for (std::size_t k = 0; k < values.size(); ++k)
        {
            const double d = std::fabs (values[k] - stored[i][k]);
            if (! (d <= worst))
            {
                worst = d;
                where = k;
            }
        }
        EXPECT_LE (worst, tolerance) << "at value " << where << ": " << values[where] << " against " << stored[i][where];
    }
}
} // namespace
