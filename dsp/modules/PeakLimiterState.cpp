/*
 * The stereo record's rate setup, reset, threshold and level step. prepare runs the shared setup
 * before designing the two level filters; measureLevel needs those coefficients and a block of at
 * least one frame.
 */
#include "dsp/modules/PeakLimiterState.h"

#include "dsp/modules/PeakLimiterSteps.h"

#include <algorithm>
#include <cmath>

namespace vantel
{
namespace steps = peak_limiter_steps;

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
    // The one-pole's rest state for a constant input at the floor, (b0 + b1) x / (1 - c1), so a
    // level falling after reset starts without a jump.
    previousSmoothed = levelFloorDb * (levelRelease.b0 + levelRelease.b1) / (1.0 - levelRelease.c1);
    levelDb = levelFloorDb;
}

void PeakLimiterState::setThreshold (double thresholdDb, double widthThresholdDb, bool midSide) noexcept
{
    // With 0 dB, t is 1 and the limit is 1 / 1.006; without mid/side both lanes share t.
    const double t = std::exp (thresholdDb * dbToGainFactor);
    const double t1 = midSide ? t * std::exp (widthThresholdDb * dbToGainFactor) : t;
    threshold = { t / steps::thresholdMargin, t1 / steps::thresholdMargin };
}

void PeakLimiterState::measureLevel (SampleBlock& detector) noexcept
{
    // The low-pass and each lane's running maximum in one pass, both lanes side by side.
    using namespace peak_limiter_frames;
    auto filter = inRegisters (levelFilter);
    // The first frame seeds the maxima, so the loop starts at frame 1.
    DoublePair highest = filter.step (loadPair (detector.data));
    storeFrame (detector.data, highest);
    for (int32_t i = 1; i < detector.count; ++i)
    {
        const DoublePair y = filter.step (loadPair (detector.data + 2 * i));
        storeFrame (detector.data + 2 * i, y);
        highest = higherOf (highest, y);
    }
    keepStates (levelFilter, filter);
    const double m0 = highest[0], m1 = highest[1];
    // The detector holds magnitudes, so the maxima are not negative.
    const double level = std::fabs ((m0 + m1) * 0.5);
    const double d = level < levelFloor ? levelFloorDb : std::log (level) * gainToDbFactor;
    if (d < levelDb)
    {
        const double smoothed = levelRelease.b0 * d + levelRelease.b1 * previousLevel + levelRelease.c1 * previousSmoothed;
        previousLevel = d;
        previousSmoothed = levelDb = smoothed;
    }
    else
    {
        // A rising or equal level is taken at once, and both filter states follow it, so the next
        // fall starts from this value.
        previousLevel = previousSmoothed = levelDb = d;
    }
}
} // namespace vantel
