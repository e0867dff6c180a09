#pragma once
#include "dsp/core/AlignedMemory.h"
#include "dsp/core/RingExchange.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace vantel
{
/** Delay ring of the lookahead windows, one or two lanes per slot (interleaved). It follows the
    rules of DelayRing (a length change keeps the newest values, fills the older slots, and
    restarts at position 0; the storage covers the length rounded up to 8 slots), but its
    storage can be reserved ahead for a larger length. A lookahead change rebuilds the windows
    while audio runs; with the storage reserved for the largest lookahead at the rate setup,
    such a rebuild reorders values in place and takes no memory. */
template <int Lanes>
struct WindowRing
{
    static constexpr int lanes = Lanes;

    double* data = nullptr;  // slot i at data[Lanes * i .. Lanes * i + Lanes - 1]
    uint32_t length = 0;
    uint32_t position = 0;   // the slot the next step reads and then overwrites
    uint32_t capacity = 0;   // slots of storage, a multiple of 8

    WindowRing() = default;
    ~WindowRing() { freeAlignedBlock (data); }
    WindowRing (const WindowRing&) = delete;
    WindowRing& operator= (const WindowRing&) = delete;

    /** Slots of storage that a length needs: the length rounded up to a multiple of 8. */
    static uint32_t slotsFor (uint32_t n) noexcept { return static_cast<uint32_t> (roundUpToMultiple (n, 8)); }

    /** Makes room for lengths up to maxLength; the contents stay. Takes memory only when the
        current storage is smaller. */
    void reserve (uint32_t maxLength)
    {
        const uint32_t needed = slotsFor (maxLength);
        if (needed <= capacity)
            return;
        double* bigger = allocateAligned<double> (static_cast<std::size_t> (needed) * Lanes);
        if (data != nullptr)
            std::memcpy (bigger, data, static_cast<std::size_t> (capacity) * Lanes * sizeof (double));
        freeAlignedBlock (data);
        data = bigger;
        capacity = needed;
    }

    /** Empties the ring and gives its storage back. */
    void release() noexcept
    {
        freeAlignedBlock (data);
        data = nullptr;
        length = position = capacity = 0;
    }

    /** Changes the length, keeping the newest min(old, new) values: afterwards the next steps
        return the kept values oldest first, preceded by `fill` for the slots they cannot cover.
        Nothing happens when the length is unchanged. Storage grows only beyond the reserve.
        The slots from the length up to the next multiple of 8 are zero afterwards. */
    void resize (uint32_t newLength, const double (&fill)[Lanes])
    {
        if (newLength == length)
            return;
        reserve (newLength);

        // Put the old contents in time order (oldest at slot 0) by rotating in place, then move
        // the newest of them to the end of the new length.
        double* const begin = data;
        std::rotate (begin, begin + static_cast<std::size_t> (position) * Lanes,
                     begin + static_cast<std::size_t> (length) * Lanes);
        const uint32_t kept = std::min (length, newLength);
        const uint32_t filled = newLength - kept;
        const double* keptStart = begin + static_cast<std::size_t> (length - kept) * Lanes;
        std::memmove (begin + static_cast<std::size_t> (filled) * Lanes, keptStart,
                      static_cast<std::size_t> (kept) * Lanes * sizeof (double));
        for (uint32_t slot = 0; slot < filled; ++slot)
            for (int lane = 0; lane < Lanes; ++lane)
                begin[slot * Lanes + lane] = fill[lane];
        std::fill (begin + static_cast<std::size_t> (newLength) * Lanes,
                   begin + static_cast<std::size_t> (slotsFor (newLength)) * Lanes, 0.0);
        length = newLength;
        position = 0;
    }

    /** Sets every slot up to the length to `value` and the position to 0. */
    void fillWith (const double (&value)[Lanes]) noexcept
    {
        for (uint32_t slot = 0; slot < length; ++slot)
            for (int lane = 0; lane < Lanes; ++lane)
                data[slot * Lanes + lane] = value[lane];
        position = 0;
    }

    /** One delay step on a frame of Lanes values, in place: the frame is exchanged with the slot
        at the position, which then advances. A ring of length 0 leaves the frame unchanged. */
    void exchange (double* frame) noexcept
    {
        if (length == 0)
            return;
        double* slot = data + static_cast<std::size_t> (position) * Lanes;
        for (int lane = 0; lane < Lanes; ++lane)
            std::swap (slot[lane], frame[lane]);
        if (++position == length)
            position = 0;
    }

    /** Writes a frame over the oldest slot without reading it; returns the slot written. The
        ring's length must not be 0. */
    uint32_t write (const double* frame) noexcept
    {
        const uint32_t written = position;
        double* slot = data + static_cast<std::size_t> (written) * Lanes;
        for (int lane = 0; lane < Lanes; ++lane)
            slot[lane] = frame[lane];
        if (++position == length)
            position = 0;
        return written;
    }

    /** Exchanges n consecutive frames of an interleaved block with the ring: what n exchange
        steps do, by contiguous runs. */
    void exchangeBlock (double* frames, int32_t n) noexcept
    {
        ring_exchange::exchangeBlock (data, length, position, Lanes, frames, n);
    }
};
} // namespace vantel
