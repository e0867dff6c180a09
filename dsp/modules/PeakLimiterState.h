#pragma once
#include "dsp/core/BiquadFilter.h"
#include "dsp/core/FirstOrderSection.h"
#include "dsp/core/SampleBlock.h"
#include "dsp/core/StereoPair.h"
#include "dsp/core/ThirdOrderSection.h"
#include "dsp/modules/LookaheadWindow.h"
#include "dsp/modules/ReleaseSmoother.h"

#include <cstdint>

namespace vantel
{
/** The stereo peak limiter, slot 1 of the module chain.

    It holds each lane of a block below `threshold` with a short lookahead and a release that
    adapts to the signal (three parallel release paths), in one of two structures:
    - multiband: three bands (below 162 Hz, 162 Hz to 6410 Hz, above 6410 Hz), each with its
      own gain; with `brickwall` the three gains are solved together, frame by frame, so that
      the summed band magnitudes meet the limit while each band takes a share of the reduction
      in proportion to its share of the smoothed band envelopes;
    - wideband: one gain per lane.
    The lanes are left and right, or mid and side when the chain encodes mid/side.

    Entry points for the module chain (all on the audio thread, blocks of 1 to 32 frames at the
    chain rate):
    - process(): the whole module core: picks the structure in Eco, and otherwise crossfades
      between the two structures over 0.3 s when `multiband` changes.
    - processMultiband() / processWideband(): one structure alone.
    - applyLookahead(): rebuilds the four windows for a new lookahead multiplier (takes no
      memory once prepare has run at the current rate and quality).
    - latency(): the module latency in frames at the chain rate.
    Rate setup and reset: prepare() and reset(). Parameter handler: setThreshold(),
    setMultiband(), setFocus(), setRelease(), and the plain fields `linked` and `brickwall`. */
struct PeakLimiterState
{
    static constexpr int lanes = 2;

    /** Coefficients of a one-pole low-pass: y = b0 x + b1 x1 + c1 y1. */
    struct OnePole
    {
        double b0 = 1.0, b1 = 0.0, c1 = 0.0;
    };

    double sampleRate = 44100.0;  // the chain rate
    double lookahead = 1.0;       // the multiplier the windows are built for: 1, 2 or 3
    bool lowLatency = false;      // quality "Low Latency"
    bool eco = false;             // quality "Eco": one-pole envelopes, hard minimum, no structure crossfade
    bool linked = false;          // left/right with linked lanes (mid/side "Off")
    bool brickwall = true;
    bool multiband = true;
    int32_t bandSwitchLength = 1600;   // frames of the crossfade between the structures
    int32_t bandSwitchPosition = 0;    // 0: wideband only .. bandSwitchLength: multiband only
    bool widebandTarget = true;        // not multiband: the end the crossfade moves to
    double focus = 1.0;                // linear gain of the focus setting
    double inverseFocus = 1.0;
    StereoPair threshold { 1.0, 1.0 }; // linear limit per lane
    LookaheadWindow windows[4];        // low, mid, high band, wideband
    StereoFirstOrderSection lowBand;   // low-pass 162 Hz
    StereoBiquad midBand;              // high-pass 162 Hz x low-pass 6410 Hz, scaled so the bands sum to 1
    StereoFirstOrderSection highBand;  // high-pass 6410 Hz
    StereoThirdOrderSection envelopeSmoother[3];  // Bessel low-passes of the band envelopes (not Eco)
    StereoFirstOrderSection envelopeOnePole[3];   // one-pole low-passes of the band envelopes (Eco)
    double releaseMs = 0.0;            // the release setting; 0 until one is set
    bool releaseActive = false;        // the release setting is above its minimum
    ReleaseSmoother bandRelease[3];    // low, mid, high band (multiband)
    ReleaseSmoother widebandRelease[3];  // slow, medium, fast (wideband)
    StereoThirdOrderSection widebandPostSmoother;  // Bessel low-pass 1000 Hz of the wideband gains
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

    /** Stores the lookahead multiplier and prepares the four windows for it. */
    void applyLookahead (double newLookahead);

    /** Prepares one window for a rate and a lookahead multiplier (LookaheadWindow::prepare). */
    static void updateLookaheadWindow (LookaheadWindow& window, bool lowLatency, double rate, double lookaheadMultiplier);

    /** The module latency in frames at the chain rate: window length plus latency matching. */
    int32_t latency() const noexcept { return static_cast<int32_t> (windows[0].latency()); }

    /** The module core: with `eco` the structure `multiband` selects; otherwise both structures
        as the crossfade needs them, mixed by bandSwitchPosition, which steps once per frame
        towards `widebandTarget`. Processes `block` in place and writes the applied per-lane
        linear gains (count = the block's) to `gains`. */
    void process (SampleBlock& block, SampleBlock& gains) noexcept;

    /** The three-band structure: processes `block` in place and writes the mean band gain per
        lane to the first block.count frames of `gains` (the caller sets its count). */
    void processMultiband (SampleBlock& block, SampleBlock& gains) noexcept;

    /** The wideband structure: processes `block` in place, writes the applied per-lane gains to
        `gains` and sets its count. */
    void processWideband (SampleBlock& block, SampleBlock& gains) noexcept;

    /** Merges a release path r into the gains g, lane by lane: with `eco` the minimum, otherwise
        a soft minimum whose blend widens from nothing (no reduction) to 3 dB as the reduction
        deepens. Never raises g. */
    static void combineGains (bool eco, const SampleBlock& r, SampleBlock& g) noexcept;

    // Parameter handler.
    /** Threshold in dB; with mid/side on, the side lane's threshold is offset by the width
        threshold. The limit lies 1.006 (about 0.052 dB) below the set value. */
    void setThreshold (double thresholdDb, double widthThresholdDb, bool midSide) noexcept;
    /** Selects the structure the crossfade moves to (and, in Eco, the one that runs). */
    void setMultiband (bool on) noexcept;
    /** Focus in dB: above 0 the low and high bands carry more of the reduction. */
    void setFocus (double focusDb) noexcept;
    /** Release time in ms (1 .. 2000): designs the release low-passes of the six release paths
        for the prepared rate, and again at every later prepare; at the minimum of 1 ms the
        release paths are left out. */
    void setRelease (double releaseMs) noexcept;
};
} // namespace vantel
