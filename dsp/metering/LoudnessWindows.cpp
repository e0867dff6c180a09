/*
 * Sets the loudness windows' lengths and K-weighting for a rate, and restores the start state. The
 * constructor sizes both windows for the nominal rate and resets, so every value reads silence
 * before any prepare. Prepare leaves the values and fill counts alone.
 */
#include "dsp/metering/LoudnessWindows.h"

#include "dsp/metering/MeterScale.h"

namespace vantel
{
namespace
{
constexpr double momentarySeconds = 0.4;
constexpr double shortTermSeconds = 3.0;
constexpr double resetPower = -140.0; // the values after a reset (read as -160 LUFS)
} // namespace

LoudnessWindows::LoudnessWindows()
{
    // At 44.1 kHz, this gives 17640 frames for the momentary window and 132300 for the short-term
    // one.
    momentaryWindow.resize (static_cast<uint32_t> (meterscale::nominalRate * momentarySeconds));
    shortTermWindow.resize (static_cast<uint32_t> (meterscale::nominalRate * shortTermSeconds));
    reset();
}

void LoudnessWindows::prepare (double rate)
{
    kShelf.designShelf (rate);
    kHighPass.designHighPass (rate);
    momentaryWindow.resize (static_cast<uint32_t> (rate * momentarySeconds));
    shortTermWindow.resize (static_cast<uint32_t> (rate * shortTermSeconds));
}

void LoudnessWindows::reset() noexcept
{
    momentaryPower = momentaryMaxPower = shortTermPower = shortTermMaxPower = resetPower;
    momentaryFillCount = shortTermFillCount = 0;
    momentaryFull = shortTermFull = false;
    kShelf.clearState();
    kHighPass.clearState();
    momentaryWindow.reset();
    shortTermWindow.reset();
}
} // namespace vantel
