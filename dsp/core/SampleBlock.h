#pragma once
#include <cstdint>

namespace vantel
{
/** Most frames a caller passes in one chunk; the blocks hold one frame more. */
constexpr int32_t maxChunkFrames = 32;
/** Frames of storage in a block: one spare beyond the largest chunk. */
constexpr int32_t blockCapacityFrames = 33;

/** The unit passed between engine stages: up to 33 interleaved stereo frames (left, right,
    left, right ...) and the number of frames in use (at most 32). */
struct SampleBlock
{
    double data[2 * blockCapacityFrames];
    int32_t count;
};

/** One-channel block of the per-channel road and of the modules inside the chain. */
struct MonoSampleBlock
{
    double data[blockCapacityFrames];
    int32_t count;
};
} // namespace vantel
