#include "dsp/modules/HfLevelLane.h"

#include "dsp/core/SimdLevel.h"

#include "SignalHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace
{
using testsignals::sameBits;

TEST (HfLevelLane, RootGainsGiveTheOneValueGainBitForBitOnEveryInstructionSet)
{
    // The detector's last step runs four values at once where the processor has AVX2 and two
    // roots at once otherwise; each value must get the curve's own gain for its root, in every
    // region of the curve and on its edges, with zeros of either sign, infinities and NaN, and
    // for counts that leave a remainder.
    vantel::SoftKneeCurve curves[3];
    curves[0] = vantel::hfLevelCurve();
    curves[1].set (2.0, 0.25);
    curves[2].set (1.0, 1.0);  // no knee
    constexpr double inf = std::numeric_limits<double>::infinity();
    std::vector<vantel::simd::Level> levels { vantel::simd::Level::sse2 };
    if (vantel::simd::detected() == vantel::simd::Level::avx2)
        levels.push_back (vantel::simd::Level::avx2);

    for (const auto& curve : curves)
    {
        const double edges[] = { curve.kneeStart * curve.kneeStart, curve.kneeEnd * curve.kneeEnd, curve.ceiling,
                                 0.0, -0.0, -1.0, inf, -inf, std::numeric_limits<double>::quiet_NaN(),
                                 std::numeric_limits<double>::denorm_min() };
        std::mt19937 gen (7);
        std::uniform_int_distribution<int> pick (0, 29);
        std::uniform_real_distribution<double> root (0.0, 1.5 * curve.kneeEnd);
        for (const int32_t count : { 0, 1, 3, 4, 7, 64, 65 })
            for (int trial = 0; trial < 200; ++trial)
            {
                std::vector<double> in ((std::size_t) count);
                for (double& v : in)
                {
                    const int k = pick (gen);
                    v = k < 10 ? edges[k] : std::pow (root (gen), 2.0);
                }
                for (const auto level : levels)
                {
                    vantel::simd::limitTo (level);
                    std::vector<double> out = in;
                    vantel::hfRootGains (curve, out.data(), count);
                    vantel::simd::limitTo (vantel::simd::Level::avx2);
                    for (int32_t i = 0; i < count; ++i)
                    {
                        const double expected = curve.gain (std::sqrt (std::max (in[(std::size_t) i], 0.0)));
                        ASSERT_TRUE (sameBits (out[(std::size_t) i], expected))
                            << vantel::simd::name (level) << ": gain of the root of " << in[(std::size_t) i] << " is "
                            << out[(std::size_t) i] << ", the curve gives " << expected;
                    }
                }
            }
    }
}
} // namespace
