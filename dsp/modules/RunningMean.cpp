#include "dsp/modules/RunningMean.h"

#include <algorithm>

namespace vantel
{
void RunningMean::setLength (uint32_t n)
{
    if (n == entries.size())
        return;
    entries.resize (n, 0.0);
    inverseLength = 1.0 / (double) n;
    if (position >= n)
        position = 0;
}

void RunningMean::reset() noexcept
{
    std::fill (entries.begin(), entries.end(), 0.0);
    position = 0;
    recentSum = 0.0;
    baseSum = 0.0;
    pushCount = 0;
}
} // namespace vantel
