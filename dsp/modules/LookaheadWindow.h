#pragma once
#include "dsp/core/LaneTypes.h"
#include "dsp/modules/HeldMinimumRing.h"
#include "dsp/modules/MovingAveragePair.h"
#include "dsp/modules/SoftKneeCurve.h"
#include "dsp/modules/StereoMovingAverage.h"
#include "dsp/modules/WindowRing.h"

#include <cstdint>

namespace vantel
{
/** Lengths of a lookahead window, in frames at the chain rate. */
struct LookaheadLengths
{
    uint32_t window;  // u: the signal delay and the smoothing span
    uint32_t hold;    // h: the span over which the lowest gain is held
    uint32_t pad;     // P: the latency-matching delay, so that u + P is the same for every lookahead

    /** The lengths for a chain rate and a lookahead multiplier (1, 2 or 3; larger values count
        as 3). With `lowLatency` the window is the 1x one whatever the multiplier, and there is
        no latency-matching delay. */
    static LookaheadLengths forSetting (bool lowLatency, double rate, double lookahead) noexcept;

    /** The largest of each length over the three lookahead multipliers. */
    static LookaheadLengths largest (bool lowLatency, double rate) noexcept;
};

/** The parts of the lookahead window by lane count, beside the shared ones: its two moving
    averages (two stereo averages, or one pair for one lane). */
template <int L>
struct LookaheadWindowLaneTypes;

template <>
struct LookaheadWindowLaneTypes<2> : LaneTypes<2>
{
    using Smoother = StereoMovingAverage[2];
};

template <>
struct LookaheadWindowLaneTypes<1> : LaneTypes<1>
{
    using Smoother = MovingAveragePair;
};

/** The lookahead window of the peak limiter, written once over its lane count: two lanes
    (LookaheadWindow, the stereo limiter) or one (ChannelLookaheadWindow, the per-channel road).

    The limiter computes a gain for each incoming frame; the window turns that sequence into a
    gain curve that reaches its lowest value exactly when the frame that demanded it leaves the
    window's signal delay: the gain is held at the minimum over the hold span, smoothed by a
    triangular kernel of u + 1 taps (two moving averages in series), and its recovery softened by
    a release-only Bessel low-pass. A latency-matching delay (padSignal, padGain) makes the total
    delay u + P independent of the lookahead setting.

    Storage is reserved for the largest lookahead whenever the window is prepared, so that a
    later change of the lookahead at the same rate (made while audio runs) takes no memory. */
template <int L>
struct LookaheadWindowLanes
{
    using Types = LookaheadWindowLaneTypes<L>;
    using Block = typename Types::Block;
    static constexpr int lanes = L;

    SoftKneeCurve curve;          // the peak limiter's knee (ceiling 1, knee from -1.5 dB)
    HeldMinimumRing<L> holdRing;  // the last h gains, with their block minima
    WindowRing<L> signalDelay;    // delays the signal by `length` frames; filled with 0
    WindowRing<L> gainDelay;      // delays unsmoothed gains by `length` frames (delayOnly); filled with 1
    uint32_t length = 0;          // u
    typename Types::Smoother smoother;     // floor(u/2) + 1 and floor(u/2) + 1 + (u mod 2); filled with 1
    typename Types::Biquad releaseFilter;  // second-order Bessel low-pass acting only on a rising gain
    WindowRing<L> padSignal;      // latency-matching delay of the signal; filled with 0
    WindowRing<L> padGain;        // latency-matching delay of the gains; filled with 1

    /** Empty rings, the knee curve set. */
    LookaheadWindowLanes();

    /** Configures the window for a chain rate and a lookahead multiplier (1.0, 2.0 or 3.0):
        ring lengths (newest contents kept), moving-average lengths (re-initialised to unity only
        when a length changes), release-filter coefficients and the latency-matching delay.
        Storage is first reserved for the largest lookahead at this rate, so reconfiguring for
        another lookahead at the same rate and quality takes no memory. An unchanged rate and
        lookahead leaves every state as it was. */
    void prepare (bool lowLatency, double rate, double lookahead);

    /** Turns the n gains (one per lane and frame) in place into the window's gain curve and
        delays the n frames of `signal` in place by `length`. */
    void processGains (Block& signal, Block& gains) noexcept;

    /** processGains on each of `count` windows with its own blocks: the results of the calls one
        window after the other, bit for bit. Where the processor has AVX2, windows in step (as the
        peak limiter's bands are) go side by side, four lanes at a time: two stereo windows, or
        up to four one-lane ones. */
    static void processGainsSideBySide (LookaheadWindowLanes* windows, Block* signal, Block* gains, int count) noexcept;

    /** Delays both blocks in place through the latency-matching delays. */
    void padDelay (Block& signal, Block& gains) noexcept;

    /** Delays the gains through gainDelay and the signal through signalDelay (no hold, smoothing
        or release filter), then padDelay. */
    void delayOnly (Block& signal, Block& gains) noexcept;

    /** Silence with unity gain: hold ring and minima 1, signal delays 0, gain delays and moving
        averages 1, release filter at its steady state for unity, positions 0. */
    void reset() noexcept;

    /** Total delay of the signal: length + the latency-matching delay, in frames. */
    uint32_t latency() const noexcept { return length + padSignal.length; }
};

using LookaheadWindow = LookaheadWindowLanes<2>;
using ChannelLookaheadWindow = LookaheadWindowLanes<1>;
} // namespace vantel
