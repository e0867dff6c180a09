#pragma once

#include "dsp/core/DelayRing.h"
#include "dsp/core/SampleBlock.h"
#include "dsp/modules/HfLevelLane.h"
#include "dsp/modules/SoftKneeCurve.h"

#include <cstdint>

namespace vantel
{
/** One-lane twin of HfLevelWindow for the per-channel road. */
struct ChannelHfLevelWindow
{
    SoftKneeCurve levelCurve;      ///< the HF limiter's knee: ceiling 1, knee from -6 dB
    HfLevelLanes<1> lane;          ///< level detector
    DelayRing signalDelay;         ///< delays the input by `length` samples
    uint32_t length = 0;           ///< u, samples; the HF limiter's latency

    /** Sets the knee curve; the rings stay empty until prepare. */
    ChannelHfLevelWindow();

    /** Sizes the window for a chain rate (allocates when lengths change). */
    void prepare (double chainRate);

    /** Clears the level and the signal delay. */
    void reset() noexcept;

    /** Detector over one block: output[i] becomes the knee-curve gain of the held, smoothed level
        of input[i] / t; then the input is delayed in place by `length`. The caller sets the
        output's count. Returns the largest held, smoothed level over the block, squared
        (relative to t). */
    double processLevels (MonoSampleBlock& input, MonoSampleBlock& output, double t) noexcept;
};
} // namespace vantel
