#include "dsp/metering/IntegratedHistogram.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <mutex>

namespace vantel
{
void IntegratedHistogram::add (double power, double loudness) noexcept
{
    const std::lock_guard<PriorityInheritanceMutex> guard (integratedLock);
    integratedEnergy += power;
    const auto k = std::size_t (meterscale::fineBinIndex (loudness));
    if (integratedHistogram[k]++ == 0)
        integratedBinLowest[k] = integratedBinHighest[k] = power;
    integratedBinLowest[k] = std::min (integratedBinLowest[k], power);
    integratedBinHighest[k] = std::max (integratedBinHighest[k], power);
    integratedBinEnergy[k] += power;
    ++integratedCount;
}

void IntegratedHistogram::reset() noexcept
{
    const std::lock_guard<PriorityInheritanceMutex> guard (integratedLock);
    integratedEnergy = 0.0;
    integratedHistogram.fill (0);
    integratedBinEnergy.fill (0.0);
    integratedBinLowest.fill (0.0);
    integratedBinHighest.fill (0.0);
    integratedCount = 0;
}

double IntegratedHistogram::loudness() const noexcept
{
    const std::lock_guard<PriorityInheritanceMutex> guard (integratedLock);
    if (integratedCount == 0)
        return meterscale::silenceReading;
    // The relative gate as a power: the ungated mean power scaled by the gate's ratio.
    const double gatePower = integratedEnergy / integratedCount * std::pow (10.0, integratedRelativeGate / 10.0);

    // Every block at or above the gate, at its own power. A bin whose blocks all lie on one side
    // of the gate counts whole or not at all; only the bin the gate falls inside holds blocks on
    // both sides (all within 0.1 LU of the gate), and counts the share of them above the gate,
    // taken as spread evenly between its lowest and highest block.
    double count = 0.0;
    double energy = 0.0;
    for (std::size_t k = 0; k < integratedHistogram.size(); ++k)
    {
        const int32_t n = integratedHistogram[k];
        if (n == 0 || integratedBinHighest[k] < gatePower)
            continue;
        if (integratedBinLowest[k] >= gatePower)
        {
            count += n;
            energy += integratedBinEnergy[k];
            continue;
        }
        const double lowest = integratedBinLowest[k], highest = integratedBinHighest[k];
        const double share = (highest - gatePower) / (highest - lowest);
        count += share * n;
        energy += share * n * 0.5 * (gatePower + highest);
    }
    // Only blocks of infinite power can leave nothing at or above the gate: no mean to form.
    if (! (count > 0.0))
        return meterscale::silenceReading;
    return meterscale::loudnessLufs (energy / count);
}
} // namespace vantel
