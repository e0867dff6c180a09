#pragma once
#include "dsp/core/AlignedMemory.h"
#include "dsp/core/LaneFrame.h"
#include "dsp/modules/WindowRing.h"

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <limits>

namespace vantel
{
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
    using Frame = LaneFrame<Lanes>;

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
        pushBlock (frame, 1, [minimum] (int32_t, Frame m) { m.store (minimum); });
    }

    /** n pushes of consecutive frames (interleaved lanes), handing each frame's minimum to
        `next (i, minimum)` in order, before frame i + 1 is read: `frames` may be where `next`
        writes its results. The picks of the group being written stay in registers across its
        frames. */
    template <typename Next>
#if defined(__GNUC__)
    // Inline into the caller's block loop, so that the caller's states stay in registers.
    [[gnu::always_inline]]
#endif
    void pushBlock (const double* frames, int32_t n, Next&& next) noexcept
    {
        if (ring.length == 0)
        {
            for (int32_t i = 0; i < n; ++i)
                next (i, Frame::load (frames + Lanes * i));
            return;
        }
        for (int32_t i = 0; i < n;)
        {
            const uint32_t slot = ring.position;
            const uint32_t b = slot / 8, k = slot % 8;
            if (k == 0 || b != openGroup)
                openGroupAt (b, k);
            // The frames that go to this group: up to its end, or the ring's.
            const auto run = static_cast<int32_t> (std::min<uint32_t> (static_cast<uint32_t> (n - i),
                                                                      std::min (8 * b + 8, ring.length) - slot));
            double* slots = ring.data + static_cast<std::size_t> (slot) * Lanes;
            const double* tails = oldTail + k * Lanes;
            const Frame rest = Frame::load (groupsAfter + (b + 1) * Lanes);
            // Group 0 and the groups before this one, picked once for the run: the in-order pick
            // over group 0 and then the rest, as the picks after group 0 pass over NaN.
            const Frame leading = Frame::pick (Frame::load (blockMinima), Frame::load (before));

            // The group's slots up to the written one are new, the rest as they were when it
            // opened; the groups before it and after it are picked around it. A group's first
            // push picks its frame against itself, which gives the frame (NaN too).
            Frame h = Frame::load (k == 0 ? frames + Lanes * i : head), group = h;
            for (int32_t j = 0; j < run; ++j)
            {
                const Frame value = Frame::load (frames + Lanes * (i + j));
                value.store (slots + Lanes * j);
                h = Frame::pick (h, value);
                group = Frame::pick (h, Frame::load (tails + Lanes * j));
                next (i + j, b > 0 ? Frame::pick (Frame::pick (leading, group), rest) : Frame::pick (group, rest));
            }
            h.store (head);
            group.store (blockMinima + b * Lanes);
            ring.position = slot + static_cast<uint32_t> (run) == ring.length ? 0 : slot + static_cast<uint32_t> (run);
            i += run;
        }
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

    /** Frame::pickFromBehind (tail, v) for a tail that is never NaN: v picked after +inf first,
        which turns a NaN into +inf and keeps every other value, and +inf never replaces such a
        tail (against +inf it keeps the same bits); that leaves a plain pick on the chain from one
        value to the next, the NaN test off it. */
    static Frame fromBehind (Frame tail, Frame v) noexcept
    {
        return Frame::pick (Frame::pick (Frame::all (std::numeric_limits<double>::infinity()), v), tail);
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
                after = fromBehind (after, Frame::load (blockMinima + g * Lanes));
                after.store (groupsAfter + g * Lanes);
            }
            // A plain pick passes over NaN here: it starts from +inf, so it is never NaN itself.
            Frame p = never;
            for (uint32_t g = 1; g < b; ++g)
                p = Frame::pick (p, Frame::load (blockMinima + g * Lanes));
            p.store (before);
        }
        else if (b == 1)
            never.store (before);
        else
            Frame::pick (Frame::load (before), Frame::load (blockMinima + (b - 1) * Lanes)).store (before);

        const double* slots = ring.data + static_cast<std::size_t> (8 * b) * Lanes;
        Frame tail = never;
        tail.store (oldTail + 7 * Lanes);
        for (uint32_t j = 7; j > 0; --j)
        {
            tail = fromBehind (tail, Frame::load (slots + j * Lanes));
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
