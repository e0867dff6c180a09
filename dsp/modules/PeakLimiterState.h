#pragma once
#include "dsp/core/FirstOrderSection.h"
#include "dsp/core/SampleBlock.h"
#include "dsp/modules/PeakLimiterLanes.h"

#include <cstdint>

namespace vantel
{
/** The stereo peak limiter, slot 1 of the module chain: PeakLimiterLanes on the two lanes of a
    block, left and right, or mid and side when the chain encodes mid/side. Linked lanes
    (`linked`, mid/side "Off") share their envelopes and release; the level for the data
    interface is measured once per block.

    Rate setup and reset: prepare() and reset(). Parameter handler: setThreshold() and the plain
    field `linked`, beside the shared setters. */
struct PeakLimiterState : PeakLimiterLanes<PeakLimiterState, 2>
{
    /** Coefficients of a one-pole low-pass: y = b0 x + b1 x1 + c1 y1. */
    struct OnePole
    {
        double b0 = 1.0, b1 = 0.0, c1 = 0.0;
    };

    bool linked = false;                  // left/right with linked lanes (mid/side "Off")
    StereoFirstOrderSection levelFilter;  // low-pass 1000/pi Hz of the level signal
    OnePole levelRelease;                 // low-pass 0.3 s for a falling level
    double previousLevel = -200.0;        // dB, state of levelRelease
    double previousSmoothed = -200.0;     // dB, state of levelRelease
    double levelDb = -200.0;  // smoothed block level of the detector signal, for the data interface

    /** The rate setup: stores the rate and the quality (0 Eco, 1 Precise, 2 Insane, 3 Low
        Latency), designs every fixed filter, prepares the four windows for `lookahead` (with
        storage for the largest lookahead) and puts the structure crossfade at the end that
        `widebandTarget` points to. The release low-passes stay as the release setting left them. */
    void prepare (double rate, int32_t quality);

    /** Clears every signal state (windows as LookaheadWindow::reset); coefficients and settings
        stay. The engine reset follows it with applyLookahead() for the requested lookahead. */
    void reset() noexcept;

    /** Threshold in dB; with mid/side on, the side lane's threshold is offset by the width
        threshold. The limit lies 1.006 (about 0.052 dB) below the set value. */
    void setThreshold (double thresholdDb, double widthThresholdDb, bool midSide) noexcept;

    /** The level step: the largest low-passed magnitude of each lane over the block, their mean
        in dB, rising at once and falling through the 0.3 s low-pass, one step per block. */
    void measureLevel (SampleBlock& detector) noexcept;
};
} // namespace vantel
