#pragma once

#include "dsp/core/BlockMaxRing.h"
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

/** One lane of the HF limiter's level detector: the largest squared, scaled input over the hold
    span, smoothed by two cascaded moving averages. */
struct HfLevelLane
{
    BlockMaxRing peakRing;          ///< the last h squared levels, with their block maxima
    RunningMean levelSmoother[2];   ///< cascaded moving averages over the held level

    /** Sizes the ring and the averages; the newest ring contents and the average sums are kept. */
    void setLengths (const HfWindowLengths& lengths);

    /** Clears the ring and the averages. */
    void reset() noexcept;

    /** Feeds one sample x, scaled by 1/divisor, and returns the smoothed held square of the
        scaled level (not yet square-rooted). */
    double level (double x, double divisor) noexcept;
};
} // namespace vantel
