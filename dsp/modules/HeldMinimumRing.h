#pragma once
#include "dsp/core/AlignedMemory.h"
#include "dsp/modules/WindowRing.h"

#include <cfloat>
#include <cstdint>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vantel
{
namespace held_minimum
{
#if defined(__SSE2__)
/** The picks on one frame of one or two lanes in an SSE2 register (lane 0 low), without
    branches: MINPD/MINSD give `b < a ? b : a` exactly, NaN and signed zeros included. */
template <int Lanes>
struct Frame
{
    __m128d v;

    static Frame load (const double* p) noexcept { return { Lanes == 2 ? _mm_loadu_pd (p) : _mm_load_sd (p) }; }
    static Frame all (double x) noexcept { return { _mm_set1_pd (x) }; }
    void store (double* p) const noexcept
    {
        if constexpr (Lanes == 2)
            _mm_storeu_pd (p, v);
        else
            _mm_store_sd (p, v);
    }
    /** b < a ? b : a */
    static Frame pick (Frame a, Frame b) noexcept { return { _mm_min_pd (b.v, a.v) }; }
    /** pick, except that a NaN a gives b: an earlier NaN that does not win. */
    static Frame pickSkippingNan (Frame a, Frame b) noexcept
    {
        const __m128d aIsNan = _mm_cmpunord_pd (a.v, a.v);
        return { _mm_or_pd (_mm_and_pd (aIsNan, b.v), _mm_andnot_pd (aIsNan, _mm_min_pd (b.v, a.v))) };
    }
    /** A later-first pick: v replaces tail unless tail is lower or v is NaN. */
    static Frame pickFromBehind (Frame tail, Frame v) noexcept
    {
        const __m128d vIsNan = _mm_cmpunord_pd (v.v, v.v);
        return { _mm_or_pd (_mm_and_pd (vIsNan, tail.v), _mm_andnot_pd (vIsNan, _mm_min_pd (tail.v, v.v))) };
    }
};
#else
template <int Lanes>
struct Frame
{
    double v[Lanes];

    static Frame load (const double* p) noexcept
    {
        Frame f;
        for (int l = 0; l < Lanes; ++l)
            f.v[l] = p[l];
        return f;
    }
    static Frame all (double x) noexcept
    {
        Frame f;
        for (double& e : f.v)
            e = x;
        return f;
    }
    void store (double* p) const noexcept
    {
        for (int l = 0; l < Lanes; ++l)
            p[l] = v[l];
    }
    template <typename Op>
    static Frame each (Frame a, Frame b, Op op) noexcept
    {
        Frame f;
        for (int l = 0; l < Lanes; ++l)
            f.v[l] = op (a.v[l], b.v[l]);
        return f;
    }
    static Frame pick (Frame a, Frame b) noexcept
    {
        return each (a, b, [] (double x, double y) { return y < x ? y : x; });
    }
    static Frame pickSkippingNan (Frame a, Frame b) noexcept
    {
        return each (a, b, [] (double x, double y) { return (y < x || x != x) ? y : x; });
    }
    static Frame pickFromBehind (Frame tail, Frame v) noexcept
    {
        return each (tail, v, [] (double t, double x) { return (t < x || x != x) ? t : x; });
    }
};
#endif
} // namespace held_minimum

/** The last `length` frames of one or two lanes with their lane-wise minimum, kept by groups of
    8 slots with each group's minimum. The writes fill one group after another, 8 pushes each,
    while every other group stays as it is, so each push costs a handful of picks whatever the
    length: the pick over the groups before the written one grows by one group as the writes
    move on, the picks over the groups after it are taken once per pass over the ring, and the
    picks over the tails of the written group's old slots once per group. The result is
    bit-for-bit that of picking over the groups in order, group 0 first, each group over its
    slots in order, with `b < a ? b : a` (NaN and signed zeros included): an in-order pick splits
    into the pick over a head and the pick over the tail that passes over NaN (a NaN wins only
    where it comes first). Ring slots from the length up to the next multiple of 8 hold the
    largest finite double, so that they never win. Storage can be reserved ahead like
    WindowRing's. */
template <int Lanes>
struct HeldMinimumRing
{
    using Frame = held_minimum::Frame<Lanes>;

    /** The value that never wins a minimum. */
    static constexpr double neutral = DBL_MAX;
    static constexpr uint32_t noGroup = ~0u;

    WindowRing<Lanes> ring;
    double* blockMinima = nullptr;  // group b, lane l at [Lanes * b + l]: minimum of slots 8b .. 8b + 7
    double* groupsAfter = nullptr;  // [Lanes * b + l]: pick over groups b .. blockCount - 1, NaN
                                    // passed over (+inf if none), as at the start of the pass
    uint32_t blockCount = 0;        // ceil(length / 8)
    uint32_t blockCapacity = 0;     // groups of storage in blockMinima and groupsAfter
    uint32_t openGroup = noGroup;   // the group being written, or noGroup
    double before[Lanes] {};        // pick over groups 1 .. openGroup - 1, NaN passed over (+inf if none)
    double oldTail[8 * Lanes] {};   // [Lanes * k + l]: pick over the open group's slots k+1 .. 7 as
                                    // they were when it opened, NaN passed over (+inf if none)
    double head[Lanes] {};          // pick over the open group's slots written since it opened

    HeldMinimumRing() = default;
    ~HeldMinimumRing()
    {
        freeAlignedBlock (blockMinima);
        freeAlignedBlock (groupsAfter);
    }
    HeldMinimumRing (const HeldMinimumRing&) = delete;
    HeldMinimumRing& operator= (const HeldMinimumRing&) = delete;

    /** Makes room for lengths up to maxLength; the contents stay. */
    void reserve (uint32_t maxLength)
    {
        ring.reserve (maxLength);
        const auto needed = static_cast<uint32_t> (roundUpToMultiple (maxLength, 8) / 8);
        if (needed <= blockCapacity)
            return;
        // One group more than the ring needs: groupsAfter[blockCount] is the empty pick.
        const std::size_t values = static_cast<std::size_t> (needed + 1) * Lanes;
        double* bigger = allocateAligned<double> (values);
        for (uint32_t i = 0; i < blockCount * Lanes; ++i)
            bigger[i] = blockMinima[i];
        freeAlignedBlock (blockMinima);
        blockMinima = bigger;
        freeAlignedBlock (groupsAfter);
        groupsAfter = allocateAligned<double> (values);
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
            groupPick (b).store (blockMinima + b * Lanes);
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
        const Frame value = Frame::load (frame);
        ring.write (frame);

        // The group's slots up to k are new, the rest as they were when it opened.
        const Frame h = k == 0 ? value : Frame::pick (Frame::load (head), value);
        h.store (head);
        const Frame group = Frame::pick (h, Frame::load (oldTail + k * Lanes));
        group.store (blockMinima + b * Lanes);

        Frame rest = Frame::load (groupsAfter + (b + 1) * Lanes);
        if (b > 0)
            rest = Frame::pickSkippingNan (Frame::pickSkippingNan (Frame::load (before), group), rest);
        Frame::pick (Frame::load (blockMinima), rest).store (minimum);
    }

private:
    /** The in-order pick over group b's slots. */
    Frame groupPick (uint32_t b) const noexcept
    {
        const double* slots = ring.data + static_cast<std::size_t> (8 * b) * Lanes;
        Frame e = Frame::load (slots);
        for (int j = 1; j < 8; ++j)
            e = Frame::pick (e, Frame::load (slots + j * Lanes));
        return e;
    }

    /** Makes ready the picks for the pushes that write group b from slot k on. */
    void openGroupAt (uint32_t b, uint32_t k) noexcept
    {
        const Frame never = Frame::all (std::numeric_limits<double>::infinity());
        if (b == 0 || openGroup == noGroup || b != openGroup + 1)
        {
            // A new pass (or a jump): the picks over every tail of the groups, and over the
            // groups before b.
            Frame after = never;
            after.store (groupsAfter + blockCount * Lanes);
            for (uint32_t g = blockCount; g-- > 1;)
            {
                after = Frame::pickFromBehind (after, Frame::load (blockMinima + g * Lanes));
                after.store (groupsAfter + g * Lanes);
            }
            Frame p = never;
            for (uint32_t g = 1; g < b; ++g)
                p = Frame::pickSkippingNan (p, Frame::load (blockMinima + g * Lanes));
            p.store (before);
        }
        else if (b == 1)
            never.store (before);
        else
            Frame::pickSkippingNan (Frame::load (before), Frame::load (blockMinima + (b - 1) * Lanes)).store (before);

        const double* slots = ring.data + static_cast<std::size_t> (8 * b) * Lanes;
        Frame tail = never;
        tail.store (oldTail + 7 * Lanes);
        for (uint32_t j = 7; j > 0; --j)
        {
            tail = Frame::pickFromBehind (tail, Frame::load (slots + j * Lanes));
            tail.store (oldTail + (j - 1) * Lanes);
        }
        // Opened part way through a group: the slots before k count as written.
        if (k > 0)
        {
            Frame h = Frame::load (slots);
            for (uint32_t j = 1; j < k; ++j)
                h = Frame::pick (h, Frame::load (slots + j * Lanes));
            h.store (head);
        }
        openGroup = b;
    }
};
} // namespace vantel
