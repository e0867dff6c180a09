/*
 * Sets up and clears one slot's frame in the module chain. `prepare` sizes the dry and bypass
 * delays of both roads from `latency` and derives the fade length from the rate. Each fade counter
 * is put at the end its faded-out flag names. `reset` zeroes the meters and delays and snaps the
 * switching state and gain glide to the current settings.
 */
#include "dsp/modules/ModuleSettings.h"

#include <cmath>

namespace vantel
{
namespace
{
/** Length of the switching crossfade, seconds. */
constexpr double switchFadeSeconds = 0.036;
} // namespace

void ModuleSettings::prepare (double rate)
{
    for (auto& meter : gainReductionMeters)
        meter.prepare (rate);

    // With no latency the delays keep their length and are not used.
    if (latency != 0)
    {
        const auto length = static_cast<uint32_t> (latency);
        dryDelay.resize (length, 0.0, 0.0);
        bypassDelay.resize (length, 0.0, 0.0);
        channelDryDelay.resize (length, 0.0);
        channelBypassDelay.resize (length, 0.0);
    }

    // This is 36 ms rounded to whole frames: at 44100 Hz, 0.036 * 44100 + 0.5 = 1588.1, which
    // floors to 1588.
    fadeLength = static_cast<uint32_t> (std::floor (switchFadeSeconds * rate + 0.5));
    channelFadeLength = fadeLength;
    fadeCounter = fadedOut ? 0 : fadeLength;
    channelFadeCounter = channelFadedOut ? 0 : channelFadeLength;

    gainSmoother.prepare (rate);
}

void ModuleSettings::reset() noexcept
{
    for (auto& meter : gainReductionMeters)
        meter.reset();

    dryDelay.reset();
    bypassDelay.reset();
    channelDryDelay.reset();
    channelBypassDelay.reset();

    fadedOut = ! enabled;
    channelFadedOut = ! enabled;
    fadeCounter = enabled ? fadeLength : 0;
    channelFadeCounter = enabled ? channelFadeLength : 0;

    // In mid/side mode the two lanes settle on different targets; otherwise both lanes take the
    // single gain.
    if (midSide)
        gainSmoother.settle (midGain, sideGain);
    else
        gainSmoother.settle (gain, gain);
}
} // namespace vantel
