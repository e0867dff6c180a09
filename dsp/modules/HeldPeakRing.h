#pragma once
#include "dsp/core/LaneTypes.h"
#include "dsp/modules/HfLaneValues.h"
#include "dsp/modules/HfLevelStage.h"

#include <cstdint>

namespace vantel
{
/** The HF limiter's held peak of one or two lanes: the last `length` values of each lane and
    their maximum. The entries are grouped in blocks of 8 slots, each with its maximum, and the
    maximum of the window is the first greatest block maximum in order (a block maximum being the
    first greatest entry of its block): for a window of numbers simply the largest value. Slots
    beyond the length, up to the next multiple of 8, hold the lowest finite double.

    A push costs a few comparisons, and a turn of the ring one per block. The block being
    written is the running maximum of its entries written so far, joined with the entries after
    the one written, which are unchanged since the ring last turned and are joined back to front
    once as the block is entered. The blocks before it are joined into one value as the writes
    leave them, and the blocks after it are joined back to front when the ring turns. A
    back-to-front join keeps the first greatest value and passes over NaN, and a running maximum
    joined with it gives what the scan in order would, so every result is bit for bit that of a
    scan over all entries, NaN and signed zeros included. */
template <int L>
struct HeldPeakRing : HfLevelStage<HeldPeakRing<L>, L>
{
    using Lanes = HfLaneValues<L>;
    using V = typename Lanes::V;

    static constexpr uint32_t entriesPerBlock = 8;

    typename LaneTypes<L>::Delay ring;  ///< the entries, L values a slot
    double* blockMax = nullptr;   ///< per block, L values: the first greatest entry of the block
    double* laterMax = nullptr;   ///< per block b, L values: the first greatest of the blocks after b (-inf if none)
    double earlierMax[L] {};      ///< the first greatest of the blocks before the one being written
    double writtenMax[L] {};      ///< the first greatest of the entries of the block being written, up to the position
    double unwrittenMax[L * (entriesPerBlock + 1)] {};  ///< per slot s of that block, L values: the first greatest of its entries after s (-inf if none)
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

    // push (x) overwrites the oldest value of each lane with x and returns the maximum of the
    // values held (0.0 for a ring of length 0); pushBlock does that for a block of frames.
    // A push is also three steps, for a loop that runs the detector's stages side by side:
    // cursor() takes out what one push carries to the next, step() pushes on it (in registers
    // over a block) and keep() writes it back.

    /** The values a push carries to the next one. */
    struct Cursor
    {
        double* entries;
        uint32_t length;
        uint32_t position;
        V written;   ///< writtenMax
        V earlier;   ///< earlierMax
    };

    Cursor cursor() const noexcept
    {
        return { ring.data, ring.length, ring.position, Lanes::load (writtenMax), Lanes::load (earlierMax) };
    }

    void keep (const Cursor& c) noexcept
    {
        ring.position = c.position;
        Lanes::store (writtenMax, c.written);
        Lanes::store (earlierMax, c.earlier);
    }

    V step (Cursor& c, V x) noexcept
    {
        if (c.length == 0)
            return Lanes::all (0.0);
        const uint32_t slot = c.position % entriesPerBlock;
        const uint32_t block = c.position / entriesPerBlock;
        Lanes::store (c.entries + L * c.position, x);
        c.written = slot == 0 ? x : Lanes::greater (c.written, x);
        const V m = Lanes::greater (c.written, Lanes::load (unwrittenMax + L * (slot + 1)));
        const V held = Lanes::greater (block == 0 ? m : Lanes::greater (c.earlier, m),
                                       Lanes::load (laterMax + L * (block + 1)));
        if (++c.position == c.length)
        {
            c.position = 0;
            Lanes::store (blockMax + L * block, m);
            joinLaterBlocks();
            joinUnwrittenEntries (0);
        }
        else if (slot == entriesPerBlock - 1)
        {
            // The block is left as it is until the ring turns.
            Lanes::store (blockMax + L * block, m);
            c.earlier = block == 0 ? m : Lanes::greater (c.earlier, m);
            joinUnwrittenEntries (block + 1);
        }
        return held;
    }

private:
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
    /** unwrittenMax from the entries of a block as they stand. */
    void joinUnwrittenEntries (uint32_t block) noexcept;
    /** Every block maximum, the later and the earlier joins and those of the block being written
        for the current position. */
    void rebuild() noexcept;
};
} // namespace vantel
