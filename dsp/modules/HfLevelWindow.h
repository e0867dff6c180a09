#pragma once

#include "dsp/core/DelayRing.h"
#include "dsp/core/SampleBlock.h"
#include "dsp/modules/HfLevelLane.h"
#include "dsp/modules/SoftKneeCurve.h"

#include <cstdint>

namespace vantel
{
/** The HF limiter's two-lane lookahead detector: for each lane the knee-curve gain of the held,
    smoothed level of its input relative to a divisor, with the input delayed by the window length so that the gain
    curve reaches its value when the frame that caused it comes out of the delay. */
struct HfLevelWindow
{
    SoftKneeCurve levelCurve;      ///< the HF limiter's knee: ceiling 1, knee from -6 dB
    HfLevelLanes<2> lanes;         ///< level detectors of lane 0 and lane 1
    StereoDelayRing signalDelay;   ///< delays the input by `length` frames
    uint32_t length = 0;           ///< u, frames; the HF limiter's latency

    /** Sets the knee curve; the rings stay empty until prepare. */
    HfLevelWindow();

    /** Sizes the window for a chain rate (allocates when lengths change). */
    void prepare (double chainRate);

    /** Clears the levels and the signal delay. */
    void reset() noexcept;

    /** Detector over one block: output[i] (per lane) becomes the knee-curve gain of the held,
        smoothed level of input[i] / t (t0 for lane 0, t1 for lane 1); then the input frames are
        delayed in place by `length`. The caller sets the output's count. Returns the largest held,
        smoothed level over the block and its lanes, squared (relative to the divisors). */
    double processLevels (SampleBlock& input, SampleBlock& output, double t0, double t1) noexcept;
};
} // namespace vantel
