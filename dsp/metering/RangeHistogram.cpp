/*
 * Counts gating blocks into the 0.1 LU bins and derives the loudness range from them. Add, reset
 * and range each hold rangeLock for their whole body, so a query never sees a count, energy sum
 * and bins that disagree. The relative gate comes from the mean power of every counted block, and
 * the percentiles are read from the bins at and above it.
 */
#include "dsp/metering/RangeHistogram.h"

#include <cstddef>
#include <mutex>

namespace vantel
{
namespace
{
constexpr double emptyRangeLow = -180.0;     // the query's lower bound with nothing counted
constexpr double provisionalZeroRange = -1e-5; // a provisional range of 0, still marked negative
} // namespace

void RangeHistogram::add (double power, double loudness) noexcept
{
    const std::lock_guard<PriorityInheritanceMutex> guard (rangeLock);
    ++rangeHistogram[std::size_t (meterscale::fineBinIndex (loudness))];
    ++rangeCount;
    rangeEnergy += power;
}

void RangeHistogram::reset() noexcept
{
    const std::lock_guard<PriorityInheritanceMutex> guard (rangeLock);
    rangeEnergy = 0.0;
    rangeHistogram.fill (0);
    rangeCount = 0;
}

LoudnessRange RangeHistogram::range (bool provisional) const noexcept
{
    using namespace meterscale;
    const std::lock_guard<PriorityInheritanceMutex> guard (rangeLock);
    if (rangeCount == 0)
        return { emptyRangeLow, 0.0 };
    const double mean = loudnessLufs (rangeEnergy / rangeCount);
    // A mean of -23 LUFS with the -20 LU gate gives -43 LUFS, bin -430.
    const int gateBin = loudnessBin (mean + rangeRelativeGate, 10.0, lowestBin, highestBin);

    // The 10th and 95th percentiles of the blocks from the gate bin upwards.
    int32_t total = 0;
    for (int bin = gateBin; bin <= highestBin; ++bin)
        total += rangeHistogram[std::size_t (bin - lowestBin)];
    // Zero-based ranks: with 50 blocks above the gate, low10 = 5 and high95 = 47, so low and high
    // are the bins holding the 6th and 48th block.
    const int32_t low10 = total / 10;
    const int32_t high95 = static_cast<int32_t> ((95 * int64_t (total)) / 100);

    double low = 0.0, high = 0.0;
    int32_t below = 0;
    for (int bin = gateBin; bin <= highestBin; ++bin)
    {
        const int32_t through = below + rangeHistogram[std::size_t (bin - lowestBin)];
        if (below <= low10 && low10 < through)
            low = bin / 10.0;
        if (below <= high95 && high95 < through)
            high = bin / 10.0;
        below = through;
    }
    double range = high - low;
    if (provisional)
        range = range == 0.0 ? provisionalZeroRange : -range;
    return { low, range };
}
} // namespace vantel
