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
    8 slots. Eight pushes in a row write the same group, while every other group stays as it is:
    when the writes enter a group, the picks over the groups before it and over the groups after
    it are taken once, and each push then costs one group of 8 comparisons and two picks, instead
    of a pass over the groups. The result is bit-for-bit that of picking over the groups in order,
    group 0 first, with `b < a ? b : a` (NaN and signed zeros included): the picks before and
    after pass over a NaN, as the scan does with a NaN after group 0, and group 0's value is
    picked first, so that a NaN there holds as it does in the scan. Ring slots from the length up to the next multiple of 8 hold
    the largest finite double, so that they never win. Storage can be reserved ahead like
    WindowRing's. */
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
        const uint32_t b = ring.write (frame) / 8;
        if (b != openGroup)
            openGroupAt (b);
        refreshBlock (b);
#if defined(__GNUC__)
        if constexpr (Lanes == 2)
        {
            const Pair g0 = loadPair (blockMinima);
            Pair rest = loadPair (after);
            if (b > 0)
                rest = pickSkippingNan (pickSkippingNan (loadPair (before), loadPair (blockMinima + 2 * b)), rest);
            const Pair result = pick (g0, rest);
            std::memcpy (minimum, &result, sizeof (Pair));
            return;
        }
#endif
        for (int lane = 0; lane < Lanes; ++lane)
        {
            double rest = after[lane];
            if (b > 0)
                rest = pickSkippingNan (pickSkippingNan (before[lane], blockMinima[b * Lanes + lane]), rest);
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

    /** pickSkippingNan lane by lane. */
    static Pair pickSkippingNan (Pair a, Pair b) noexcept { return ((b < a) | (a != a)) ? b : a; }
#endif

    /** The picks over the groups before and after group b (group 0 aside), for the pushes that
        write group b. */
    void openGroupAt (uint32_t b) noexcept
    {
        constexpr double never = std::numeric_limits<double>::infinity();
        for (int lane = 0; lane < Lanes; ++lane)
        {
            double p = never;
            for (uint32_t k = 1; k < b; ++k)
                p = pickSkippingNan (p, blockMinima[k * Lanes + lane]);
            double q = never;
            for (uint32_t k = b + 1; k < blockCount; ++k)
                q = pickSkippingNan (q, blockMinima[k * Lanes + lane]);
            before[lane] = p;
            after[lane] = q;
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
