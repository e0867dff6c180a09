#include "dsp/metering/TruePeakMeter.h"

#include "dsp/metering/MeterScale.h"

namespace vantel
{
TruePeakMeter::TruePeakMeter()
{
    prepare (meterscale::nominalRate);
    monoTruePeak.restart();
    leftTruePeak.restart();
    rightTruePeak.restart();
    truePeakWindow.reset();
    reset();
}

void TruePeakMeter::prepare (double rate)
{
    using namespace meterscale;
    truePeakHoldLength = static_cast<int32_t> (rate * truePeakOversampling * holdSeconds);
    truePeakWindow.resize (static_cast<uint32_t> (holdSeconds * rate * truePeakOversampling));
}

void TruePeakMeter::reset() noexcept
{
    truePeakAverage = truePeakHold = truePeakMax = {};
    truePeakHoldCounter = { truePeakHoldLength, truePeakHoldLength };
    // The maximum follows the average, so held values of before the reset left in its window
    // would come straight back as the new maximum.
    truePeakWindow.reset();
}

uint32_t TruePeakMeter::alignmentFrames() const noexcept
{
    // A convolver block plus half the kernel delay, counted at four times the rate (352 frames),
    // which brings a delayed path near this path's own lag of 416 frames. The convolvers start
    // from zeros, so both paths measure from the first frame.
    return (monoTruePeak.blockLength + monoTruePeak.kernelDelay / 2) / monoTruePeak.phaseCount;
}
} // namespace vantel
