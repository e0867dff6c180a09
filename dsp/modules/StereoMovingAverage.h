#pragma once
#include "dsp/core/StereoPair.h"

#include <cstdint>

namespace vantel
{
/** Running-sum moving average over the last n (lane 0, lane 1) pairs. The sums are updated
    incrementally and refreshed from a freshly accumulated sum every n pushes, so rounding errors
    do not build up. Storage can be reserved ahead for a larger length, so that a length change
    within it (a lookahead change while audio runs) takes no memory. */
struct StereoMovingAverage
{
    double* entries = nullptr;          // the last n inputs, interleaved lane pairs
    uint32_t position = 0;              // next entry to replace
    double inverseLength = 0.0;         // 1 / n
    StereoPair recentSum { 0.0, 0.0 };  // sum of the inputs pushed since the last refresh
    StereoPair baseSum { 0.0, 0.0 };    // sum at the last refresh, minus the entries replaced since
    uint32_t pushCount = 0;             // pushes since the last refresh
    uint32_t length = 0;                // n
    uint32_t capacity = 0;              // entries of storage

    StereoMovingAverage() = default;
    ~StereoMovingAverage();
    StereoMovingAverage (const StereoMovingAverage&) = delete;
    StereoMovingAverage& operator= (const StereoMovingAverage&) = delete;

    /** Makes room for lengths up to maxLength; the contents stay. */
    void reserve (uint32_t maxLength);

    /** Changes the length to n (nothing happens when it is unchanged): kept entries stay, new
        ones are (0, 0). Then, when either fill value is not 0, every entry becomes (fill0, fill1)
        and the sums restart from them; with both fill values 0 only a position at or beyond n
        returns to 0 and the sums stay (the next refresh brings them back in line). */
    void setLength (uint32_t n, double fill0, double fill1);

    /** Every entry (value0, value1), position 0, sums restarted from them. */
    void fillWith (double value0, double value1) noexcept;

    /** Pushes one pair and returns the mean of the last n pairs. A length of 0 passes the pair
        through. */
    StereoPair push (StereoPair v) noexcept
    {
        double frame[2] = { v.left, v.right };
        processBlock (frame, 1);
        return { frame[0], frame[1] };
    }

    /** Pushes n interleaved pairs, each replaced in place by the mean after its push; the sums
        are held in locals across the block so that they stay in registers. */
    void processBlock (double* frames, int32_t n) noexcept
    {
        if (length == 0)
            return;
        double recentL = recentSum.left, recentR = recentSum.right;
        double baseL = baseSum.left, baseR = baseSum.right;
        uint32_t pos = position, pushes = pushCount;
        const double inv = inverseLength;
        for (int32_t i = 0; i < n; ++i)
        {
            double* frame = frames + 2 * i;
            double* entry = entries + 2 * pos;
            const double l = frame[0], r = frame[1];
            recentL += l;
            recentR += r;
            baseL -= entry[0];
            baseR -= entry[1];
            entry[0] = l;
            entry[1] = r;
            if (++pos == length)
                pos = 0;
            if (++pushes >= length)
            {
                pushes = 0;
                baseL = recentL;
                baseR = recentR;
                recentL = recentR = 0.0;
            }
            frame[0] = inv * (baseL + recentL);
            frame[1] = inv * (baseR + recentR);
        }
        recentSum = { recentL, recentR };
        baseSum = { baseL, baseR };
        position = pos;
        pushCount = pushes;
    }
};
} // namespace vantel
