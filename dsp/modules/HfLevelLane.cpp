#include "dsp/modules/HfLevelLane.h"

#include "dsp/modules/LevelMath.h"

#include <cmath>

namespace vantel
{
namespace
{
/** Window time base of the detector, seconds. */
constexpr double windowSeconds = 0.0001344;
/** Hold span in window lengths; one unit in the last place above 4.6875. */
constexpr double holdFactor = 4.687500000000001;
/** Where the HF limiter's knee starts, dB below its ceiling. */
constexpr double hfKneeDb = -6.0;
} // namespace

SoftKneeCurve hfLevelCurve() noexcept
{
    SoftKneeCurve curve;
    curve.set (1.0, dbToGain (hfKneeDb));
    return curve;
}

HfWindowLengths HfWindowLengths::forRate (double chainRate) noexcept
{
    HfWindowLengths l;
    l.length = (uint32_t) std::ceil (windowSeconds * chainRate);
    l.holdLength = (uint32_t) std::ceil (windowSeconds * holdFactor * chainRate);
    l.firstMean = l.length / 2 + 1;
    l.secondMean = l.firstMean + l.length % 2;
    return l;
}

void HfLevelLane::setLengths (const HfWindowLengths& lengths)
{
    peakRing.resize (lengths.holdLength);
    levelSmoother[0].setLength (lengths.firstMean);
    levelSmoother[1].setLength (lengths.secondMean);
}

void HfLevelLane::reset() noexcept
{
    peakRing.ring.reset();
    peakRing.resize (peakRing.ring.length);  // same length: only the block maxima are rebuilt
    levelSmoother[0].reset();
    levelSmoother[1].reset();
}

double HfLevelLane::level (double x, double divisor) noexcept
{
    // A band split at or above half the rate passes nothing and measures a compensation of 0, so
    // the divisor is 0 over a band that is exactly silent: that band has no level. Dividing would
    // give 0/0 and carry a NaN through the gain into the output.
    const double scaled = divisor != 0.0 ? x / divisor : 0.0;
    peakRing.push (scaled * scaled);
    const double held = peakRing.maximum();
    return levelSmoother[1].push (levelSmoother[0].push (held));
}
} // namespace vantel
