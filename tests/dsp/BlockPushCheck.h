#pragma once
// Shared by the tests of the HF detector's stages: a stage's block of pushes against its single
// pushes, on one lane and on two.
#include "dsp/modules/HfLaneValues.h"

#include "SignalHelpers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace blockpush
{
using testsignals::sameBits;

/** Feeds `blocks` blocks of `frames` frames, values drawn from `next`, to the first stage of each
    pair by single pushes and to the second by pushBlock, and asserts that every result has the
    same bits. The one-lane stages take the first lane of the two-lane frames. */
template <typename One, typename Two, typename Next>
void expectSameResults (One (&single)[2], Two (&pair)[2], int32_t frames, int blocks, Next&& next)
{
    using Frame = vantel::HfLaneValues<2>;
    for (int block = 0; block < blocks; ++block)
    {
        double x[2 * 32], one[32], two[2 * 32], oneBlock[32], twoBlock[2 * 32];
        for (int32_t i = 0; i < 2 * frames; ++i)
            x[i] = next();
        for (int32_t i = 0; i < frames; ++i)
        {
            one[i] = single[0].push (x[2 * i]);
            Frame::store (two + 2 * i, pair[0].push (Frame::load (x + 2 * i)));
            oneBlock[i] = x[2 * i];
        }
        single[1].pushBlock (oneBlock, oneBlock, frames);
        pair[1].pushBlock (x, twoBlock, frames);
        for (int32_t i = 0; i < frames; ++i)
        {
            ASSERT_TRUE (sameBits (oneBlock[i], one[i])) << "block " << block << " frame " << i;
            for (int lane = 0; lane < 2; ++lane)
                ASSERT_TRUE (sameBits (twoBlock[2 * i + lane], two[2 * i + lane])) << "block " << block << " frame " << i << " lane " << lane;
        }
    }
}
} // namespace blockpush
