#pragma once
#include "dsp/core/SampleBlock.h"
#include "dsp/modules/PeakLevelDetector.h"
#include "dsp/modules/PeakLimiterLanes.h"

#include <cstdint>

namespace vantel
{
/** The per-channel peak limiter: PeakLimiterLanes on one lane, for the per-channel chain. There
    is nothing to link, the width threshold does not apply, and the detector level comes from a
    PeakLevelDetector, whose release steps once per sample rather than once per block. */
struct ChannelPeakLimiterState : PeakLimiterLanes<ChannelPeakLimiterState, 1>
{
    PeakLevelDetector levelDetector;  // its levelDb is the per-channel road's limiter level

    ChannelPeakLimiterState();

    /** As PeakLimiterState::prepare; also designs the level detector. */
    void prepare (double rate, int32_t quality);

    /** As PeakLimiterState::reset; the detector restarts at -200 dB. */
    void reset() noexcept;

    /** Threshold in dB; the limit lies 1.006 below the set value. */
    void setThreshold (double thresholdDb) noexcept;

    /** The level step: the detector's release steps once per sample of the block. */
    void measureLevel (MonoSampleBlock& detector) noexcept;
};
} // namespace vantel
