#pragma once
#include "dsp/core/SampleBlock.h"
#include "dsp/core/StereoPair.h"

#include <cstdint>

namespace vantel
{
/** One-channel delay line of `length` samples. Storage is a zero-filled, 16-byte aligned block
    with room for the length rounded up to a multiple of 8. A length of 0 means no delay: callers
    skip the delay step then. The ring owns its storage and frees it when destroyed. */
struct DelayRing
{
    double* data = nullptr;
    uint32_t length = 0;
    uint32_t position = 0;  // the slot the next step reads and then overwrites

    DelayRing() = default;
    ~DelayRing();
    DelayRing (const DelayRing&) = delete;
    DelayRing& operator= (const DelayRing&) = delete;
    DelayRing (DelayRing&& other) noexcept;
    DelayRing& operator= (DelayRing&& other) noexcept;

    /** Changes the length, keeping the newest samples: the next steps return the kept samples,
        oldest first, preceded by `fill` for the slots the old contents cannot cover. Nothing
        happens when the length is unchanged; a length of 0 leaves an empty ring. */
    void resize (uint32_t newLength, double fill);

    /** One delay step: returns the input of `length` steps earlier and stores x. */
    double delay (double x) noexcept
    {
        const double y = data[position];
        data[position] = x;
        if (++position == length)
            position = 0;
        return y;
    }

    /** One delay step per sample, in place; a ring of length 0 leaves the samples as they are. */
    void delayBlock (double* samples, int32_t count) noexcept;
    void delayBlock (MonoSampleBlock& block) noexcept { delayBlock (block.data, block.count); }

    /** The same steps from one array into another (not overlapping): `out` gets the `count`
        samples of `in` delayed (a copy of them through a ring of length 0). */
    void delayBlock (const double* in, double* out, int32_t count) noexcept;
    /** As above from one block into another, the count included. */
    void delayBlock (const MonoSampleBlock& in, MonoSampleBlock& out) noexcept
    {
        out.count = in.count;
        delayBlock (in.data, out.data, in.count);
    }

    /** The ring's side of `delayBlock` alone, for a caller with no use for the delayed samples:
        the ring takes the block in and moves on exactly as `delayBlock` would leave it. */
    void storeBlock (const MonoSampleBlock& in) noexcept;

    /** Zeroes the contents up to the length and sets the position to 0; the length stays. */
    void reset() noexcept;
};

/** Two-lane delay line: each slot holds a (left, right) pair. Same rules as DelayRing. */
struct StereoDelayRing
{
    double* data = nullptr;  // interleaved pairs: slot i at data[2i], data[2i + 1]
    uint32_t length = 0;
    uint32_t position = 0;

    StereoDelayRing() = default;
    ~StereoDelayRing();
    StereoDelayRing (const StereoDelayRing&) = delete;
    StereoDelayRing& operator= (const StereoDelayRing&) = delete;
    StereoDelayRing (StereoDelayRing&& other) noexcept;
    StereoDelayRing& operator= (StereoDelayRing&& other) noexcept;

    /** As DelayRing::resize, with a fill pair. */
    void resize (uint32_t newLength, double fillLeft, double fillRight);

    /** One delay step for a (left, right) frame. */
    StereoPair delay (double left, double right) noexcept
    {
        double* slot = data + 2 * position;
        const StereoPair y { slot[0], slot[1] };
        slot[0] = left;
        slot[1] = right;
        if (++position == length)
            position = 0;
        return y;
    }

    /** One delay step per frame of the block, in place; a ring of length 0 leaves the block as
        it is. */
    void delayBlock (SampleBlock& block) noexcept;

    /** As DelayRing: from one array of `count` frames or block into another, and the ring's
        side alone. */
    void delayBlock (const double* in, double* out, int32_t count) noexcept;
    void delayBlock (const SampleBlock& in, SampleBlock& out) noexcept
    {
        out.count = in.count;
        delayBlock (in.data, out.data, in.count);
    }
    void storeBlock (const SampleBlock& in) noexcept;

    /** Zeroes the contents up to the length and sets the position to 0; the length stays. */
    void reset() noexcept;
};
} // namespace vantel
