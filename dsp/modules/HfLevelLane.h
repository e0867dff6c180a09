#pragma once

#include "dsp/modules/HeldPeakRing.h"
#include "dsp/modules/RunningMean.h"
#include "dsp/modules/SoftKneeCurve.h"

#include <cstdint>

namespace vantel
{
/** Lengths of the HF limiter's detector window at one chain rate, in frames. The window is as
    short as the peak limiter's shortest (low-latency, 1x) window. */
struct HfWindowLengths
{
    uint32_t length = 0;       ///< u: lookahead and signal delay
    uint32_t holdLength = 0;   ///< h: span over which the largest level is held
    uint32_t firstMean = 0;    ///< floor(u/2) + 1
    uint32_t secondMean = 0;   ///< floor(u/2) + 1 + (u mod 2); with the first, a kernel of u + 1 taps

    /** The lengths for a chain rate in Hz. */
    static HfWindowLengths forRate (double chainRate) noexcept;
};

/** The HF limiter's knee: ceiling 1.0, the knee starting 6 dB below it. */
SoftKneeCurve hfLevelCurve() noexcept;

/** In place, each of `count` values becomes the curve's gain for its square root (the root of 0
    for a negative value): four at once where simd::active() is AVX2, else two roots at once. */
void hfRootGains (const SoftKneeCurve& curve, double* values, int32_t count) noexcept;

namespace avx2
{
/** hfRootGains on the leading multiple of four values; returns how many it did. Only where
    simd::active() is AVX2. */
int32_t hfRootGains (const SoftKneeCurve& curve, double* values, int32_t count) noexcept;
} // namespace avx2

/** The HF limiter's level detector on one or two lanes: per lane the largest squared, scaled
    input over the hold span, smoothed by two cascaded moving averages. Both lanes of a stereo
    detector go side by side, each with exactly the arithmetic of a lane on its own. */
template <int L>
struct HfLevelLanes
{
    HeldPeakRing<L> peakRing;         ///< the last h squared levels, with their block maxima
    RunningMean<L> levelSmoother[2];  ///< cascaded moving averages over the held level

    /** Sizes the ring and the averages; the newest ring contents and the average sums are kept. */
    void setLengths (const HfWindowLengths& lengths);

    /** Clears the ring and the averages. */
    void reset() noexcept;

    /** Feeds n frames of L interleaved inputs, each lane's scaled by 1/divisor (a divisor of 0
        gives a level of 0), and writes per frame and lane the curve's gain for the square root of
        the smoothed held square of the scaled level. Returns the largest of those smoothed held
        squares over the block and its lanes (0 for an empty block): the detector's peak. */
    double process (const double* input, const double (&divisors)[L], const SoftKneeCurve& curve, double* gains,
                    int32_t n) noexcept;
};
} // namespace vantel
