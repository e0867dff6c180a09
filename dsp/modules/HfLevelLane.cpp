#include "dsp/modules/HfLevelLane.h"

#include "dsp/core/SimdLevel.h"
#include "dsp/modules/LevelMath.h"

#include <algorithm>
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

void hfRootGains (const SoftKneeCurve& curve, double* values, int32_t count) noexcept
{
    int32_t k = 0;
#if defined(VANTEL_HAVE_AVX2_KERNELS)
    // Four at once: in the knee each gain is a chain of two divisions around a polynomial, and
    // four values share one chain.
    if (simd::active() == simd::Level::avx2)
        k = avx2::hfRootGains (curve, values, count);
#endif
    // The roots two values at a time, whichever lanes or frames they belong to.
    using Pair = HfLaneValues<2>;
    for (; k + 2 <= count; k += 2)
    {
        double level[2];
        Pair::store (level, Pair::rootOfPositive (Pair::load (values + k)));
        values[k] = curve.gain (level[0]);
        values[k + 1] = curve.gain (level[1]);
    }
    if (k < count)
        values[k] = curve.gain (HfLaneValues<1>::rootOfPositive (values[k]));
}

template <int L>
void HfLevelLanes<L>::setLengths (const HfWindowLengths& lengths)
{
    peakRing.resize (lengths.holdLength);
    levelSmoother[0].setLength (lengths.firstMean);
    levelSmoother[1].setLength (lengths.secondMean);
}

template <int L>
void HfLevelLanes<L>::reset() noexcept
{
    peakRing.clear();
    levelSmoother[0].reset();
    levelSmoother[1].reset();
}

template <int L>
double HfLevelLanes<L>::process (const double* input, const double (&divisors)[L], const SoftKneeCurve& curve, double* gains,
                                 int32_t n) noexcept
{
    using Lanes = HfLaneValues<L>;
    // A band split at or above half the rate passes nothing and measures a compensation of 0, so
    // the divisor is 0 over a band that is exactly silent: that band has no level. Dividing would
    // give 0/0 and carry a NaN through the gain into the output.
    const auto divisor = Lanes::load (divisors);
    // The stages side by side over the block, each one's running values in registers.
    auto held = peakRing.cursor();
    auto firstMean = levelSmoother[0].cursor();
    auto secondMean = levelSmoother[1].cursor();
    for (int32_t i = 0; i < n; ++i)
    {
        const auto scaled = Lanes::quotientOrZero (Lanes::load (input + L * i), divisor);
        const auto peak = peakRing.step (held, scaled * scaled);
        Lanes::store (gains + L * i, levelSmoother[1].step (secondMean, levelSmoother[0].step (firstMean, peak)));
    }
    peakRing.keep (held);
    levelSmoother[0].keep (firstMean);
    levelSmoother[1].keep (secondMean);
    // The detector's peak before the values become gains; the meter reads it, the signal never.
    double largest = 0.0;
    for (int32_t k = 0; k < L * n; ++k)
        largest = std::max (largest, gains[k]);
    hfRootGains (curve, gains, L * n);
    return largest;
}

template struct HfLevelLanes<1>;
template struct HfLevelLanes<2>;
} // namespace vantel
