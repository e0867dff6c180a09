/*
 * Builds the one-lane peak limiter from the shared peak_limiter_steps code and adds its own level
 * detector, which prepare designs for the rate and reset returns to levelFloorDb.
 */
#include "dsp/modules/ChannelPeakLimiterState.h"

#include "dsp/modules/PeakLimiterSteps.h"

#include <cmath>

namespace vantel
{
namespace steps = peak_limiter_steps;

ChannelPeakLimiterState::ChannelPeakLimiterState() { levelDetector.reset (levelFloorDb); }

void ChannelPeakLimiterState::prepare (double rate, int32_t quality)
{
    steps::prepare (*this, rate, quality);
    levelDetector.setCoefficients (levelAttackHz, levelReleaseHz, rate);
}

void ChannelPeakLimiterState::reset() noexcept
{
    steps::resetCommon (*this);
    steps::setUnityStateMono (widebandPostSmoother);
    levelDetector.reset (levelFloorDb);
}

void ChannelPeakLimiterState::setThreshold (double thresholdDb) noexcept
{
    // Converts dB to linear through exp, then divides by thresholdMargin: 0 dB gives 1 /
    // thresholdMargin.
    threshold = std::exp (thresholdDb * dbToGainFactor) / steps::thresholdMargin;
}

void ChannelPeakLimiterState::measureLevel (MonoSampleBlock& detector) noexcept
{
    levelDetector.process (detector.data, detector.count);
}
} // namespace vantel
