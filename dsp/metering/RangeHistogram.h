#pragma once
#include "dsp/metering/MeterScale.h"
#include "dsp/metering/PriorityInheritanceMutex.h"

#include <array>
#include <cstdint>

namespace vantel
{
/** Result of the loudness-range query, in LUFS and LU. */
struct LoudnessRange
{
    double low;
    double range; // negative while the range is provisional (first 60 s)
};

/** The loudness range's gating histogram: the short-term power of every gating block above the
    absolute gate, in 0.1 LU bins from -70.0 to +20.0 LUFS, and the spread between its 10th and
    95th percentiles above the relative gate on request. The audio thread adds blocks and the
    data interface asks for the result, so both take the histogram's own lock (recursive,
    priority inheritance). */
class RangeHistogram
{
public:
    RangeHistogram() = default;
    RangeHistogram (const RangeHistogram&) = delete;
    RangeHistogram& operator= (const RangeHistogram&) = delete;

    /** Counts a gating block of mean square `power`, whose loudness lies above the absolute gate. */
    void add (double power, double loudness) noexcept;

    /** Empties the histogram. */
    void reset() noexcept;

    /** Lower bound (LUFS) and loudness range (LU); (-180, 0) while nothing is counted. A
        `provisional` range is reported negated, and a range of 0 as -1e-5. */
    LoudnessRange range (bool provisional) const noexcept;

private:
    friend struct MeterProbe; // the tests' view of the state

    double rangeRelativeGate = -20.0; // LU below the short-term mean
    std::array<int32_t, meterscale::fineBinCount> rangeHistogram {};
    int32_t rangeCount = 0;
    double rangeEnergy = 0.0;
    mutable PriorityInheritanceMutex rangeLock;
};
} // namespace vantel
