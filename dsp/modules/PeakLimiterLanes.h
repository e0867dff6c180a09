#pragma once
#include "dsp/core/LaneTypes.h"
#include "dsp/core/StereoPair.h"
#include "dsp/modules/ChannelReleaseSmoother.h"
#include "dsp/modules/LookaheadWindow.h"
#include "dsp/modules/ReleaseSmoother.h"

#include <cstdint>

namespace vantel
{
/** The parts of the peak limiter's record by lane count, beside the shared ones: its limit,
    lookahead window and release path. */
template <int L>
struct PeakLimiterLaneTypes;

template <>
struct PeakLimiterLaneTypes<2> : LaneTypes<2>
{
    using Limit = StereoPair;
    static constexpr Limit unitLimit { 1.0, 1.0 };
    using Window = LookaheadWindow;
    using Release = ReleaseSmoother;
};

template <>
struct PeakLimiterLaneTypes<1> : LaneTypes<1>
{
    using Limit = double;
    static constexpr Limit unitLimit = 1.0;
    using Window = ChannelLookaheadWindow;
    using Release = ChannelReleaseSmoother;
};

/** The peak limiter written once over its lane count: the settings, filters, windows and release
    paths both widths share, and every step that does not depend on how the limiter measures its
    level. `Limiter` (the stereo or the one-channel record, derived from this) supplies
    `measureLevel (detector)`, `prepare`, `reset` and `setThreshold`.

    The limiter holds each lane of a block below `threshold` with a short lookahead and a release
    that adapts to the signal (three parallel release paths), in one of two structures:
    - multiband: three bands (below 162 Hz, 162 Hz to 6410 Hz, above 6410 Hz), each with its
      own gain; with `brickwall` the three gains are solved together, frame by frame, so that
      the summed band magnitudes meet the limit while each band takes a share of the reduction
      in proportion to its share of the smoothed band envelopes;
    - wideband: one gain per lane.

    Entry points for the module chain (all on the audio thread, blocks of 1 to 32 frames at the
    chain rate):
    - process(): the whole module core: picks the structure in Eco, and otherwise crossfades
      between the two structures over 0.3 s when `multiband` changes.
    - processMultiband() / processWideband(): one structure alone.
    - applyLookahead(): rebuilds the four windows for a new lookahead multiplier (takes no
      memory once prepare has run at the current rate and quality).
    - latency(): the module latency in frames at the chain rate.
    Parameter handler: setMultiband(), setFocus(), setRelease(), the record's setThreshold(),
    and the plain field `brickwall`. */
template <typename Limiter, int L>
struct PeakLimiterLanes
{
    using Types = PeakLimiterLaneTypes<L>;
    using Block = typename Types::Block;
    static constexpr int lanes = L;

    double sampleRate = 44100.0;  // the chain rate
    double lookahead = 1.0;       // the multiplier the windows are built for: 1, 2 or 3
    bool lowLatency = false;      // quality "Low Latency"
    bool eco = false;             // quality "Eco": one-pole envelopes, hard minimum, no structure crossfade
    bool brickwall = true;
    bool multiband = true;
    int32_t bandSwitchLength = 1600;   // frames of the crossfade between the structures
    int32_t bandSwitchPosition = 0;    // 0: wideband only .. bandSwitchLength: multiband only
    bool widebandTarget = true;        // not multiband: the end the crossfade moves to
    double focus = 1.0;                // linear gain of the focus setting
    double inverseFocus = 1.0;
    typename Types::Limit threshold = Types::unitLimit;  // linear limit per lane
    typename Types::Window windows[4];           // low, mid, high band, wideband
    typename Types::FirstOrder lowBand;          // low-pass 162 Hz
    typename Types::Biquad midBand;              // high-pass 162 Hz x low-pass 6410 Hz, scaled so the bands sum to 1
    typename Types::FirstOrder highBand;         // high-pass 6410 Hz
    typename Types::ThirdOrder envelopeSmoother[3];  // Bessel low-passes of the band envelopes (not Eco)
    typename Types::FirstOrder envelopeOnePole[3];   // one-pole low-passes of the band envelopes (Eco)
    double releaseMs = 0.0;            // the release setting; 0 until one is set
    bool releaseActive = false;        // the release setting is above its minimum
    typename Types::Release bandRelease[3];      // low, mid, high band (multiband)
    typename Types::Release widebandRelease[3];  // slow, medium, fast (wideband)
    typename Types::ThirdOrder widebandPostSmoother;  // Bessel low-pass 1000 Hz of the wideband gains

    /** Stores the lookahead multiplier and prepares the four windows for it. */
    void applyLookahead (double newLookahead);

    /** Prepares one window for a rate and a lookahead multiplier (the window's own prepare). */
    static void updateLookaheadWindow (typename Types::Window& window, bool lowLatency, double rate,
                                       double lookaheadMultiplier);

    /** The module latency in frames at the chain rate: window length plus latency matching. */
    int32_t latency() const noexcept { return static_cast<int32_t> (windows[0].latency()); }

    /** The module core: with `eco` the structure `multiband` selects; otherwise both structures
        as the crossfade needs them, mixed by bandSwitchPosition, which steps once per frame
        towards `widebandTarget`. Processes `block` in place and writes the applied per-lane
        linear gains (count = the block's) to `gains`. */
    void process (Block& block, Block& gains) noexcept;

    /** The three-band structure: processes `block` in place and writes the mean band gain per
        lane to the first block.count frames of `gains` (the caller sets its count). */
    void processMultiband (Block& block, Block& gains) noexcept;

    /** The wideband structure: processes `block` in place, writes the applied per-lane gains to
        `gains` and sets its count. */
    void processWideband (Block& block, Block& gains) noexcept;

    /** Merges a release path r into the gains g, lane by lane: with `eco` the minimum, otherwise
        a soft minimum whose blend widens from nothing (no reduction) to 3 dB as the reduction
        deepens. Never raises g. */
    static void combineGains (bool eco, const Block& r, Block& g) noexcept;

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
