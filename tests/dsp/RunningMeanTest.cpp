#include "dsp/modules/RunningMean.h"

#include "BlockPushCheck.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
TEST (RunningMean, BlockPushesGiveBitForBitTheSinglePushes)
{
    // A block of pushes keeps the sums and counters in registers: through refreshes and blocks
    // longer than the average, each mean is that of the single push, on one lane and on two.
    struct Case
    {
        uint32_t length;
        int32_t blockFrames;
    };
    const Case cases[] = { { 1, 4 }, { 3, 32 }, { 27, 5 }, { 26, 32 }, { 61, 17 } };
    for (const auto& c : cases)
    {
        std::mt19937 gen (c.length);
        std::uniform_real_distribution<double> level (0.0, 4.0);
        vantel::RunningMean<1> single[2];
        vantel::RunningMean<2> pair[2];
        for (auto* mean : { &single[0], &single[1] })
            mean->setLength (c.length);
        for (auto* mean : { &pair[0], &pair[1] })
            mean->setLength (c.length);
        SCOPED_TRACE (testing::Message() << "length " << c.length);
        blockpush::expectSameResults (single, pair, c.blockFrames, 20, [&] { return level (gen); });
    }
}
} // namespace
