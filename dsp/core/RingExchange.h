#pragma once
// The block steps of the delay rings, shared by DelayRing, StereoDelayRing and the lookahead
// windows' WindowRing: n delay steps on interleaved frames, by contiguous runs.
#include "dsp/core/LaneFrame.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vantel::ring_exchange
{
/** Swaps count doubles between a and b, two at a time: the compiler does not pair the plain swap
    up by itself, as it cannot tell that a ring and a block never overlap. */
inline void swapValues (double* a, double* b, std::size_t count) noexcept
{
    std::size_t i = 0;
    for (; i + 2 <= count; i += 2)
    {
        const LaneFrame<2> x = LaneFrame<2>::load (a + i), y = LaneFrame<2>::load (b + i);
        y.store (a + i);
        x.store (b + i);
    }
    if (i < count)
        std::swap (a[i], b[i]);
}

/** What n single steps do on a ring of `length` slots of `lanes` values (each step exchanges a
    frame with the slot at the position, which then advances): a block of up to `length` frames
    is two runs, one up to the ring's end and one from its start, and a longer block goes by
    chunks of `length` frames, each chunk taking what the one before it left in the ring. */
inline void exchangeBlock (double* slots, uint32_t length, uint32_t& position, int lanes, double* frames, int32_t n) noexcept
{
    if (length == 0)
        return;
    const auto width = static_cast<std::size_t> (lanes);
    for (auto left = static_cast<uint32_t> (std::max (n, 0)); left > 0;)
    {
        const uint32_t chunk = std::min (left, length);
        const uint32_t first = std::min (chunk, length - position);
        swapValues (frames, slots + position * width, first * width);
        swapValues (frames + first * width, slots, (chunk - first) * width);
        position += chunk;
        if (position >= length)
            position -= length;
        frames += chunk * width;
        left -= chunk;
    }
}

/** The ring's side of n steps on `in` alone, for a caller that has no use for the delayed frames:
    the newest min(n, length) frames go to the slots the steps would write them to, and the
    position moves on as the steps move it. */
inline void storeBlock (double* slots, uint32_t length, uint32_t& position, int lanes, const double* in, int32_t n) noexcept
{
    if (length == 0 || n <= 0)
        return;
    const auto width = static_cast<std::size_t> (lanes);
    const auto frames = static_cast<uint32_t> (n);
    const uint32_t kept = std::min (frames, length);
    const uint32_t skipped = frames - kept;
    const uint32_t start = (position + skipped) % length;
    const double* newest = in + skipped * width;
    const uint32_t first = std::min (kept, length - start);
    std::memcpy (slots + start * width, newest, first * width * sizeof (double));
    std::memcpy (slots, newest + first * width, (kept - first) * width * sizeof (double));
    position = start + kept >= length ? start + kept - length : start + kept;
}

/** The steps from `in` to `out` (which must not overlap): `out` receives what the exchange would
    leave in a copy of `in`, and the ring ends as it would. Each value moves once, where the copy
    and the exchange move it three times. */
inline void delayInto (double* slots, uint32_t length, uint32_t& position, int lanes, const double* in, double* out,
                       int32_t n) noexcept
{
    if (length == 0 || n <= 0)
        return;
    const auto width = static_cast<std::size_t> (lanes);
    const auto frames = static_cast<uint32_t> (n);
    // The first min(n, length) frames out are the ring's, oldest first from the position ...
    const uint32_t fromRing = std::min (frames, length);
    const uint32_t first = std::min (fromRing, length - position);
    std::memcpy (out, slots + position * width, first * width * sizeof (double));
    std::memcpy (out + first * width, slots, (fromRing - first) * width * sizeof (double));
    // ... and any later ones the block's own, `length` frames earlier.
    std::memcpy (out + fromRing * width, in, (frames - fromRing) * width * sizeof (double));
    storeBlock (slots, length, position, lanes, in, n);
}
} // namespace vantel::ring_exchange
