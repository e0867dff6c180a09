#include "dsp/modules/HfLaneValues.h"

#include "SignalHelpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>

namespace
{
using testsignals::sameBits;

TEST (HfLaneValues, PairedRootsGiveBitForBitTheSingleRoot)
{
    // The detector takes its roots two at a time; each must be the one-value form's, including
    // the clamp of negative values and zeros of either sign, and a NaN passing through.
    constexpr double inf = std::numeric_limits<double>::infinity();
    const double values[] = { -2.0, -0.0, 0.0, std::numeric_limits<double>::denorm_min(), 1e-300, 0.25, 2.0,
                              0.7071067811865476, inf, -inf, std::numeric_limits<double>::quiet_NaN() };
    using One = vantel::HfLaneValues<1>;
    using Two = vantel::HfLaneValues<2>;
    for (const double a : values)
        for (const double b : values)
        {
            const double in[2] = { a, b };
            double out[2];
            Two::store (out, Two::rootOfPositive (Two::load (in)));
            EXPECT_TRUE (sameBits (out[0], One::rootOfPositive (a))) << a << ", " << b;
            EXPECT_TRUE (sameBits (out[1], One::rootOfPositive (b))) << a << ", " << b;
        }
}

} // namespace
