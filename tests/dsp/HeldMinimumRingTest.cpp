#include "dsp/modules/HeldMinimumRing.h"

#include "SignalHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace
{
using namespace vantel;

// The value of the first slot (in slot order) holding the lowest value of the live slots: what
// the grouped picks must give, down to the sign of a zero.
template <int Lanes>
double firstLowest (const HeldMinimumRing<Lanes>& r, int lane)
{
    double result = r.ring.data[lane];
    for (uint32_t slot = 1; slot < r.ring.length; ++slot)
    {
        const double v = r.ring.data[slot * Lanes + lane];
        if (v < result)
            result = v;
    }
    return result;
}

// The picks over the groups of 8 slots in order, each group picked over its slots in order: what
// the ring gives also with NaN, which holds where it opens a group and is passed over elsewhere.
template <int Lanes>
double groupWiseLowest (const HeldMinimumRing<Lanes>& r, int lane)
{
    auto pick = [] (double a, double b) { return b < a ? b : a; };
    double result = 0.0;
    for (uint32_t group = 0; 8 * group < r.ring.length; ++group)
    {
        double m = r.ring.data[8 * group * Lanes + lane];
        for (uint32_t slot = 8 * group + 1; slot < 8 * group + 8; ++slot)
            m = pick (m, r.ring.data[slot * Lanes + lane]);
        result = group == 0 ? m : pick (result, m);
    }
    return result;
}

using testsignals::sameBits;

// Values drawn from a few levels with both zeros, so ties and -0 / +0 ties happen often; every
// length from 1 to 80 covers each split of the groups into the four overlapping runs.
template <int Lanes>
void checkAgainstFirstLowest()
{
    const double levels[] = { 0.0, -0.0, 0.5, 1.0, 0.25 };
    std::mt19937 gen (11);
    std::uniform_int_distribution<int> pickLevel (0, 4);
    for (uint32_t length = 1; length <= 80; ++length)
    {
        HeldMinimumRing<Lanes> r;
        const double one[Lanes] = {};
        r.resize (length, one);
        for (int step = 0; step < 3 * static_cast<int> (length) + 20; ++step)
        {
            double frame[Lanes], minimum[Lanes];
            for (int lane = 0; lane < Lanes; ++lane)
                frame[lane] = levels[pickLevel (gen)];
            r.push (frame, minimum);
            for (int lane = 0; lane < Lanes; ++lane)
                ASSERT_TRUE (sameBits (minimum[lane], firstLowest (r, lane)))
                    << "length " << length << " step " << step << " lane " << lane;
        }
    }
}
} // namespace

TEST (HeldMinimumRingTest, GivesTheFirstLowestSlotBitForBit)
{
    checkAgainstFirstLowest<1>();
    checkAgainstFirstLowest<2>();
}

TEST (HeldMinimumRingTest, AFirstGroupNanHoldsAndALaterNanIsPassedOver)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    HeldMinimumRing<2> r;
    const double fill[2] = { 1.0, 1.0 };
    r.resize (40, fill);
    double minimum[2];
    // Slot 0 (group 0) gets NaN in lane 0; lane 1 gets a low value in a later group.
    const double first[2] = { nan, 1.0 };
    r.push (first, minimum);
    EXPECT_TRUE (std::isnan (minimum[0]));
    for (int i = 1; i < 20; ++i)
    {
        const double frame[2] = { 1.0, i == 17 ? 0.125 : 1.0 };
        r.push (frame, minimum);
    }
    EXPECT_TRUE (std::isnan (minimum[0]));
    EXPECT_EQ (minimum[1], 0.125);

    // A NaN outside group 0 is never lower than anything, so it does not win.
    r.fillWith (fill);
    for (int i = 0; i < 30; ++i)
    {
        const double frame[2] = { i == 25 ? nan : 0.5, i == 9 ? -0.0 : 0.75 };
        r.push (frame, minimum);
    }
    EXPECT_EQ (minimum[0], 0.5);
    EXPECT_TRUE (std::signbit (minimum[1]) && minimum[1] == 0.0);
}

// Lengths up to 300 (up to 38 groups, the last one full or partly used) with NaN among the values:
// the picks around the written group give what the in-order scan over the groups gives, bit for bit.
TEST (HeldMinimumRingTest, PicksAroundTheWrittenGroupEqualTheScanOverGroupsWithNan)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const double levels[] = { 0.0, -0.0, 0.5, 1.0, 0.25, nan, 0.125 };
    std::mt19937 gen (5);
    std::uniform_int_distribution<int> pickLevel (0, 6);
    for (uint32_t length : { 1u, 7u, 8u, 9u, 16u, 17u, 24u, 25u, 33u, 64u, 65u, 129u, 200u, 300u })
    {
        HeldMinimumRing<2> r;
        const double one[2] = { 1.0, 1.0 };
        r.reserve (300);
        r.resize (length, one);
        for (int step = 0; step < 3 * static_cast<int> (length) + 20; ++step)
        {
            double frame[2], minimum[2];
            for (double& v : frame)
                v = levels[pickLevel (gen)];
            r.push (frame, minimum);
            for (int lane = 0; lane < 2; ++lane)
                ASSERT_TRUE (sameBits (minimum[lane], groupWiseLowest (r, lane)))
                    << "length " << length << " step " << step << " lane " << lane;
        }
        r.fillWith (one);
        double minimum[2];
        r.push (one, minimum);
        EXPECT_EQ (minimum[0], 1.0);
    }
}

// Pushes in blocks of any size (each run of the block inside a group, across the ring's end and
// over several passes) give the single pushes' minima bit for bit, NaN and signed zeros included.
TEST (HeldMinimumRingTest, BlocksOfPushesGiveTheSinglePushesMinima)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const double levels[] = { 0.0, -0.0, 0.5, 1.0, 0.25, nan, 0.125 };
    std::mt19937 gen (9);
    std::uniform_int_distribution<int> pickLevel (0, 6), blockSize (0, 40);
    for (uint32_t length : { 1u, 5u, 8u, 13u, 26u, 121u, 300u })
    {
        HeldMinimumRing<2> byBlock, single;
        const double one[2] = { 1.0, 1.0 };
        byBlock.resize (length, one);
        single.resize (length, one);
        for (int round = 0; round < 60; ++round)
        {
            const int n = blockSize (gen);
            std::vector<double> frames (2 * static_cast<std::size_t> (n)), minima (frames.size());
            for (double& v : frames)
                v = levels[pickLevel (gen)];
            byBlock.pushBlock (frames.data(), n, [&minima] (int32_t i, LaneFrame<2> m) { m.store (&minima[2 * i]); });
            for (int i = 0; i < n; ++i)
            {
                double minimum[2];
                single.push (&frames[2 * i], minimum);
                for (int lane = 0; lane < 2; ++lane)
                    ASSERT_TRUE (sameBits (minima[2 * i + lane], minimum[lane]))
                        << "length " << length << " round " << round << " frame " << i << " lane " << lane;
            }
        }
    }
}
