#include "dsp/modules/ChannelPeakLimiterState.h"

#include "dsp/modules/PeakLimiterSteps.h"

#include <cmath>

namespace vantel
{
namespace steps = peak_limiter_steps;

namespace
{
// The detector's release steps once per sample of the block, not once per block.
void measureChannelLevel (ChannelPeakLimiterState& s, MonoSampleBlock& detector) noexcept
{
    s.levelDetector.process (detector.data, detector.count);
}
} // namespace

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

void ChannelPeakLimiterState::applyLookahead (double newLookahead)
{
    lookahead = newLookahead;
    for (auto& w : windows)
        updateLookaheadWindow (w, lowLatency, sampleRate, lookahead);
}

void ChannelPeakLimiterState::updateLookaheadWindow (ChannelLookaheadWindow& window, bool lowLatencyQuality, double rate,
                                                     double lookaheadMultiplier)
{
    window.prepare (lowLatencyQuality, rate, lookaheadMultiplier);
}

void ChannelPeakLimiterState::process (MonoSampleBlock& block, MonoSampleBlock& gains) noexcept
{
    steps::processCrossfaded (*this, block, gains);
}

void ChannelPeakLimiterState::processMultiband (MonoSampleBlock& block, MonoSampleBlock& gains) noexcept
{
    steps::processMultiband (*this, block, gains, measureChannelLevel);
}

void ChannelPeakLimiterState::processWideband (MonoSampleBlock& block, MonoSampleBlock& gains) noexcept
{
    steps::processWideband (*this, block, gains, measureChannelLevel);
}

void ChannelPeakLimiterState::combineGains (bool ecoQuality, const MonoSampleBlock& r, MonoSampleBlock& g) noexcept
{
    steps::combineGains<1> (ecoQuality, r, g);
}

void ChannelPeakLimiterState::setThreshold (double thresholdDb) noexcept
{
    threshold = std::exp (thresholdDb * dbToGainFactor) / steps::thresholdMargin;
}

void ChannelPeakLimiterState::setMultiband (bool on) noexcept { steps::setMultiband (*this, on); }

void ChannelPeakLimiterState::setFocus (double focusDb) noexcept { steps::setFocus (*this, focusDb); }

void ChannelPeakLimiterState::setRelease (double releaseMs) noexcept
{
    steps::setRelease (*this, releaseMs);
}
} // namespace vantel
