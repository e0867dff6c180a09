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

/** The runs that n single steps on a ring of `length` slots of `lanes` values touch (each step
    meets the slot at the position, which then advances), in step order: a block of up to
    `length` frames is two runs, one up to the ring's end and one from its start, and a longer
    block goes by chunks of `length` frames, each chunk meeting what the one before it left in
    the ring. `run (firstValue, slot, values)` gets the block's offset in values, the ring slot
    the run starts at and its length in values. */
template <typename Run>
inline void forEachRun (double* slots, uint32_t length, uint32_t& position, int lanes, int32_t n, Run run) noexcept
{
    if (length == 0)
        return;
    const auto width = static_cast<std::size_t> (lanes);
    std::size_t offset = 0;
    for (auto left = static_cast<uint32_t> (std::max (n, 0)); left > 0;)
    {
        const uint32_t chunk = std::min (left, length);
        const uint32_t first = std::min (chunk, length - position);
        run (offset, slots + position * width, first * width);
        run (offset + first * width, slots, (chunk - first) * width);
        position += chunk;
        if (position >= length)
            position -= length;
        offset += chunk * width;
        left -= chunk;
    }
}

/** n delay steps in place: each step exchanges a frame with the slot at the position. */
inline void exchangeBlock (double* slots, uint32_t length, uint32_t& position, int lanes, double* frames, int32_t n) noexcept
{
    forEachRun (slots, length, position, lanes, n, [frames] (std::size_t offset, double* slot, std::size_t values) {
        swapValues (frames + offset, slot, values);
    });
}

/** The same steps from `in` to `out` (which must not overlap): `out` receives what the exchange
    would leave in a copy of `in`, and the ring ends as it would. Half the memory traffic of a
    copy followed by the exchange. */
inline void delayInto (double* slots, uint32_t length, uint32_t& position, int lanes, const double* in, double* out,
                       int32_t n) noexcept
{
    forEachRun (slots, length, position, lanes, n, [in, out] (std::size_t offset, double* slot, std::size_t values) {
        std::memcpy (out + offset, slot, values * sizeof (double));
        std::memcpy (slot, in + offset, values * sizeof (double));
    });
}

/** The ring's side of the steps alone, for a caller that has no use for the delayed frames: the
    ring ends as the exchange would leave it. */
inline void storeBlock (double* slots, uint32_t length, uint32_t& position, int lanes, const double* in, int32_t n) noexcept
{
    forEachRun (slots, length, position, lanes, n, [in] (std::size_t offset, double* slot, std::size_t values) {
        std::memcpy (slot, in + offset, values * sizeof (double));
    });
}
} // namespace vantel::ring_exchange
