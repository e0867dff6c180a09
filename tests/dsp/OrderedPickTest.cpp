#include "dsp/core/OrderedPick.h"

#include "SignalHelpers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace
{
using namespace vantel;

using testsignals::sameBits;

// Values from a few levels with both zeros, NaN and both infinities, so that ties, signed-zero
// ties, NaN first or later and infinite values all occur; every count from 1 to 40 covers each
// split into the four chains. Minimum and maximum against the single chain, bit for bit.
TEST (OrderedPickTest, EqualsTheSingleChainBitForBit)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    const double levels[] = { 0.0, -0.0, 0.5, -0.5, inf, -inf, std::numeric_limits<double>::quiet_NaN() };
    const auto load = [] (const double* p) { return *p; };
    const auto lower = [] (double a, double b) { return b < a ? b : a; };
    const auto higher = [] (double a, double b) { return b > a ? b : a; };
    std::mt19937 gen (3);
    std::uniform_int_distribution<int> pickLevel (0, 6);
    for (uint32_t count = 1; count <= 40; ++count)
        for (int trial = 0; trial < 200; ++trial)
        {
            std::vector<double> v (count);
            for (double& x : v)
                x = levels[pickLevel (gen)];
            double lowest = v[0], highest = v[0];
            for (uint32_t i = 1; i < count; ++i)
            {
                lowest = lower (lowest, v[i]);
                highest = higher (highest, v[i]);
            }
            ASSERT_TRUE (sameBits (lowest, pickInOrder<double> (v.data(), count, 1, inf, load, lower))) << count;
            ASSERT_TRUE (sameBits (highest, pickInOrder<double> (v.data(), count, 1, -inf, load, higher))) << count;
        }
}
} // namespace
