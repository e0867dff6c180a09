/*
 * Sizes and clears the sample peak meter: the constructor sizes the delay, sizes the window at the
 * nominal rate, empties both, then zeroes the values.
 */
#include "dsp/metering/SamplePeakMeter.h"

#include "dsp/metering/MeterScale.h"

namespace vantel
{
SamplePeakMeter::SamplePeakMeter (uint32_t delayFrames)
{
    peakDelay.resize (delayFrames);
    prepare (meterscale::nominalRate);
    peakDelay.reset();
    peakWindow.reset();
    reset();
}

void SamplePeakMeter::prepare (double rate)
{
    peakHoldLength = static_cast<int32_t> (rate * meterscale::holdSeconds);
    peakWindow.resize (static_cast<uint32_t> (peakHoldLength));
}

void SamplePeakMeter::reset() noexcept
{
    peakAverage = peakHold = peakMax = {};
    // Both counters restart at the full hold length.
    peakHoldCounter = { peakHoldLength, peakHoldLength };
}
} // namespace vantel
