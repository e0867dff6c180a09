#pragma once
#include "dsp/core/LaneTypes.h"
#include "dsp/modules/HfLaneValues.h"

#include <cstdint>

namespace vantel
{
/** The HF limiter's held peak of one or two lanes: the last `length` values of each lane and
    their maximum. The entries are grouped in blocks of 8 slots, each with its maximum, and the
    maximum of the window is the first greatest block maximum in order (a block maximum being the
    first greatest entry of its block): for a window of numbers simply the largest value. Slots
    beyond the length, up to the next multiple of 8, hold the lowest finite double.

    A push rescans only the block it writes: the blocks before it are joined into one value as
    the writes leave them, and the blocks after it (unchanged since the ring last turned) are
    joined back to front when it turns. Joining in order keeps the first greatest value, so the
    result is bit for bit that of a scan over all block maxima, NaN and signed zeros included. */
template <int L>
struct HeldPeakRing
{
    using Lanes = HfLaneValues<L>;
    using V = typename Lanes::V;

    typename LaneTypes<L>::Delay ring;  ///< the entries, L values a slot
    double* blockMax = nullptr;   ///< per block, L values: the first greatest entry of the block
    double* laterMax = nullptr;   ///< per block b, L values: the first greatest of the blocks after b (-inf if none)
    double earlierMax[L] {};      ///< the first greatest of the blocks before the one being written
    uint32_t blockCount = 0;      ///< ceil(length / 8)

    HeldPeakRing() = default;
    ~HeldPeakRing();
    HeldPeakRing (const HeldPeakRing&) = delete;
    HeldPeakRing& operator= (const HeldPeakRing&) = delete;

    /** Sets the length (new slots 0.0, the newest values kept) and rebuilds every block maximum,
        also when the length is unchanged. Allocates when the block count changes. */
    void resize (uint32_t newLength);

    /** Zeroes the entries and rebuilds the maxima; the length stays. */
    void clear() noexcept;

    /** Overwrites the oldest value of each lane with x and returns the maximum of the values held
        (0.0 for a ring of length 0). */
    V push (V x) noexcept
    {
        if (ring.length == 0)
            return Lanes::all (0.0);
        const uint32_t written = ring.position;
        Lanes::store (ring.data + L * written, x);
        const uint32_t block = written / entriesPerBlock;
        const V m = maximumOfBlock (block);
        Lanes::store (blockMax + L * block, m);
        const V held = Lanes::greater (block == 0 ? m : Lanes::greater (Lanes::load (earlierMax), m),
                                       Lanes::load (laterMax + L * (block + 1)));
        if (++ring.position == ring.length)
        {
            ring.position = 0;
            joinLaterBlocks();
        }
        else if (ring.position % entriesPerBlock == 0)
        {
            // The block is left as it is until the ring turns.
            Lanes::store (earlierMax, block == 0 ? m : Lanes::greater (Lanes::load (earlierMax), m));
        }
        return held;
    }

private:
    static constexpr uint32_t entriesPerBlock = 8;

    V maximumOfBlock (uint32_t block) const noexcept
    {
        const double* entries = ring.data + L * block * entriesPerBlock;
        V m = Lanes::load (entries);
        for (uint32_t i = 1; i < entriesPerBlock; ++i)
            m = Lanes::greater (m, Lanes::load (entries + L * i));
        return m;
    }

    /** laterMax from the block maxima as they stand. */
    void joinLaterBlocks() noexcept;
    /** Every block maximum, the later and the earlier joins for the current position. */
    void rebuild() noexcept;
};
} // namespace vantel
