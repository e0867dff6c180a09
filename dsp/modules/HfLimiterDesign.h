#pragma once

#include "dsp/core/FilterDesign.h"
#include "dsp/core/VectorOps.h"
#include "dsp/modules/ChannelHfLimiterState.h"
#include "dsp/modules/HfLimiterState.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

// The HF limiter's steps, shared by the stereo and the per-channel limiter: the fixed filters
// and levels of the "Rel." detector, the rate set-up, the reset and the block step. Included
// only by the limiter's sources.
namespace vantel::hf
{
/** Corner of the high-passes that keep the bass out of both power measurements, Hz. */
inline constexpr double detectorHighPassHz = 200.0;
/** Corner of the smoother of the gate value, Hz. */
inline constexpr double gateSmootherHz = 100.0;
/** Corner of the power smoothers, Hz. */
inline constexpr double powerSmootherHz = 20.0;
/** Added to both smoothed powers so that their ratio stays finite in silence. */
inline constexpr double powerFloor = 1e-7;
/** Mean wideband power below which the gate closes (-40 dB). */
inline constexpr double gateCloseLevel = 0.0001;
/** Mean wideband power at which a closed gate opens again (1.5 dB higher). */
inline constexpr double gateOpenLevel = 0.000141254;

/** Damping 1/Q of the power smoothers (Q 0.25: two real poles, the slower one dominant). */
inline constexpr double powerSmootherInverseQ = 4.0;

/** The power smoothers' second-order low-pass, for rate fs. */
inline BiquadCoefficients powerSmoother (double fs) noexcept
{
    return designSecondOrderLowPass (powerSmootherHz, fs, powerSmootherInverseQ);
}

/** One step of the gate on the mean wideband power a: 0 while closed, 1 while open. A closed gate
    stays closed for the frame in which it opens again. */
inline double gateValue (bool& gateClosed, double a) noexcept
{
    if (a < gateCloseLevel || gateClosed)
    {
        gateClosed = true;
        if (a >= gateOpenLevel)
            gateClosed = false;
        return 0.0;
    }
    return 1.0;
}
inline void resizeEmpty (DelayRing& ring, uint32_t length) { ring.resize (length, 0.0); }
inline void resizeEmpty (StereoDelayRing& ring, uint32_t length) { ring.resize (length, 0.0, 0.0); }

/** Brings the high band's delay up to date after "Abs.", which leaves the band to the window's
    signal delay alone: the high delay moves on by the frames it missed, and its newest slots take
    the newest frames of the signal delay, which carried the same band. Both delays have the
    window's length. */
template <typename State>
void settleHighDelay (State& s) noexcept
{
    constexpr int lanes = std::is_same_v<decltype (s.highDelay), StereoDelayRing> ? 2 : 1;
    const uint32_t missed = s.highDelayMissed;
    s.highDelayMissed = 0;
    auto& high = s.highDelay;
    const auto& signal = s.window.signalDelay;
    const uint32_t u = high.length;
    if (missed == 0 || u == 0)
        return;
    const uint32_t end = (high.position + missed) % u;
    for (uint32_t j = 1; j <= std::min (missed, u); ++j)
    {
        const uint32_t to = (end + u - j) % u;
        const uint32_t from = (signal.position + u - j) % u;
        std::copy (signal.data + lanes * from, signal.data + lanes * (from + 1), high.data + lanes * to);
    }
    high.position = end;
}

/** Counts n frames of the high band that "Abs." leaves to the window's signal delay. Only the
    count modulo the length and whether it reached the length matter. */
template <typename State>
void missHighDelay (State& s, int32_t n) noexcept
{
    const uint32_t u = s.highDelay.length;
    if (u == 0)
        return;
    s.highDelayMissed += static_cast<uint32_t> (n);
    if (s.highDelayMissed >= 2 * u)
        s.highDelayMissed = u + s.highDelayMissed % u;
}

/** Sizes the window and both band delays and designs the fixed detector filters of a stereo or
    one-lane HF limiter for a chain rate. */
template <typename State>
void prepare (State& s, double chainRate)
{
    // The resizes keep each delay's newest frames, so the high delay catches up before them.
    settleHighDelay (s);
    s.window.prepare (chainRate);
    resizeEmpty (s.lowDelay, s.window.length);
    resizeEmpty (s.highDelay, s.window.length);
    setCoefficients (s.widebandPowerSmoother, powerSmoother (chainRate));
    setCoefficients (s.bandPowerSmoother, powerSmoother (chainRate));
    setCoefficients (s.gateSmoother, designFirstOrderLowPass (gateSmootherHz, chainRate));
    setCoefficients (s.widebandHighPass, designFirstOrderHighPass (detectorHighPassHz, chainRate));
    setCoefficients (s.bandHighPass, designFirstOrderHighPass (detectorHighPassHz, chainRate));
}

/** Clears the signal state of a stereo or one-lane HF limiter, except the gate's smoother. */
template <typename State>
void clearSignalState (State& s) noexcept
{
    s.gateClosed = false;
    s.widebandPowerSmoother.reset();
    s.bandPowerSmoother.reset();
    s.bandSplit.reset();
    s.widebandHighPass.reset();
    s.bandHighPass.reset();
    s.lowDelay.reset();
    s.highDelay.reset();
    s.highDelayMissed = 0;
    s.window.reset();
}

/** The open gate's smoother in steady state: it has seen 1.0 for ever. */
template <typename Section>
double settledOpen (const Section& gateSmoother) noexcept
{
    return (gateSmoother.b0 + gateSmoother.b1) / (1.0 - gateSmoother.c1);
}

/** Puts the gate's smoother of every lane in the open gate's steady state. */
inline void settleOpen (FirstOrderSection& gateSmoother) noexcept
{
    gateSmoother.x1 = 1.0;
    gateSmoother.y1 = settledOpen (gateSmoother);
}

inline void settleOpen (StereoFirstOrderSection& gateSmoother) noexcept
{
    const double open = settledOpen (gateSmoother);
    gateSmoother.x1 = { 1.0, 1.0 };
    gateSmoother.y1 = { open, open };
}

/** Sets a per-lane setting of either width to one value. */
inline void setEveryLane (double (&perLane)[2], double value) noexcept { perLane[0] = perLane[1] = value; }
inline void setEveryLane (double& single, double value) noexcept { single = value; }

// ----------------------------------------------------------------------------------------------
// The block step, written once over the record: only the level window's read-out and the
// "Rel." ratio (linked lanes and a gate on their mean power in stereo) differ by width.

inline void filterInPlace (StereoFirstOrderSection& s, SampleBlock& b) noexcept { s.processInPlace (b); }
inline void filterInPlace (FirstOrderSection& s, MonoSampleBlock& b) noexcept { s.processInPlace (b.data, b.count); }
inline void filterInPlace (StereoBiquad& s, SampleBlock& b) noexcept { s.processInPlace (b); }
inline void filterInPlace (BiquadFilter& s, MonoSampleBlock& b) noexcept { s.processInPlace (b.data, b.count); }

/** The window's gains for the held levels of `input` against the lanes' limits; returns the
    largest held level, squared, relative to its lane's limit. */
inline double windowGains (HfLevelWindow& w, SampleBlock& input, SampleBlock& gains, double limit0, double limit1) noexcept
{
    return w.processLevels (input, gains, limit0, limit1);
}

inline double windowGains (ChannelHfLevelWindow& w, MonoSampleBlock& input, MonoSampleBlock& gains, double limit, double) noexcept
{
    return w.processLevels (input, gains, limit);
}

inline double lane (const double (&perLane)[2], int i) noexcept { return perLane[i]; }
inline double lane (double single, int) noexcept { return single; }

/** "Rel.": per frame the high band's share of the wideband power, gated while the wideband is
    too quiet; linked lanes share their mean. */
template <typename State>
void gatedRatios (State& s, const SampleBlock& widePower, const SampleBlock& bandPower, SampleBlock& ratio) noexcept
{
    // Both lanes' quotients and roots at once.
    using Pair = HfLaneValues<2>;
    for (int32_t i = 0; i < ratio.count; ++i)
    {
        double pw[2], r[2];
        Pair::store (pw, Pair::load (widePower.data + 2 * i) + Pair::all (powerFloor));
        const auto pb = Pair::load (bandPower.data + 2 * i) + Pair::all (powerFloor);
        Pair::store (r, Pair::rootOfPositive (pb / Pair::load (pw)));
        const double meanPower = 0.5 * (pw[0] + pw[1]);
        const double gate = gateValue (s.gateClosed, meanPower);
        const StereoPair g = s.gateSmoother.process (gate, gate);
        r[0] *= g.left;
        r[1] *= g.right;
        if (s.linked)
            r[0] = r[1] = (r[0] + r[1]) * 0.5;
        ratio.data[2 * i] = r[0];
        ratio.data[2 * i + 1] = r[1];
    }
}

template <typename State>
void gatedRatios (State& s, const MonoSampleBlock& widePower, const MonoSampleBlock& bandPower, MonoSampleBlock& ratio) noexcept
{
    for (int32_t i = 0; i < ratio.count; ++i)
    {
        const double pw = widePower.data[i] + powerFloor;
        const double pb = bandPower.data[i] + powerFloor;
        const double r = std::sqrt (std::max (pb / pw, 0.0));
        ratio.data[i] = r * s.gateSmoother.process (gateValue (s.gateClosed, pw));
    }
}

/** One block of a stereo or one-lane HF limiter in place, the gains applied to the high band in
    `gains` (1.0 in solo). */
template <typename State, typename Block>
void process (State& s, Block& block, Block& gains) noexcept
{
    constexpr int lanes = std::is_same_v<Block, SampleBlock> ? 2 : 1;
    const int32_t n = block.count;
    const auto values = static_cast<std::size_t> (lanes * n);
    gains.count = n;

    Block high = block;
    filterInPlace (s.bandSplit, high);
    Block low;
    low.count = n;
    vec::subtract (block.data, high.data, low.data, values);

    if (s.mode != State::modeAbsolute)
        settleHighDelay (s);

    if (s.mode == State::modeSolo)
    {
        // The low band is not heard, but its delay stays current for a switch back.
        s.lowDelay.delayBlock (low);
        s.highDelay.delayBlock (high);
        std::copy (high.data, high.data + values, block.data);
        std::fill (gains.data, gains.data + values, 1.0);
        s.detectorLevel.step (0.0);
        return;
    }

    if (s.mode == State::modeRelative)
    {
        Block widePower = block;
        filterInPlace (s.widebandHighPass, widePower);
        vec::multiply (widePower.data, widePower.data, widePower.data, values);
        filterInPlace (s.widebandPowerSmoother, widePower);

        Block bandPower = high;
        filterInPlace (s.bandHighPass, bandPower);
        vec::multiply (bandPower.data, bandPower.data, bandPower.data, values);
        filterInPlace (s.bandPowerSmoother, bandPower);

        Block ratio;
        ratio.count = n;
        gatedRatios (s, widePower, bandPower, ratio);
        const double held = windowGains (s.window, ratio, gains, lane (s.range, 0), lane (s.range, 1));
        s.detectorLevel.step (std::sqrt (held) * lane (s.range, 0));
        s.highDelay.delayBlock (high);
    }
    else
    {
        // The window delays the band itself; the band's own delay catches up at a switch.
        missHighDelay (s, n);
        const double held = windowGains (s.window, high, gains, lane (s.threshold, 0) * lane (s.compensation, 0),
                                         lane (s.threshold, 1) * lane (s.compensation, 1));
        // The band's level without the compensation: on the threshold's own scale.
        s.detectorLevel.step (std::sqrt (held) * lane (s.threshold, 0));
    }

    s.lowDelay.delayBlock (low);
    for (std::size_t k = 0; k < values; ++k)
        block.data[k] = low.data[k] + high.data[k] * gains.data[k];
}
} // namespace vantel::hf
