#pragma once

#include "dsp/core/BiquadFilter.h"
#include "dsp/core/DelayRing.h"
#include "dsp/core/FirstOrderSection.h"
#include "dsp/core/SampleBlock.h"
#include "dsp/modules/ChannelHfLevelWindow.h"
#include "dsp/modules/FrequencyGrid.h"

#include <cstdint>

namespace vantel
{
/** One-channel twin of HfLimiterState for the per-channel road: the same modes and arithmetic
    on one lane, without linking and without the width settings.

    Chain entry points: `prepare`, `reset`, `process` (slot 2 of the per-channel chain),
    `latency`. The product's parameter handler calls `setFrequency` and writes `mode`,
    `threshold` and `range`. */
struct ChannelHfLimiterState
{
    ChannelHfLevelWindow window;         ///< detector window; its length is the latency
    DelayRing lowDelay;                  ///< low band, delayed by the window length
    DelayRing highDelay;                 ///< high band in "Rel." and solo (written in "Abs.")
    BiquadFilter widebandPowerSmoother;  ///< 20 Hz low-pass on the squared signal ("Rel.")
    BiquadFilter bandPowerSmoother;      ///< the same on the squared high band ("Rel.")
    FirstOrderSection gateSmoother;      ///< 100 Hz low-pass on the gate value ("Rel.")
    FirstOrderSection bandSplit;         ///< high-pass at the HF frequency: the high band
    FirstOrderSection widebandHighPass;  ///< 200 Hz high-pass on the signal ("Rel.")
    FirstOrderSection bandHighPass;      ///< 200 Hz high-pass on the high band ("Rel.")
    int32_t mode = 0;                    ///< as HfLimiterState::mode
    double threshold = 1.0;              ///< linear ("Abs.")
    double range = 1.0;                  ///< linear ("Rel.")
    double compensation = 1.0;           ///< pink-weighted RMS gain of `bandSplit`
    bool gateClosed = false;             ///< "Rel." gate state
    FrequencyGrid grid;                  ///< grid of the compensation
    double frequency = 0.0;              ///< the split frequency, Hz; 0 until one is set
    double sampleRate = 44100.0;         ///< the chain rate of the last prepare

    /** Builds the grid and the knee curve; rings stay empty until prepare. */
    ChannelHfLimiterState();

    /** As HfLimiterState::prepare. */
    void prepare (double chainRate);

    /** As HfLimiterState::setFrequency. */
    void setFrequency (double frequency) noexcept;

    /** As HfLimiterState::reset. */
    void reset() noexcept;

    /** Processes one block in place and writes the gain applied to the high band per sample into
        `gains` (1.0 in solo). Sets the gains' count to the block's. */
    void process (MonoSampleBlock& block, MonoSampleBlock& gains) noexcept;

    /** The module's delay in samples at the chain rate. */
    uint32_t latency() const noexcept { return window.length; }

private:
    void designSplit() noexcept;
};
} // namespace vantel
