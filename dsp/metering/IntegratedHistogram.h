#pragma once
#include "dsp/metering/MeterScale.h"
#include "dsp/metering/PriorityInheritanceMutex.h"

#include <array>
#include <cstdint>

namespace vantel
{
/** The integrated loudness's gating histogram: the momentary power of every gating block above
    the absolute gate, in 0.1 LU bins from -70.0 to +20.0 LUFS, and the gated mean formed from
    them on request. The audio thread adds blocks and the data interface asks for the result, so
    both take the histogram's own lock (recursive, priority inheritance). */
class IntegratedHistogram
{
public:
    IntegratedHistogram() = default;
    IntegratedHistogram (const IntegratedHistogram&) = delete;
    IntegratedHistogram& operator= (const IntegratedHistogram&) = delete;

    /** Counts a gating block of mean square `power`, whose loudness lies above the absolute gate. */
    void add (double power, double loudness) noexcept;

    /** Empties the histogram. */
    void reset() noexcept;

    /** Gated integrated loudness in LUFS: the mean power of every counted block at or above the
        relative gate; -160 while nothing is counted. */
    double loudness() const noexcept;

private:
    friend struct MeterProbe; // the tests' view of the state

    double integratedRelativeGate = -10.0; // LU below the ungated mean
    mutable PriorityInheritanceMutex integratedLock;
    double integratedEnergy = 0.0;         // sum of the counted block powers
    std::array<int32_t, meterscale::fineBinCount> integratedHistogram {};
    // Per 0.1 LU bin, the exact powers of its blocks: their sum and the lowest and highest, so
    // that the gated mean counts every block at or above the relative gate, wherever the gate
    // falls inside a bin.
    std::array<double, meterscale::fineBinCount> integratedBinEnergy {};
    std::array<double, meterscale::fineBinCount> integratedBinLowest {};
    std::array<double, meterscale::fineBinCount> integratedBinHighest {};
    int32_t integratedCount = 0;
};
} // namespace vantel
