#pragma once
#include "dsp/core/SampleBlock.h"

namespace vantel
{
/** A left/right pair of values, as the stereo delay rings and two-lane filters return them. */
struct StereoPair
{
    double left;
    double right;
};

/** Runs a two-lane step, (left, right) -> StereoPair, over every frame of the block in order,
    writing each result back in place. */
template <typename Step>
inline void transformFrames (SampleBlock& block, Step step) noexcept
{
    double* frame = block.data;
    for (int32_t i = 0; i < block.count; ++i, frame += 2)
    {
        const StereoPair y = step (frame[0], frame[1]);
        frame[0] = y.left;
        frame[1] = y.right;
    }
}
} // namespace vantel
