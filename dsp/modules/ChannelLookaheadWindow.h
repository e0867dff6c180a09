#pragma once
#include "dsp/core/BiquadFilter.h"
#include "dsp/core/SampleBlock.h"
#include "dsp/modules/HeldMinimumRing.h"
#include "dsp/modules/MovingAveragePair.h"
#include "dsp/modules/SoftKneeCurve.h"
#include "dsp/modules/WindowRing.h"

#include <cstdint>

namespace vantel
{
/** One-lane twin of LookaheadWindow, for the per-channel road: the same hold, triangular
    smoothing, release-only Bessel filter, signal delay and latency matching on one lane, with a
    MovingAveragePair in place of the two stereo moving averages. Storage is reserved for the
    largest lookahead whenever the window is prepared. */
struct ChannelLookaheadWindow
{
    static constexpr int lanes = 1;

    SoftKneeCurve curve;       // the peak limiter's knee (ceiling 1, knee from -1.5 dB)
    HeldMinimumRing<1> holdRing;  // the last h gains, with their block minima
    WindowRing<1> signalDelay;  // delays the signal by `length` samples; filled with 0
    WindowRing<1> gainDelay;    // delays unsmoothed gains by `length` samples (delayOnly); filled with 1
    uint32_t length = 0;        // u
    MovingAveragePair smoother;       // stages of floor(u/2) + 1 and floor(u/2) + 1 + (u mod 2); filled with 1
    BiquadFilter releaseFilter;       // second-order Bessel low-pass acting only on a rising gain
    WindowRing<1> padSignal;  // latency-matching delay of the signal; filled with 0
    WindowRing<1> padGain;    // latency-matching delay of the gains; filled with 1

    /** Empty rings, the knee curve set. */
    ChannelLookaheadWindow();

    /** As LookaheadWindow::prepare, on one lane. */
    void prepare (bool lowLatency, double rate, double lookahead);

    /** As LookaheadWindow::processGains, on one lane. */
    void processGains (MonoSampleBlock& signal, MonoSampleBlock& gains) noexcept;

    /** As LookaheadWindow::padDelay, on one lane. */
    void padDelay (MonoSampleBlock& signal, MonoSampleBlock& gains) noexcept;

    /** As LookaheadWindow::delayOnly, on one lane. */
    void delayOnly (MonoSampleBlock& signal, MonoSampleBlock& gains) noexcept;

    /** As LookaheadWindow::reset, on one lane. */
    void reset() noexcept;

    /** Total delay of the signal: length + the latency-matching delay, in samples. */
    uint32_t latency() const noexcept { return length + padSignal.length; }
};
} // namespace vantel
