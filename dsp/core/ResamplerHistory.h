#pragma once
// Shared mechanics of the resampler histories: a zeroed block of 2 × historyLength + 32 frames
// whose live area starts 32 frames in. Frames are pushed downwards (the newest at writeIndex,
// the frame k steps older at writeIndex + k); a block of up to 32 frames is written into the
// spare frames below the live area when needed, and afterwards the newest historyLength frames
// are copied back up, so that every read is contiguous.
#include "dsp/core/DoublePair.h"

#include <cstddef>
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

/** A history of `length` frames kept twice, the second copy in reverse frame order, so that a
    symmetric kernel reads both halves of its span upwards: from the newest frame in `forward`
    and from the oldest in `reversed`, frame j of each the mirror of the other. Both blocks have
    the layout above; frame i of the forward live area lies at frame 2·length − 1 − i of the
    reversed block (the spare frames at its top). The owner keeps the write index. */
struct MirroredHistory
{
    double* forward = nullptr;
    double* reversed = nullptr;
    uint32_t length = 0;
    int32_t lanes = 0;

    MirroredHistory() = default;
    ~MirroredHistory();
    MirroredHistory (const MirroredHistory&) = delete;
    MirroredHistory& operator= (const MirroredHistory&) = delete;

    /** Replaces both blocks with zeroed ones for `frames` frames of `laneCount` values. */
    void allocate (uint32_t frames, int laneCount);

    /** Zeroes both live areas. */
    void clear() noexcept;

    /** The frame at live index `index`, and the place of the frame at live index `index` in the
        reversed block (reading upwards from there goes to newer frames). */
    const double* newestAt (int index) const noexcept { return liveArea (forward, lanes) + index * lanes; }
    const double* oldestAt (int index) const noexcept { return reversed + (2 * static_cast<int> (length) - 1 - index) * lanes; }

    /** Stores one frame at live index `index` in both blocks. */
    template <int Lanes>
    void store (int index, const double* frame) noexcept
    {
        double* f = liveArea (forward, Lanes) + index * Lanes;
        double* r = reversed + (2 * static_cast<int> (length) - 1 - index) * Lanes;
        for (int lane = 0; lane < Lanes; ++lane)
            f[lane] = r[lane] = frame[lane];
    }

    /** finishPushes for both blocks: the new write index after `count` frames stored below
        `writeIndex`, copying the newest `length` frames back up (down in the reversed block). */
    int finish (int writeIndex, int count) noexcept
    {
        const int newest = writeIndex - count;
        if (writeIndex >= count)
            return newest;
        const auto values = static_cast<std::size_t> (length) * static_cast<std::size_t> (lanes);
        std::memcpy (reversed, reversed + (static_cast<int> (length) - newest) * lanes, sizeof (double) * values);
        return finishPushes (liveArea (forward, lanes), writeIndex, count, length, lanes);
    }
};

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

/** The folded form of a symmetric kernel's dot product: Σ taps[j] × (newest[j] + oldest[j]) for
    j below `count` (a multiple of 4), per lane, where newest[j] and oldest[j] are the frames
    that share tap j (taps[j] the kernel's tap for both), with four partial sums (one per j mod
    4) added pairwise, then the centre tap's product added: half the products of dotProduct.
    Every folded dot product runs this way, so that all forms and instruction sets agree. */
template <int Lanes>
inline void foldedDotProduct (const double* taps, const double* newest, const double* oldest, uint32_t count,
                              double centreTap, const double* centre, double* out) noexcept
{
    double acc[4][Lanes] = {};
    for (uint32_t k = 0; k < count; k += 4)
        for (int j = 0; j < 4; ++j)
            for (int lane = 0; lane < Lanes; ++lane)
                acc[j][lane] += taps[k + j] * (newest[(k + j) * Lanes + lane] + oldest[(k + j) * Lanes + lane]);
    for (int lane = 0; lane < Lanes; ++lane)
        out[lane] = ((acc[0][lane] + acc[1][lane]) + (acc[2][lane] + acc[3][lane])) + centreTap * centre[lane];
}

/** dotProduct for two frame positions with the same taps (outputs A and B), each result exactly
    as dotProduct gives it; the specialised forms share the taps' loads and overlap the sums. */
template <int Lanes>
inline void dotProductTwice (const double* taps, const double* framesA, const double* framesB, uint32_t count,
                             double* outA, double* outB) noexcept
{
    dotProduct<Lanes> (taps, framesA, count, outA);
    dotProduct<Lanes> (taps, framesB, count, outB);
}

#if defined(__GNUC__)

/** Two-lane dot product on pairs of doubles: the same operations, in the same order per lane,
    as the generic form, so the results are identical; only both lanes go at once. The four
    partial sums are named rather than indexed so that they stay in registers. */
template <>
inline void dotProduct<2> (const double* taps, const double* frames, uint32_t count, double* out) noexcept
{
    DoublePair acc0 = {}, acc1 = {}, acc2 = {}, acc3 = {};
    for (std::size_t k = 0; k < count; k += 4)
    {
        const double* x = frames + 2 * k;
        acc0 += DoublePair { taps[k], taps[k] } * loadPair (x);
        acc1 += DoublePair { taps[k + 1], taps[k + 1] } * loadPair (x + 2);
        acc2 += DoublePair { taps[k + 2], taps[k + 2] } * loadPair (x + 4);
        acc3 += DoublePair { taps[k + 3], taps[k + 3] } * loadPair (x + 6);
    }
    const DoublePair sum = (acc0 + acc1) + (acc2 + acc3);
    out[0] = sum[0];
    out[1] = sum[1];
}

