#pragma once
// Shared mechanics of the resampler histories: a zeroed block of 2 × historyLength + 32 frames
// whose live area starts 32 frames in. Frames are pushed downwards (the newest at writeIndex,
// the frame k steps older at writeIndex + k); a block of up to 32 frames is written into the
// spare frames below the live area when needed, and afterwards the newest historyLength frames
// are copied back up, so that every read is contiguous.
#include <cstdint>
#include <cstring>

namespace vantel::resampling
{
/** Spare frames below the live area: the most frames one call pushes before copying back. */
constexpr int spareFrames = 32;

/** Allocates a zeroed, aligned history block for `historyLength` frames of `lanes` values. */
double* allocateHistory (uint32_t historyLength, int lanes);

/** Zeroes the live area (2 × historyLength frames). */
void clearHistory (double* history, uint32_t historyLength, int lanes) noexcept;

/** The start of the live area. */
inline double* liveArea (double* history, int lanes) noexcept { return history + spareFrames * lanes; }

/** Stores `count` frames (count ≤ spareFrames), frame i at writeIndex − 1 − i. */
template <int Lanes>
inline void pushFrames (double* live, int writeIndex, const double* in, int count) noexcept
{
    for (int i = 0; i < count; ++i)
        for (int lane = 0; lane < Lanes; ++lane)
            live[(writeIndex - 1 - i) * Lanes + lane] = in[i * Lanes + lane];
}

/** After `count` frames were pushed from `writeIndex`: returns the new write index, copying the
    newest historyLength frames back up when the pushes went below the live area's start. */
inline int finishPushes (double* live, int writeIndex, int count, uint32_t historyLength, int lanes) noexcept
{
    const int newest = writeIndex - count;
    if (writeIndex >= count)
        return newest;
    std::memcpy (live + static_cast<int> (historyLength) * lanes, live + newest * lanes,
                 sizeof (double) * historyLength * static_cast<uint32_t> (lanes));
    return static_cast<int> (historyLength);
}

/** Σ taps[k] × frames[k] for k below `count` rounded up to 4, per lane, with four partial sums
    (one per tap position in a group of four) added pairwise at the end. Every dot product of the
    resamplers runs this way, so block-wise, frame-wise and interleaved evaluations agree exactly. */
template <int Lanes>
inline void dotProduct (const double* taps, const double* frames, uint32_t count, double* out) noexcept
{
    double acc[4][Lanes] = {};
    for (uint32_t k = 0; k < count; k += 4)
        for (int j = 0; j < 4; ++j)
            for (int lane = 0; lane < Lanes; ++lane)
                acc[j][lane] += taps[k + j] * frames[(k + j) * Lanes + lane];
    for (int lane = 0; lane < Lanes; ++lane)
        out[lane] = (acc[0][lane] + acc[1][lane]) + (acc[2][lane] + acc[3][lane]);
}

#if defined(__GNUC__)
/** Two-lane dot product on pairs of doubles: the same operations, in the same order per lane,
    as the generic form, so the results are identical; only both lanes go at once. */
template <>
inline void dotProduct<2> (const double* taps, const double* frames, uint32_t count, double* out) noexcept
{
    typedef double Pair __attribute__ ((vector_size (16)));
    Pair acc[4] = {};
    for (uint32_t k = 0; k < count; k += 4)
        for (int j = 0; j < 4; ++j)
        {
            Pair x;
            std::memcpy (&x, frames + 2 * (k + j), sizeof (Pair));
            const Pair t = { taps[k + j], taps[k + j] };
            acc[j] += t * x;
        }
    const Pair sum = (acc[0] + acc[1]) + (acc[2] + acc[3]);
    out[0] = sum[0];
    out[1] = sum[1];
}
#endif
} // namespace vantel::resampling
