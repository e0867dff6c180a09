#pragma once
#include "dsp/core/AlignedMemory.h"
#include "dsp/core/DoublePair.h"
#include "dsp/core/OrderedPick.h"
#include "dsp/modules/WindowRing.h"

#include <cfloat>
#include <cstdint>
#include <cstring>
#include <limits>

namespace vantel
{
/** The last `length` frames of one or two lanes with their lane-wise minimum, kept by groups of
    8 slots so that a push costs one group of 8 comparisons plus one pass over the groups, instead
    of a pass over the whole ring. Ring slots from the length up to the next multiple of 8 hold
    the largest finite double, so that they never win. Storage can be reserved ahead like
    WindowRing's. */
template <int Lanes>
struct HeldMinimumRing
{
    /** The value that never wins a minimum. */
    static constexpr double neutral = DBL_MAX;

    WindowRing<Lanes> ring;
    double* blockMinima = nullptr;  // group b, lane l at [Lanes * b + l]: minimum of slots 8b .. 8b + 7
    uint32_t blockCount = 0;        // ceil(length / 8)
    uint32_t blockCapacity = 0;     // groups of storage in blockMinima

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
    }

    /** Every slot up to the length and every group to `value`, position 0; the slots beyond the
        length keep the value that never wins. */
    void fillWith (const double (&value)[Lanes]) noexcept
    {
        ring.fillWith (value);
        for (uint32_t b = 0; b < blockCount; ++b)
            for (int lane = 0; lane < Lanes; ++lane)
                blockMinima[b * Lanes + lane] = value[lane];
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
        refreshBlock (ring.write (frame) / 8);
#if defined(__GNUC__)
        if constexpr (Lanes == 2)
        {
            const Pair result = minimumOfGroups<Pair> (loadPair);
            std::memcpy (minimum, &result, sizeof (Pair));
            return;
        }
#endif
        if constexpr (Lanes == 1)
        {
            minimum[0] = minimumOfGroups<double> ([] (const double* p) { return *p; });
            return;
        }
        double result[Lanes];
        for (int lane = 0; lane < Lanes; ++lane)
            result[lane] = blockMinima[lane];
        for (uint32_t b = 1; b < blockCount; ++b)
            for (int lane = 0; lane < Lanes; ++lane)
                result[lane] = pick (result[lane], blockMinima[b * Lanes + lane]);
        for (int lane = 0; lane < Lanes; ++lane)
            minimum[lane] = result[lane];
    }

private:
    static double pick (double a, double b) noexcept { return b < a ? b : a; }

#if defined(__GNUC__)
    /** Two lanes in one SSE2 register. */
    using Pair = DoublePair;

    /** pick lane by lane. */
    static Pair pick (Pair a, Pair b) noexcept { return b < a ? b : a; }
#endif

    /** The picks over the groups in order, group 0 first. `V` holds one frame. */
    template <typename V, typename Load>
    V minimumOfGroups (Load load) const noexcept
    {
        const V never = V {} + std::numeric_limits<double>::infinity();
        return pickInOrder<V> (blockMinima, blockCount, Lanes, never, load, [] (V a, V b) { return pick (a, b); });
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
