#pragma once
// The steps shared by LookaheadWindow (two lanes) and ChannelLookaheadWindow (one lane), written
// once over the lane count. Included only by the window's source.
#include "dsp/core/BiquadFilter.h"
#include "dsp/core/EngineConstants.h"
#include "dsp/modules/LookaheadWindow.h"
#include "dsp/modules/MovingAveragePair.h"
#include "dsp/modules/StereoMovingAverage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vantel::lookahead_steps
{
/** Lane values of one constant, as the ring fills take them. */
template <int Lanes>
struct Fill
{
    double value[Lanes];

    explicit Fill (double v) noexcept { std::fill (value, value + Lanes, v); }
};

// Knee of the peak limiter: unity below -1.5 dB of the ceiling.
constexpr double limiterKneeStartDb = -1.5;
// The release filter's unit frequency is 1 / (this many seconds x the lookahead multiplier):
// about 181.9 Hz at 1x, 90.95 Hz at 2x, 60.63 Hz at 3x.
constexpr double releasePeriod = 0.0054975;
// The largest lookahead multiplier.
constexpr double largestLookahead = 3.0;

inline void setKneeCurve (SoftKneeCurve& curve) noexcept
{
    curve.set (1.0, std::exp (limiterKneeStartDb * dbToGainFactor));
}

// Two-stage triangular smoothing: two StereoMovingAverages (stereo) or one MovingAveragePair.
inline void reserveSmoother (StereoMovingAverage (&s)[2], uint32_t maxWindow)
{
    s[0].reserve (maxWindow / 2 + 1);
    s[1].reserve (maxWindow / 2 + 1 + maxWindow % 2);
}
inline void reserveSmoother (MovingAveragePair& s, uint32_t maxWindow)
{
    s.a.ring.reserve (maxWindow / 2 + 1);
    s.b.ring.reserve (maxWindow / 2 + 1 + maxWindow % 2);
}

inline void setSmootherLength (StereoMovingAverage (&s)[2], uint32_t u, double fill)
{
    s[0].setLength (u / 2 + 1, fill, fill);
    s[1].setLength (u / 2 + 1 + u % 2, fill, fill);
}
inline void setSmootherLength (MovingAveragePair& s, uint32_t u, double fill) { s.setLength (u, fill); }

inline void fillSmoother (StereoMovingAverage (&s)[2], double value) noexcept
{
    s[0].fillWith (value, value);
    s[1].fillWith (value, value);
}
inline void fillSmoother (MovingAveragePair& s, double value) noexcept
{
    for (MovingAveragePair::Window* w : { &s.a, &s.b })
    {
        std::fill (w->ring.begin(), w->ring.end(), value);
        w->position = 0;
        w->baseSum = static_cast<double> (w->ring.size()) * value;
        w->freshSum = 0.0;
        w->count = 0;
    }
}

// The two stages over a block: each stage on the whole block, then the next (their states are
// independent, so this gives what frame-by-frame steps give).
inline void smoothBlock (StereoMovingAverage (&s)[2], double* frames, int32_t n) noexcept
{
    s[0].processBlock (frames, n);
    s[1].processBlock (frames, n);
}
inline void smoothBlock (MovingAveragePair& s, double* frames, int32_t n) noexcept { s.processBlock (frames, n); }

// Release-only filter: a falling gain passes at once, a rising one goes through the biquad.
// A falling gain also leaves the filter at rest on that gain. Were the histories to keep the
// slope of the fall instead, the low-damped section would carry that momentum on once the gain
// stops falling and dig the gain curve far below the lowest gain asked for (a 6 dB dip would
// become a 13 dB one at 44.1 kHz) before it recovers.
inline double releaseLane (double g, double b0, double b1, double b2, double c1, double c2,
                           double& x1, double& x2, double& y1, double& y2) noexcept
{
    if (g < y1)
    {
        x1 = x2 = y1 = y2 = g;
        return g;
    }
    const double y = b0 * g + b1 * x1 + b2 * x2 + c1 * y1 + c2 * y2;
    x2 = x1;
    x1 = g;
    y2 = y1;
    y1 = y;
    return y;
}

// The release filter over a block with the histories in locals across it; the two lanes'
// recurrences are independent and run side by side.
inline void releaseBlock (StereoBiquad& f, double* frames, int32_t n) noexcept
{
    double lx1 = f.x1.left, lx2 = f.x2.left, ly1 = f.y1.left, ly2 = f.y2.left;
    double rx1 = f.x1.right, rx2 = f.x2.right, ry1 = f.y1.right, ry2 = f.y2.right;
    const double b0 = f.b0, b1 = f.b1, b2 = f.b2, c1 = f.c1, c2 = f.c2;
    for (int32_t i = 0; i < n; ++i)
    {
        double* frame = frames + 2 * i;
        frame[0] = releaseLane (frame[0], b0, b1, b2, c1, c2, lx1, lx2, ly1, ly2);
        frame[1] = releaseLane (frame[1], b0, b1, b2, c1, c2, rx1, rx2, ry1, ry2);
    }
    f.x1 = { lx1, rx1 };
    f.x2 = { lx2, rx2 };
    f.y1 = { ly1, ry1 };
    f.y2 = { ly2, ry2 };
}
inline void releaseBlock (BiquadFilter& f, double* frames, int32_t n) noexcept
{
    double h1 = f.x1, h2 = f.x2, o1 = f.y1, o2 = f.y2;
    const double b0 = f.b0, b1 = f.b1, b2 = f.b2, c1 = f.c1, c2 = f.c2;
    for (int32_t i = 0; i < n; ++i)
        frames[i] = releaseLane (frames[i], b0, b1, b2, c1, c2, h1, h2, o1, o2);
    f.x1 = h1;
    f.x2 = h2;
    f.y1 = o1;
    f.y2 = o2;
}

inline void setUnityState (StereoBiquad& f, double dcGain) noexcept
{
    f.x1 = f.x2 = { 1.0, 1.0 };
    f.y1 = f.y2 = { dcGain, dcGain };
}
inline void setUnityState (BiquadFilter& f, double dcGain) noexcept
{
    f.x1 = f.x2 = 1.0;
    f.y1 = f.y2 = dcGain;
}

/** Bilinear transform, with prewarping, of the Bessel prototype 3 / (s^2 + 3s + 3) with its
    unit frequency at 1 / (releasePeriod x k) Hz; at or above half the rate, a pass-through. */
template <typename Biquad>
void designReleaseFilter (Biquad& f, double k, double rate) noexcept
{
    const double hz = 1.0 / (releasePeriod * k);
    if (! (hz / rate < 0.5))
    {
        f.setPassThrough();
        return;
    }
    const double w = 2.0 * pi * hz / rate;
    const double c = std::cos (w);
    const double s = std::sin (w);
    const double d = 4.0 - 2.0 * c;
    const double e = 3.0 * s + d;
    f.b0 = 3.0 * (1.0 - c) / e;
    f.b1 = 2.0 * f.b0;
    f.b2 = f.b0;
    f.a0 = 1.0;
    f.c1 = (8.0 * c - 4.0) / e;
    f.c2 = (3.0 * s - d) / e;
}

template <typename Window>
void prepare (Window& w, bool lowLatency, double rate, double lookahead)
{
    constexpr int L = Window::lanes;
    const Fill<L> zero (0.0), unity (1.0);

    // Room for the largest lookahead first: a later change of the setting at this rate and
    // quality then only moves values within the storage.
    const LookaheadLengths most = LookaheadLengths::largest (lowLatency, rate);
    w.holdRing.reserve (most.hold);
    w.signalDelay.reserve (most.window);
    w.gainDelay.reserve (most.window);
    reserveSmoother (w.smoother, most.window);
    w.padSignal.reserve (most.pad);
    w.padGain.reserve (most.pad);

    const LookaheadLengths n = LookaheadLengths::forSetting (lowLatency, rate, lookahead);
    w.holdRing.resize (n.hold, unity.value);
    w.signalDelay.resize (n.window, zero.value);
    w.gainDelay.resize (n.window, unity.value);
    w.length = n.window;
    setSmootherLength (w.smoother, n.window, 1.0);
    designReleaseFilter (w.releaseFilter, std::min (lookahead, largestLookahead), rate);
    if (lowLatency)
    {
        w.padSignal.release();
        w.padGain.release();
    }
    else
    {
        w.padSignal.resize (n.pad, zero.value);
        w.padGain.resize (n.pad, unity.value);
    }
}

template <typename Window, typename Block>
void processGains (Window& w, Block& signal, Block& gains) noexcept
{
    constexpr int L = Window::lanes;
    // Stage by stage over the block: the hold, the two smoothing stages and the release filter
    // each keep their state apart, so running each over the whole block gives what running the
    // frames through all of them one by one gives, with each stage's state held in registers.
    for (int32_t i = 0; i < gains.count; ++i)
    {
        double* g = gains.data + L * i;
        w.holdRing.push (g, g);
    }
    smoothBlock (w.smoother, gains.data, gains.count);
    releaseBlock (w.releaseFilter, gains.data, gains.count);
    w.signalDelay.exchangeBlock (signal.data, signal.count);
}

template <typename Window, typename Block>
void padDelay (Window& w, Block& signal, Block& gains) noexcept
{
    w.padSignal.exchangeBlock (signal.data, signal.count);
    w.padGain.exchangeBlock (gains.data, gains.count);
}

template <typename Window, typename Block>
void delayOnly (Window& w, Block& signal, Block& gains) noexcept
{
    w.gainDelay.exchangeBlock (gains.data, gains.count);
    w.signalDelay.exchangeBlock (signal.data, signal.count);
    padDelay (w, signal, gains);
}

template <typename Window>
void reset (Window& w) noexcept
{
    constexpr int L = Window::lanes;
    const Fill<L> zero (0.0), unity (1.0);
    w.holdRing.fillWith (unity.value);
    w.signalDelay.fillWith (zero.value);
    w.gainDelay.fillWith (unity.value);
    fillSmoother (w.smoother, 1.0);
    const auto& f = w.releaseFilter;
    setUnityState (w.releaseFilter, (f.b0 + f.b1 + f.b2) / (1.0 - f.c1 - f.c2));
    w.padSignal.fillWith (zero.value);
    w.padGain.fillWith (unity.value);
}
} // namespace vantel::lookahead_steps
