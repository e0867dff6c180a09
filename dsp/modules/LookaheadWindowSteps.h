#pragma once
// The steps shared by LookaheadWindow (two lanes) and ChannelLookaheadWindow (one lane), written
// once over the lane count. Included only by the two windows' sources.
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

inline void smooth (StereoMovingAverage (&s)[2], double* frame) noexcept
{
    const StereoPair m = s[1].push (s[0].push ({ frame[0], frame[1] }));
    frame[0] = m.left;
    frame[1] = m.right;
}
inline void smooth (MovingAveragePair& s, double* frame) noexcept { frame[0] = s.process (frame[0]); }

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

inline void release (StereoBiquad& f, double* frame) noexcept
{
    frame[0] = releaseLane (frame[0], f.b0, f.b1, f.b2, f.c1, f.c2, f.x1.left, f.x2.left, f.y1.left, f.y2.left);
    frame[1] = releaseLane (frame[1], f.b0, f.b1, f.b2, f.c1, f.c2, f.x1.right, f.x2.right, f.y1.right, f.y2.right);
}
inline void release (BiquadFilter& f, double* frame) noexcept
{
    frame[0] = releaseLane (frame[0], f.b0, f.b1, f.b2, f.c1, f.c2, f.x1, f.x2, f.y1, f.y2);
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
void configure (Window& w, bool lowLatency, double rate, double lookahead)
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
    for (int32_t i = 0; i < gains.count; ++i)
    {
        double* g = gains.data + L * i;
        w.holdRing.push (g, g);
        smooth (w.smoother, g);
    }
    for (int32_t i = 0; i < gains.count; ++i)
        release (w.releaseFilter, gains.data + L * i);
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
