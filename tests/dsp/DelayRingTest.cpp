#include "dsp/core/DelayRing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{
using vantel::DelayRing;
using vantel::StereoDelayRing;

std::vector<double> stepRing (DelayRing& ring, const std::vector<double>& inputs)
{
    std::vector<double> out;
    for (double x : inputs)
        out.push_back (ring.delay (x));
    return out;
}

// A ring holding (oldest to newest) 1, 2, 3 with its position somewhere in the middle.
void fillOneTwoThree (DelayRing& ring)
{
    ring.resize (3, 0.0);
    stepRing (ring, { 7.0, 1.0, 2.0, 3.0 });  // position now 1, contents wrap
}

TEST (DelayRing, OutputIsInputOfLengthStepsEarlier)
{
    DelayRing ring;
    ring.resize (3, 0.0);
    EXPECT_EQ (stepRing (ring, { 1, 2, 3, 4, 5 }), (std::vector<double> { 0, 0, 0, 1, 2 }));
}

TEST (DelayRing, ResizeKeepsNewestAndFillsOlderSlots)
{
    struct Case
    {
        uint32_t newLength;
        std::vector<double> expected;
    };
    const Case cases[] = {
        { 5, { 9, 9, 1, 2, 3 } },  // grow: fill first, then the kept samples oldest first
        { 2, { 2, 3 } },           // shrink: the newest survive
        { 3, { 1, 2, 3 } },        // same length: nothing changes
    };
    for (const auto& c : cases)
    {
        DelayRing ring;
        fillOneTwoThree (ring);
        ring.resize (c.newLength, 9.0);
        EXPECT_EQ (ring.length, c.newLength);
        EXPECT_EQ (stepRing (ring, std::vector<double> (c.newLength, 0.0)), c.expected) << c.newLength;
    }
}

TEST (DelayRing, ResizeToZeroLeavesEmptyRingAndStorageIsAligned)
{
    DelayRing ring;
    ring.resize (13, 0.0);
    EXPECT_EQ (reinterpret_cast<std::uintptr_t> (ring.data) % 16, 0u);
    // Rounded storage: slots up to the next multiple of 8 exist and are zero.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (ring.data[i], 0.0);
    ring.resize (0, 1.0);
    EXPECT_EQ (ring.length, 0u);
    EXPECT_EQ (ring.position, 0u);
    EXPECT_EQ (ring.data, nullptr);
}

TEST (DelayRing, ResetZeroesContentsAndPositionKeepsLength)
{
    DelayRing ring;
    fillOneTwoThree (ring);
    ring.reset();
    EXPECT_EQ (ring.length, 3u);
    EXPECT_EQ (ring.position, 0u);
    EXPECT_EQ (stepRing (ring, { 0, 0, 0 }), (std::vector<double> { 0, 0, 0 }));
}

TEST (StereoDelayRing, ResizeFillsPairsAndBlockStepMatchesFrameStep)
{
    StereoDelayRing a, b;
    for (auto* ring : { &a, &b })
    {
        ring->resize (2, 0.0, 0.0);
        ring->delay (1.0, -1.0);
        ring->delay (2.0, -2.0);
        ring->resize (4, 5.0, 6.0);
    }
    vantel::SampleBlock block {};
    block.count = 5;
    for (int i = 0; i < 5; ++i)
    {
        block.data[2 * i] = 10.0 + i;
        block.data[2 * i + 1] = 20.0 + i;
    }
    b.delayBlock (block);
    const double expectedLeft[] = { 5, 5, 1, 2, 10 };
    const double expectedRight[] = { 6, 6, -1, -2, 20 };
    for (int i = 0; i < 5; ++i)
    {
        const auto y = a.delay (10.0 + i, 20.0 + i);
        EXPECT_EQ (y.left, expectedLeft[i]);
        EXPECT_EQ (y.right, expectedRight[i]);
        EXPECT_EQ (block.data[2 * i], expectedLeft[i]);
        EXPECT_EQ (block.data[2 * i + 1], expectedRight[i]);
    }
    EXPECT_EQ (a.position, b.position);
}
} // namespace

// The block step of both ring kinds: a ring of length 0 leaves the block alone, a ring with a
// length continues across blocks exactly as single steps would. The step into another block
// puts out the same frames; it and the step that only stores leave the ring where the step in
// place does, which the next block shows.
TEST (DelayRing, BlockStepMatchesSingleStepsAndLengthZeroPassesThrough)
{
    struct Case
    {
        uint32_t length;
        std::vector<double> expected;  // the block 1..5 after two earlier steps of 8 and 9
        std::vector<double> next;      // the block 6..10 after it
    };
    const Case cases[] = {
        { 0, { 1, 2, 3, 4, 5 }, { 6, 7, 8, 9, 10 } },
        { 1, { 9, 1, 2, 3, 4 }, { 5, 6, 7, 8, 9 } },
        { 3, { 0, 8, 9, 1, 2 }, { 3, 4, 5, 6, 7 } },
        { 7, { 0, 0, 0, 0, 0 }, { 8, 9, 1, 2, 3 } },
    };
    enum Form { inPlace, intoOther, storeOnly };
    for (const auto& c : cases)
        for (const Form form : { inPlace, intoOther, storeOnly })
        {
            DelayRing mono;
            StereoDelayRing stereo;
            mono.resize (c.length, 0.0);
            stereo.resize (c.length, 0.0, 0.0);
            if (c.length > 0)
                for (double x : { 8.0, 9.0 })
                {
                    mono.delay (x);
                    stereo.delay (x, -x);
                }
            for (int blockIndex = 0; blockIndex < 2; ++blockIndex)
            {
                const auto& expected = blockIndex == 0 ? c.expected : c.next;
                vantel::MonoSampleBlock m {}, mOut {};
                vantel::SampleBlock s {}, sOut {};
                m.count = s.count = 5;
                for (int i = 0; i < 5; ++i)
                {
                    m.data[i] = s.data[2 * i] = 5.0 * blockIndex + i + 1.0;
                    s.data[2 * i + 1] = -m.data[i];
                }
                // Only the first block takes the form under test; the second shows the ring.
                const Form used = blockIndex == 0 ? form : inPlace;
                if (used == storeOnly)
                {
                    mono.storeBlock (m);
                    stereo.storeBlock (s);
                    continue;
                }
                if (used == intoOther)
                {
                    mono.delayBlock (m, mOut);
                    stereo.delayBlock (s, sOut);
                    EXPECT_EQ (mOut.count, 5);
                    EXPECT_EQ (sOut.count, 5);
                }
                else
                {
                    mono.delayBlock (m);
                    stereo.delayBlock (s);
                    mOut = m;
                    sOut = s;
                }
                for (int i = 0; i < 5; ++i)
                {
                    const auto where = ::testing::Message() << "length " << c.length << ", form " << form
                                                            << ", block " << blockIndex << ", frame " << i;
                    EXPECT_EQ (mOut.data[i], expected[(size_t) i]) << where;
                    EXPECT_EQ (sOut.data[2 * i], expected[(size_t) i]) << where;
                    EXPECT_EQ (sOut.data[2 * i + 1], -expected[(size_t) i]) << where;
                }
            }
        }
}
