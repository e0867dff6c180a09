#pragma once
#include "dsp/core/AlignedMemory.h"
#include "dsp/core/DoublePair.h"
#include "dsp/modules/WindowRing.h"

#include <cfloat>
#include <cstdint>
#include <cstring>
#include <limits>

namespace vantel
{
/** The last `length` frames of one or two lanes with their lane-wise minimum, kept by groups of
    8 slots with each group's minimum. The writes fill one group after another, 8 pushes each,
    while every other group stays as it is. So when the writes enter a group, the picks over the
    groups before it and after it, and over each tail of the group's old slots, are taken once;
    a push then costs a handful of picks, whatever the length. The result is bit-for-bit that of
    picking over the groups in order, group 0 first, each group over its slots in order, with
    `b < a ? b : a` (NaN and signed zeros included): an in-order pick splits into the pick over a
    head and the pick over the tail that passes over NaN (a NaN wins only where it comes first).
    Ring slots from the length up to the next multiple of 8 hold the largest finite double, so
    that they never win. Storage can be reserved ahead like WindowRing's. */
template <int Lanes>
struct HeldMinimumRing
{
    /** The value that never wins a minimum. */
    static constexpr double neutral = DBL_MAX;
    static constexpr uint32_t noGroup = ~0u;

    WindowRing<Lanes> ring;
    double* blockMinima = nullptr;  // group b, lane l at [Lanes * b + l]: minimum of slots 8b .. 8b + 7
    uint32_t blockCount = 0;        // ceil(length / 8)
    uint32_t blockCapacity = 0;     // groups of storage in blockMinima
    uint32_t openGroup = noGroup;   // the group the picks below belong to, or noGroup
    double before[Lanes] {};        // pick over groups 1 .. openGroup - 1, NaN passed over (+inf if none)
    double after[Lanes] {};         // pick over groups openGroup + 1 .. blockCount - 1, likewise
    double oldTail[8 * Lanes] {};   // [Lanes * k + l]: pick over the open group's slots k+1 .. 7 as
                                    // they were when it opened, NaN passed over (+inf if none)
    double head[Lanes] {};          // pick over the open group's slots written since it opened

    HeldMinimumRing() = default;
    ~HeldMinimumRing() { freeAlignedBlock (blockMinima); }
    HeldMinimumRing (const HeldMinimumRing&) = delete;
    HeldMinimumRing& operator= (const HeldMinimumRing&) = delete;

    /** Makes room for lengths up to maxLength; the contents stay. */
    void reserve (uint32_t maxLength)
    {
        ring.reserve (maxLength);
        const auto needed = static_cast<uint32_t> (roundUpToMultiple (maxLength, 8) / 8);
        if (needed <= blockCapacity)
            return;
        double* bigger = allocateAligned<double> (static_cast<std::size_t> (needed) * Lanes);
        for (uint32_t i = 0; i < blockCount * Lanes; ++i)
            bigger[i] = blockMinima[i];
        freeAlignedBlock (blockMinima);
        blockMinima = bigger;
        blockCapacity = needed;
    }

    /** Sets the length (the newest values kept, older slots `fill`, as WindowRing::resize) and
        recomputes every group, also when the length is unchanged. */
    void resize (uint32_t newLength, const double (&fill)[Lanes])
    {
        reserve (newLength);
        ring.resize (newLength, fill);
        blockCount = static_cast<uint32_t> (roundUpToMultiple (newLength, 8) / 8);
        for (uint32_t slot = ring.length; slot < 8 * blockCount; ++slot)
            for (int lane = 0; lane < Lanes; ++lane)
                ring.data[slot * Lanes + lane] = neutral;
        for (uint32_t b = 0; b < blockCount; ++b)
            refreshBlock (b);
        openGroup = noGroup;
    }

    /** Every slot up to the length and every group to `value`, position 0; the slots beyond the
        length keep the value that never wins. */
    void fillWith (const double (&value)[Lanes]) noexcept
    {
        ring.fillWith (value);
        for (uint32_t b = 0; b < blockCount; ++b)
            for (int lane = 0; lane < Lanes; ++lane)
                blockMinima[b * Lanes + lane] = value[lane];
        openGroup = noGroup;
    }

