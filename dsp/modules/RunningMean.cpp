/*
 * Length changes and clearing for the one- and two-lane moving averages; reset zeroes all state
 * but keeps the length.
 */
#include "dsp/modules/RunningMean.h"

#include <algorithm>

namespace vantel
{
template <int L>
void RunningMean<L>::setLength (uint32_t n)
{
    if (n == length)
        return;
    entries.resize (L * static_cast<std::size_t> (n), 0.0);
    length = n;
    inverseLength = 1.0 / (double) n;
    // step indexes entries at L·position, so a position past a shortened length must wrap to 0.
    if (position >= n)
        position = 0;
}

template <int L>
void RunningMean<L>::reset() noexcept
{
    std::fill (entries.begin(), entries.end(), 0.0);
    position = 0;
    std::fill (recentSum, recentSum + L, 0.0);
    std::fill (baseSum, baseSum + L, 0.0);
    pushCount = 0;
}

template struct RunningMean<1>;
template struct RunningMean<2>;
} // namespace vantel
