#include "dsp/modules/HeldPeakRing.h"

#include "dsp/core/BlockMaxRing.h"

#include "BlockPushCheck.h"
#include "SignalHelpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>

namespace
{
using testsignals::sameBits;

/** Values that test the order of the picks: NaN, both zeros, infinities, ties and the lowest
    double beside ordinary levels. */
double testValue (std::mt19937& gen)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    const double specials[] = { std::numeric_limits<double>::quiet_NaN(), -0.0, 0.0, inf, -inf,
                                std::numeric_limits<double>::lowest(), 1.0, 1.0, 0.5 };
    std::uniform_int_distribution<int> pick (0, 40);
    const int k = pick (gen);
    return k < 9 ? specials[k] : std::uniform_real_distribution<double> (-2.0, 2.0) (gen);
}

TEST (HeldPeakRing, EachLaneHoldsBitForBitTheBlockMaxRingsMaximum)
{
    // The held peak joins the blocks before and after the one it writes instead of scanning all
    // of them on every push; one or two lanes at once. Against a block-max ring per lane, through
    // whole turns, resizes that keep the newest values (at any position) and clears.
    struct Case
    {
        uint32_t length;
        uint32_t resizedTo;
    };
    const Case cases[] = { { 1, 3 }, { 7, 7 }, { 8, 16 }, { 9, 4 }, { 31, 61 }, { 121, 120 }, { 242, 31 } };
    for (const auto& c : cases)
    {
        std::mt19937 gen (c.length);
        vantel::HeldPeakRing<1> one;
        vantel::HeldPeakRing<2> two;
        vantel::BlockMaxRing reference[3];
        const auto resizeAll = [&] (uint32_t length) {
            one.resize (length);
            two.resize (length);
            for (auto& r : reference)
                r.resize (length);
        };
        resizeAll (c.length);
        for (int step = 0; step < 6 * static_cast<int> (c.length) + 50; ++step)
        {
            if (step == 3 * static_cast<int> (c.length) + 5)
                resizeAll (c.resizedTo);
            if (step == 5 * static_cast<int> (c.length) + 11)
            {
                one.clear();
                two.clear();
                for (auto& r : reference)
                {
                    r.ring.reset();
                    r.resize (r.ring.length);
                }
            }
            const double x[3] = { testValue (gen), testValue (gen), testValue (gen) };
            for (int lane = 0; lane < 3; ++lane)
                reference[lane].push (x[lane]);
            const double held = one.push (x[0]);
            double pair[2];
            vantel::HfLaneValues<2>::store (pair, two.push (vantel::HfLaneValues<2>::load (x + 1)));
            const double expected[3] = { reference[0].maximum(), reference[1].maximum(), reference[2].maximum() };
            ASSERT_TRUE (sameBits (held, expected[0])) << "length " << c.length << " step " << step << ": " << held << " against " << expected[0];
            for (int lane = 0; lane < 2; ++lane)
                ASSERT_TRUE (sameBits (pair[lane], expected[lane + 1]))
                    << "length " << c.length << " step " << step << " lane " << lane << ": " << pair[lane] << " against " << expected[lane + 1];
        }
    }
}

TEST (HeldPeakRing, BlockPushesGiveBitForBitTheSinglePushes)
{
    // A block of pushes keeps the push's running values in registers; through turns, block
    // boundaries and blocks longer than the ring, each result is that of the single push.
    struct Case
    {
        uint32_t length;
        int32_t blockFrames;
    };
    const Case cases[] = { { 0, 5 }, { 1, 4 }, { 7, 32 }, { 8, 3 }, { 9, 8 }, { 52, 32 }, { 242, 17 } };
    for (const auto& c : cases)
    {
        std::mt19937 gen (c.length + 7);
        vantel::HeldPeakRing<1> single[2];
        vantel::HeldPeakRing<2> pair[2];
        for (auto* ring : { &single[0], &single[1] })
            ring->resize (c.length);
        for (auto* ring : { &pair[0], &pair[1] })
            ring->resize (c.length);
        SCOPED_TRACE (testing::Message() << "length " << c.length);
        blockpush::expectSameResults (single, pair, c.blockFrames, 40, [&] { return testValue (gen); });
    }
}

TEST (HeldPeakRing, EmptyRingHoldsZero)
{
    vantel::HeldPeakRing<1> ring;
    EXPECT_EQ (ring.push (5.0), 0.0);
    ring.resize (4);
    EXPECT_EQ (ring.push (-1.0), 0.0);  // three zeros are still held
    ring.resize (0);
    EXPECT_EQ (ring.push (7.0), 0.0);
}
} // namespace