    /** Overwrites the oldest frame with `frame` and writes the lane-wise minimum of the last
        `length` frames to `minimum` (which may alias `frame`). A ring of length 0 passes the
        frame through. */
    void push (const double* frame, double* minimum) noexcept
    {
        if (ring.length == 0)
        {
            for (int lane = 0; lane < Lanes; ++lane)
                minimum[lane] = frame[lane];
            return;
        }
        const uint32_t slot = ring.position;
        const uint32_t b = slot / 8, k = slot % 8;
        if (k == 0 || b != openGroup)
            openGroupAt (b, k);
        ring.write (frame);
        double* groupMinimum = blockMinima + static_cast<std::size_t> (b) * Lanes;
        for (int lane = 0; lane < Lanes; ++lane)
        {
            // The group's slots up to k are new, the rest as they were when it opened.
            head[lane] = k == 0 ? frame[lane] : pick (head[lane], frame[lane]);
            groupMinimum[lane] = pick (head[lane], oldTail[k * Lanes + lane]);
        }
        for (int lane = 0; lane < Lanes; ++lane)
        {
            double rest = after[lane];
            if (b > 0)
                rest = pickSkippingNan (pickSkippingNan (before[lane], groupMinimum[lane]), rest);
            minimum[lane] = pick (blockMinima[lane], rest);
        }
    }

private:
    static double pick (double a, double b) noexcept { return b < a ? b : a; }

    /** The pick of the groups after group 0: the earlier value unless the later one is lower or
        the earlier one is NaN (a NaN after group 0 never wins the scan, so it stands for nothing). */
    static double pickSkippingNan (double a, double b) noexcept { return (b < a || a != a) ? b : a; }

#if defined(__GNUC__)
    /** Two lanes in one SSE2 register. */
    using Pair = DoublePair;

    /** pick lane by lane. */
    static Pair pick (Pair a, Pair b) noexcept { return b < a ? b : a; }
#endif

    /** The picks over the groups before and after group b (group 0 aside) and over the tails
        of group b's slots from slot k on, for the pushes that write group b. */
    void openGroupAt (uint32_t b, uint32_t k) noexcept
    {
        constexpr double never = std::numeric_limits<double>::infinity();
        const double* slots = ring.data + static_cast<std::size_t> (8 * b) * Lanes;
        for (int lane = 0; lane < Lanes; ++lane)
        {
            double p = never;
            for (uint32_t g = 1; g < b; ++g)
                p = pickSkippingNan (p, blockMinima[g * Lanes + lane]);
            double q = never;
            for (uint32_t g = b + 1; g < blockCount; ++g)
                q = pickSkippingNan (q, blockMinima[g * Lanes + lane]);
            before[lane] = p;
            after[lane] = q;

            double tail = never;
            oldTail[7 * Lanes + lane] = tail;
            for (int j = 7; j > 0; --j)
            {
                // Picked back to front, the tail keeps the first of its lowest values: a value
                // replaces it when not higher, and a NaN never does.
                const double v = slots[j * Lanes + lane];
                if (! (tail < v) && v == v)
                    tail = v;
                oldTail[(j - 1) * Lanes + lane] = tail;
            }
            // Opened in the middle (after a resize or fill the position is 0, so only a group
            // entered part way through would need this): the head so far is the group's own pick.
            double h = slots[lane];
            for (uint32_t j = 1; j < k; ++j)
                h = pick (h, slots[j * Lanes + lane]);
            head[lane] = h;
        }
        openGroup = b;
    }

    void refreshBlock (uint32_t b) noexcept
    {
        const double* slot = ring.data + static_cast<std::size_t> (8 * b) * Lanes;
#if defined(__GNUC__)
        if constexpr (Lanes == 2)
        {
            // Both lanes at once, slots in the same order.
            Pair e = loadPair (slot);
            for (int k = 1; k < 8; ++k)
                e = pick (e, loadPair (slot + 2 * k));
            std::memcpy (blockMinima + 2 * b, &e, sizeof (Pair));
            return;
        }
#endif
        for (int lane = 0; lane < Lanes; ++lane)
        {
            double e = slot[lane];
            for (int k = 1; k < 8; ++k)
                e = pick (e, slot[k * Lanes + lane]);
            blockMinima[b * Lanes + lane] = e;
        }
    }
};
} // namespace vantel
