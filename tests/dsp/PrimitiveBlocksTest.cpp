/*
 * Tests three core primitives: aligned allocation, the sizes of the stereo and mono sample blocks,
 * and the crossfade ramp. For allocation, each block must come back zeroed and 16-byte aligned,
 * with the raw allocation's pointer stored just below it. For the ramp, the tests set its length,
 * position and off flag in braces, then read its weight and position as it steps, resizes and
 * blends one block against another.
 */
#include "dsp/core/AlignedMemory.h"
#include "dsp/core/CrossfadeRamp.h"
#include "dsp/core/SampleBlock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace
{
TEST (AlignedMemory, BlocksAreZeroedAlignedAndRecordTheirAllocation)
{
    for (std::size_t bytes : { 8u, 24u, 100u, 4096u })
    {
        auto* block = static_cast<unsigned char*> (vantel::allocateAlignedBlock (bytes));
        ASSERT_NE (block, nullptr);
        // Zeroing and alignment are checked for odd sizes (24, 100) as well as for multiples of
        // 16.
        EXPECT_EQ (reinterpret_cast<std::uintptr_t> (block) % 16, 0u);
        void* raw = nullptr;
        // The allocation's own pointer sits in the sizeof (void*) bytes just below the block; with
        // 8-byte pointers the shift is 8 for the stored pointer plus 0 to 15 bytes of alignment
        // padding, hence 8 to 23.
        std::memcpy (&raw, block - sizeof (void*), sizeof (void*));
        const auto shift = reinterpret_cast<std::uintptr_t> (block) - reinterpret_cast<std::uintptr_t> (raw);
        EXPECT_GE (shift, 8u);
        EXPECT_LE (shift, 23u);
        for (std::size_t i = 0; i < bytes; ++i)
            ASSERT_EQ (block[i], 0);
        vantel::freeAlignedBlock (block);
    }
    // Freeing a null block must be accepted.
    vantel::freeAlignedBlock (nullptr);
    EXPECT_EQ (vantel::roundUpToMultiple (13, 8), 16u);
    EXPECT_EQ (vantel::roundUpToMultiple (16, 8), 16u);
}

TEST (SampleBlock, LayoutHoldsThirtyThreeFrames)
{
    // 66 doubles hold 33 interleaved stereo frames.
    EXPECT_EQ (sizeof (vantel::SampleBlock::data) / sizeof (double), 66u);
    EXPECT_EQ (sizeof (vantel::MonoSampleBlock::data) / sizeof (double), 33u);
}

TEST (CrossfadeRamp, StepsTowardsItsTargetAndSettlesOnResize)
{
    vantel::CrossfadeRamp ramp { 4, 4, false };
    EXPECT_TRUE (ramp.atTarget());
    // Turning the ramp off sends it towards 0; weight is position over length (4/4, 3/4, ...), and
    // it stays at 0 once there.
    ramp.off = true;
    const double expected[] = { 1.0, 0.75, 0.5, 0.25, 0.0, 0.0 };
    for (double w : expected)
    {
        EXPECT_EQ (ramp.weight(), w);
        ramp.step();
    }
    EXPECT_TRUE (ramp.atTarget());
    // Resizing while off keeps the off end (0); once on, setLength jumps to the new length, and
    // step does not pass it.
    ramp.setLength (10);  // off: stays at 0
    EXPECT_EQ (ramp.position, 0u);
    ramp.off = false;
    ramp.setLength (8);
    EXPECT_EQ (ramp.position, 8u);
    ramp.step();
    EXPECT_EQ (ramp.position, 8u);
}
} // namespace

namespace
{
TEST (CrossfadeRamp, CrossfadeWeighsProcessedAgainstOtherFrameByFrame)
{
    vantel::SampleBlock processed {}, other {};
    processed.count = other.count = 6;
    for (int i = 0; i < 12; ++i)
    {
        processed.data[i] = 1.0;
        other.data[i] = 0.0;
    }
    // Length 4, position 3: the first frame weighs 3/4 = 0.75, then the position reaches 4 and
    // holds.
    vantel::CrossfadeRamp ramp { 4, 3, false };
    ramp.crossfade (processed, other);
    const double expected[] = { 0.75, 1.0, 1.0, 1.0, 1.0, 1.0 };  // rises to the length, then stays
    for (int k = 0; k < 6; ++k)
    {
        EXPECT_EQ (processed.data[2 * k], expected[k]) << k;
        EXPECT_EQ (processed.data[2 * k + 1], expected[k]) << k;
    }
    EXPECT_EQ (ramp.position, 4u);

    // At its ends the block is left alone (on) or replaced (off).
    processed.data[0] = 3.0;
    ramp.crossfade (processed, other);
    EXPECT_EQ (processed.data[0], 3.0);
    vantel::CrossfadeRamp offRamp { 4, 0, true };
    offRamp.crossfade (processed, other);
    EXPECT_EQ (processed.data[0], 0.0);

    vantel::MonoSampleBlock mono {}, dry {};
    mono.count = dry.count = 3;
    mono.data[0] = mono.data[1] = mono.data[2] = 1.0;
    // Falling from 2/2: weights 1, 0.5, 0 blend mono (all 1) into dry (all 0).
    vantel::CrossfadeRamp falling { 2, 2, true };
    falling.crossfade (mono, dry);
    EXPECT_EQ (mono.data[0], 1.0);
    EXPECT_EQ (mono.data[1], 0.5);
    EXPECT_EQ (mono.data[2], 0.0);
}
} // namespace
