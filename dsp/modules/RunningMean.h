#pragma once

#include <cstdint>
#include <vector>

namespace vantel
{
/** Moving average of the last n values of one lane, kept as running sums. The sums are rebuilt
    from the newest n values every n pushes, so rounding errors cannot pile up. The HF limiter's
    level detector cascades two of these per lane into a triangular smoothing kernel. */
struct RunningMean
{
    std::vector<double> entries;  ///< the last n inputs
    uint32_t position = 0;        ///< next entry to replace
    double inverseLength = 0.0;   ///< 1/n
    double recentSum = 0.0;       ///< sum of the inputs pushed since the last refresh
    double baseSum = 0.0;         ///< sum at the last refresh, minus the entries replaced since
    uint32_t pushCount = 0;       ///< pushes since the last refresh

    /** Changes the length to n (n >= 1). Kept entries stay, new ones are 0; the position returns
        to 0 if it lies beyond the new length; the sums and the push count stay, the next refresh
        brings them back in line. Allocates when the length grows; call from set-up only. */
    void setLength (uint32_t n);

    /** Clears the entries, the sums and the counters; the length stays. */
    void reset() noexcept;

    /** Adds v and returns the mean of the last n inputs. */
    double push (double v) noexcept
    {
        recentSum += v;
        baseSum -= entries[position];
        entries[position] = v;
        if (++position == entries.size())
            position = 0;
        // ">=": a shortened length may find the count already past it.
        if (++pushCount >= entries.size())
        {
            pushCount = 0;
            baseSum = recentSum;
            recentSum = 0.0;
        }
        return inverseLength * (baseSum + recentSum);
    }
};
} // namespace vantel
