#pragma once

#include "dsp/modules/HfLaneValues.h"
#include "dsp/modules/HfLevelStage.h"

#include <cstdint>
#include <vector>

namespace vantel
{
/** Moving average of the last n values of one or two lanes, kept as running sums per lane. The
    sums are rebuilt from the newest n values every n pushes, so rounding errors cannot pile up.
    The HF limiter's level detector cascades two of these into a triangular smoothing kernel. The
    lanes share their position and count, and each lane's sums are those of a lane on its own. */
template <int L>
struct RunningMean : HfLevelStage<RunningMean<L>, L>
{
    using Lanes = HfLaneValues<L>;
    using V = typename Lanes::V;

    std::vector<double> entries;  ///< the last n inputs, L values each
    uint32_t length = 0;          ///< n
    uint32_t position = 0;        ///< next entry to replace
    double inverseLength = 0.0;   ///< 1/n
    double recentSum[L] {};       ///< per lane, sum of the inputs pushed since the last refresh
    double baseSum[L] {};         ///< per lane, sum at the last refresh, minus the entries replaced since
    uint32_t pushCount = 0;       ///< pushes since the last refresh

    /** Changes the length to n (n >= 1). Kept entries stay, new ones are 0; the position returns
        to 0 if it lies beyond the new length; the sums and the push count stay, the next refresh
        brings them back in line. Allocates when the length grows; call from set-up only. */
    void setLength (uint32_t n);

    /** Clears the entries, the sums and the counters; the length stays. */
    void reset() noexcept;

    // push (v) adds v and returns the mean of the last n inputs; pushBlock does that for a
    // block of frames.
    // A push is also three steps, for a loop that runs the detector's stages side by side:
    // cursor() takes out what one push carries to the next, step() pushes on it (in registers
    // over a block) and keep() writes it back.

    /** The values a push carries to the next one. */
    struct Cursor
    {
        double* entries;
        uint32_t position;
        uint32_t pushCount;
        V recent;
        V base;
    };

    Cursor cursor() noexcept { return { entries.data(), position, pushCount, Lanes::load (recentSum), Lanes::load (baseSum) }; }

    void keep (const Cursor& c) noexcept
    {
        position = c.position;
        pushCount = c.pushCount;
        Lanes::store (recentSum, c.recent);
        Lanes::store (baseSum, c.base);
    }

    V step (Cursor& c, V v) const noexcept
    {
        c.recent = c.recent + v;
        c.base = c.base - Lanes::load (c.entries + L * c.position);
        Lanes::store (c.entries + L * c.position, v);
        if (++c.position == length)
            c.position = 0;
        // ">=": a shortened length may find the count already past it.
        if (++c.pushCount >= length)
        {
            c.pushCount = 0;
            c.base = c.recent;
            c.recent = Lanes::all (0.0);
        }
        return inverseLength * (c.base + c.recent);
    }
};
} // namespace vantel
