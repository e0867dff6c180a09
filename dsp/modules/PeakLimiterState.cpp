#include "dsp/modules/PeakLimiterState.h"

#include "dsp/modules/PeakLimiterSteps.h"

#include <cmath>

namespace vantel
{
namespace steps = peak_limiter_steps;

namespace
{
// The stereo level step: the largest low-passed magnitude of each lane over the block, their
// mean in dB, rising at once and falling through the 0.3 s low-pass, one step per block.
void measureStereoLevel (PeakLimiterState& s, SampleBlock& detector) noexcept
{
    steps::filterBlock (s.levelFilter, detector);
    double m0 = detector.data[0], m1 = detector.data[1];
    for (int32_t i = 1; i < detector.count; ++i)
    {
        m0 = std::max (m0, detector.data[2 * i]);
        m1 = std::max (m1, detector.data[2 * i + 1]);
    }
    const double level = std::fabs ((m0 + m1) * 0.5);
    const double d = level < levelFloor ? levelFloorDb : std::log (level) * gainToDbFactor;
    if (d < s.levelDb)
    {
        const double smoothed = s.levelRelease.b0 * d + s.levelRelease.b1 * s.previousLevel + s.levelRelease.c1 * s.previousSmoothed;
        s.previousLevel = d;
        s.previousSmoothed = s.levelDb = smoothed;
    }
    else
    {
        s.previousLevel = s.previousSmoothed = s.levelDb = d;
    }
}
} // namespace

void PeakLimiterState::prepare (double rate, int32_t quality)
{
    steps::prepare (*this, rate, quality);
    setCoefficients (levelFilter, designFirstOrderLowPass (levelAttackHz, rate));
    setCoefficients (levelRelease, designFirstOrderLowPass (levelReleaseHz, rate));
}

void PeakLimiterState::reset() noexcept
{
    steps::resetCommon (*this);
    levelFilter.reset();
    steps::setUnityState (widebandPostSmoother);
    previousLevel = levelFloorDb;
    previousSmoothed = levelFloorDb * (levelRelease.b0 + levelRelease.b1) / (1.0 - levelRelease.c1);
    levelDb = levelFloorDb;
}

void PeakLimiterState::applyLookahead (double newLookahead)
{
    lookahead = newLookahead;
    for (auto& w : windows)
        updateLookaheadWindow (w, lowLatency, sampleRate, lookahead);
}

void PeakLimiterState::updateLookaheadWindow (LookaheadWindow& window, bool lowLatencyQuality, double rate, double lookaheadMultiplier)
{
    window.prepare (lowLatencyQuality, rate, lookaheadMultiplier);
}

void PeakLimiterState::process (SampleBlock& block, SampleBlock& gains) noexcept
{
    steps::processCrossfaded (*this, block, gains);
}

void PeakLimiterState::processMultiband (SampleBlock& block, SampleBlock& gains) noexcept
{
    steps::processMultiband (*this, block, gains, measureStereoLevel);
}

void PeakLimiterState::processWideband (SampleBlock& block, SampleBlock& gains) noexcept
{
    steps::processWideband (*this, block, gains, measureStereoLevel);
}

void PeakLimiterState::combineGains (bool ecoQuality, const SampleBlock& r, SampleBlock& g) noexcept
{
    steps::combineGains<2> (ecoQuality, r, g);
}

void PeakLimiterState::setThreshold (double thresholdDb, double widthThresholdDb, bool midSide) noexcept
{
    const double t = std::exp (thresholdDb * dbToGainFactor);
    const double t1 = midSide ? t * std::exp (widthThresholdDb * dbToGainFactor) : t;
    threshold = { t / steps::thresholdMargin, t1 / steps::thresholdMargin };
}

void PeakLimiterState::setMultiband (bool on) noexcept { steps::setMultiband (*this, on); }

void PeakLimiterState::setFocus (double focusDb) noexcept { steps::setFocus (*this, focusDb); }

void PeakLimiterState::setRelease (double releaseMs) noexcept
{
    steps::setRelease (*this, releaseMs);
}
} // namespace vantel
