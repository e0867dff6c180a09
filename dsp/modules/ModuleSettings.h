#pragma once
#include "dsp/core/DelayRing.h"
#include "dsp/modules/GainReductionMeter.h"
#include "dsp/modules/GainSmoother.h"

#include <cstdint>

namespace vantel
{
/** The frame the module chain puts around one dynamics module: switching on and off with a
    crossfade, input gain, mid/side coding, a dry signal delayed to match the module and mixed
    back in, and two gain-reduction meters. One record per slot (0 compressor, 1 peak limiter,
    2 HF limiter, 3 clipper); the stereo chain and the per-channel chain keep separate switching
    state and delays. All gains are linear factors. */
struct ModuleSettings
{
    /** Module switched on (its enabled and visible parameters both on). */
    bool enabled = false;
    /** Input gain; 1.0 for the HF limiter. */
    double gain = 1.0;
    /** Mid/side mode: lane 0 carries (L + R) / 2, lane 1 (L - R) / 2. */
    bool midSide = false;
    /** Mid lane gain, equal to `gain`. */
    double midGain = 1.0;
    /** Side lane gain: `gain` times the width gain; 1.0 for the HF limiter. */
    double sideGain = 1.0;
    /** Glide of the per-frame input gains (not used in Eco quality). */
    GainSmoother gainSmoother;

    /** Switching crossfade length, frames at the chain rate (36 ms). */
    uint32_t fadeLength = 1600;
    /** 0 fully off .. `fadeLength` fully on. */
    uint32_t fadeCounter = 0;
    /** Not `enabled`, as of the end of the last processed block. */
    bool fadedOut = true;
    /** The dry signal (after gain and mid/side coding) delayed by `latency` while the module
        runs, to line up with the module's output in the dry mix. */
    StereoDelayRing dryDelay;
    /** The unprocessed input delayed by `latency`, fed on every block whatever the switching
        state: the output of the bypassed module and the other side of the switching crossfade.
        Kept apart from `dryDelay` so that neither signal leaks into the other after a switch,
        and so that the crossfade meets the module's output in time. */
    StereoDelayRing bypassDelay;

    /** The same switching state for the per-channel chain. */
    uint32_t channelFadeLength = 1600;
    uint32_t channelFadeCounter = 0;
    bool channelFadedOut = true;
    DelayRing channelDryDelay;
    DelayRing channelBypassDelay;

    /** [0] left or mid lane, [1] right or side lane. */
    GainReductionMeter gainReductionMeters[2];

    /** The module's delay, frames at the chain rate, from the rate setup. */
    int32_t latency = 0;
    /** Factor of the processed signal in the dry mix. */
    double wetGain = 1.0;
    /** Factor of the delayed dry signal in the dry mix; exactly 0 skips the mix. */
    double dryGain = 0.0;

    /** Timing for a chain rate: meter smoothers, the dry and bypass delays (sized to `latency`,
        which must be set first), fade lengths with the counters at the end their switching
        flags point to, and the gain glide. States and settings are kept. */
    void prepare (double rate);

    /** Clears the signal state: meters at no reduction, delays zeroed, fades at their end
        (`enabled` fully on, otherwise fully off), the gain glide settled on its targets. */
    void reset() noexcept;

    /** True while the stereo chain only delays the block: off, faded out and told so. */
    bool bypassed() const noexcept { return ! enabled && fadedOut && fadeCounter == 0; }

    /** True while the per-channel chain only delays the block. */
    bool channelBypassed() const noexcept
    {
        return ! enabled && channelFadedOut && channelFadeCounter == 0;
    }

    /** True when the module's delays are in use. */
    bool hasLatency() const noexcept { return latency != 0; }
};
} // namespace vantel