/** One-lane dot product with the partial sums for tap positions 0, 1 in one pair and 2, 3 in
    the other: the same operations as the generic form, so the results are identical. */
template <>
inline void dotProduct<1> (const double* taps, const double* frames, uint32_t count, double* out) noexcept
{
    DoublePair acc01 = {}, acc23 = {};
    for (std::size_t k = 0; k < count; k += 4)
    {
        acc01 += loadPair (taps + k) * loadPair (frames + k);
        acc23 += loadPair (taps + k + 2) * loadPair (frames + k + 2);
    }
    out[0] = (acc01[0] + acc01[1]) + (acc23[0] + acc23[1]);
}
/** Two-lane folded form: the same operations per lane as the generic form, both lanes at once. */
template <>
inline void foldedDotProduct<2> (const double* taps, const double* newest, const double* oldest, uint32_t count,
                                 double centreTap, const double* centre, double* out) noexcept
{
    DoublePair acc0 = {}, acc1 = {}, acc2 = {}, acc3 = {};
    for (std::size_t k = 0; k < count; k += 4)
    {
        const double* x = newest + 2 * k;
        const double* y = oldest + 2 * k;
        acc0 += DoublePair { taps[k], taps[k] } * (loadPair (x) + loadPair (y));
        acc1 += DoublePair { taps[k + 1], taps[k + 1] } * (loadPair (x + 2) + loadPair (y + 2));
        acc2 += DoublePair { taps[k + 2], taps[k + 2] } * (loadPair (x + 4) + loadPair (y + 4));
        acc3 += DoublePair { taps[k + 3], taps[k + 3] } * (loadPair (x + 6) + loadPair (y + 6));
    }
    const DoublePair sum = ((acc0 + acc1) + (acc2 + acc3)) + DoublePair { centreTap, centreTap } * loadPair (centre);
    std::memcpy (out, &sum, sizeof (DoublePair));
}

/** One-lane folded form with the partial sums for j mod 4 = 0, 1 in one pair and 2, 3 in the
    other: the same operations as the generic form. */
template <>
inline void foldedDotProduct<1> (const double* taps, const double* newest, const double* oldest, uint32_t count,
                                 double centreTap, const double* centre, double* out) noexcept
{
    DoublePair acc01 = {}, acc23 = {};
    for (std::size_t k = 0; k < count; k += 4)
    {
        acc01 += loadPair (taps + k) * (loadPair (newest + k) + loadPair (oldest + k));
        acc23 += loadPair (taps + k + 2) * (loadPair (newest + k + 2) + loadPair (oldest + k + 2));
    }
    out[0] = ((acc01[0] + acc01[1]) + (acc23[0] + acc23[1])) + centreTap * centre[0];
}

/** Two-lane form: both outputs' four partial sums in registers, each tap broadcast once. */
template <>
inline void dotProductTwice<2> (const double* taps, const double* framesA, const double* framesB, uint32_t count,
                                double* outA, double* outB) noexcept
{
    DoublePair a0 = {}, a1 = {}, a2 = {}, a3 = {};
    DoublePair b0 = {}, b1 = {}, b2 = {}, b3 = {};
    for (std::size_t k = 0; k < count; k += 4)
    {
        const double* xa = framesA + 2 * k;
        const double* xb = framesB + 2 * k;
        const DoublePair t0 = { taps[k], taps[k] };
        a0 += t0 * loadPair (xa);
        b0 += t0 * loadPair (xb);
        const DoublePair t1 = { taps[k + 1], taps[k + 1] };
        a1 += t1 * loadPair (xa + 2);
        b1 += t1 * loadPair (xb + 2);
        const DoublePair t2 = { taps[k + 2], taps[k + 2] };
        a2 += t2 * loadPair (xa + 4);
        b2 += t2 * loadPair (xb + 4);
        const DoublePair t3 = { taps[k + 3], taps[k + 3] };
        a3 += t3 * loadPair (xa + 6);
        b3 += t3 * loadPair (xb + 6);
    }
    const DoublePair sumA = (a0 + a1) + (a2 + a3);
    const DoublePair sumB = (b0 + b1) + (b2 + b3);
    std::memcpy (outA, &sumA, sizeof (DoublePair));
    std::memcpy (outB, &sumB, sizeof (DoublePair));
}
/** One-lane form: both outputs' partial sums in pairs (tap positions 0, 1 and 2, 3). */
template <>
inline void dotProductTwice<1> (const double* taps, const double* framesA, const double* framesB, uint32_t count,
                                double* outA, double* outB) noexcept
{
    DoublePair a01 = {}, a23 = {}, b01 = {}, b23 = {};
    for (std::size_t k = 0; k < count; k += 4)
    {
        const DoublePair t01 = loadPair (taps + k), t23 = loadPair (taps + k + 2);
        a01 += t01 * loadPair (framesA + k);
        a23 += t23 * loadPair (framesA + k + 2);
        b01 += t01 * loadPair (framesB + k);
        b23 += t23 * loadPair (framesB + k + 2);
    }
    outA[0] = (a01[0] + a01[1]) + (a23[0] + a23[1]);
    outB[0] = (b01[0] + b01[1]) + (b23[0] + b23[1]);
}
#endif
} // namespace vantel::resampling
