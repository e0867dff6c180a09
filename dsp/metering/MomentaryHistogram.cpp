#include "dsp/metering/MomentaryHistogram.h"

#include "dsp/metering/MeterScale.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace vantel
{
namespace
{
constexpr int lowestBin = -70;
constexpr int highestBin = 20;
} // namespace

int MomentaryHistogram::classOf (double power, double gate) noexcept
{
    const double loudness = meterscale::loudnessLufs (power);
    if (! (loudness > gate))
        return -1;
    return meterscale::loudnessBin (loudness, 1.0, lowestBin, highestBin) - lowestBin;
}

void MomentaryHistogram::setGate (double gate) noexcept
{
    // Each edge is the smallest non-negative double whose class is at least c: a search over the
    // ordered bit patterns of the doubles from 0 to infinity, so the edges are exact for the
    // reading itself.
    for (int c = 0; c < binCount; ++c)
    {
        uint64_t lo = 0, hi = 0x7ff0000000000000ull;  // 0.0 and +inf
        while (lo < hi)
        {
            const uint64_t mid = lo + (hi - lo) / 2;
            double p;
            std::memcpy (&p, &mid, sizeof p);
            if (classOf (p, gate) >= c)
                hi = mid;
            else
                lo = mid + 1;
        }
        std::memcpy (&momentaryEdges[std::size_t (c)], &lo, sizeof (double));
    }
    momentaryEdgesGate = gate;
    momentaryClass = -1;
}

std::array<double, MomentaryHistogram::binCount> MomentaryHistogram::relative() const noexcept
{
    std::array<double, binCount> result {};
    const int64_t largest = *std::max_element (momentaryHistogram.begin(), momentaryHistogram.end());
    if (largest == 0)
        return result; // nothing counted yet: every bin 0
    for (std::size_t k = 0; k < result.size(); ++k)
        result[k] = double (momentaryHistogram[k]) / double (largest);
    return result;
}
} // namespace vantel
