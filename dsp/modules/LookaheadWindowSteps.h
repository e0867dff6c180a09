#pragma once
// The steps shared by LookaheadWindow (two lanes) and ChannelLookaheadWindow (one lane), written
// once over the lane count. Included only by the window's source.
#include "dsp/core/BiquadFilter.h"
#include "dsp/core/EngineConstants.h"
#include "dsp/core/LaneFrame.h"
#include "dsp/core/SimdLevel.h"
#include "dsp/modules/LookaheadWindow.h"
#include "dsp/modules/LookaheadWindowPair.h"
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

inline LaneFrame<2> frameOf (const StereoPair& p) noexcept
{
    const double v[2] = { p.left, p.right };
    return LaneFrame<2>::load (v);
}
inline StereoPair pairOf (LaneFrame<2> f) noexcept
{
    double v[2];
    f.store (v);
    return { v[0], v[1] };
}

/** One moving average of the smoother with its sums and position in locals across a block: a
    push adds the value to the fresh sum and takes the leaving one off the base sum; every length
    pushes the fresh sum becomes the base. A length of 0 passes the values through. */
template <int L>
struct MeanStage
{
    using Frame = LaneFrame<L>;

    Frame recent, base, inverse;
    double* entries;
    uint32_t position, pushes, length;

    Frame step (Frame x) noexcept
    {
        if (length == 0)
            return x;
        recent = recent + x;
        double* entry = entries + L * position;
        base = base - Frame::load (entry);
        x.store (entry);
        if (++position == length)
            position = 0;
        if (++pushes >= length)
        {
            pushes = 0;
            base = recent;
            recent = Frame::all (0.0);
        }
        return inverse * (base + recent);
    }
};

inline MeanStage<2> meanStage (StereoMovingAverage& a) noexcept
{
    return { frameOf (a.recentSum), frameOf (a.baseSum),
             LaneFrame<2>::all (a.inverseLength), a.entries, a.position, a.pushCount, a.length };
}
inline void keep (const MeanStage<2>& m, StereoMovingAverage& a) noexcept
{
    a.recentSum = pairOf (m.recent);
    a.baseSum = pairOf (m.base);
    a.position = m.position;
    a.pushCount = m.pushes;
}
inline MeanStage<1> meanStage (MovingAveragePair::Window& a) noexcept
{
    return { LaneFrame<1>::load (&a.freshSum), LaneFrame<1>::load (&a.baseSum), LaneFrame<1>::all (a.inverseLength),
             a.ring.data(), a.position, static_cast<uint32_t> (a.count), static_cast<uint32_t> (a.ring.size()) };
}
inline void keep (const MeanStage<1>& m, MovingAveragePair::Window& a) noexcept
{
    m.recent.store (&a.freshSum);
    m.base.store (&a.baseSum);
    a.position = m.position;
    a.count = static_cast<int32_t> (m.pushes);
}

/** The smoother's two moving averages in series. */
template <int L>
struct SmootherStages
{
    MeanStage<L> first, second;

    LaneFrame<L> step (LaneFrame<L> x) noexcept { return second.step (first.step (x)); }
};

inline SmootherStages<2> smootherStages (StereoMovingAverage (&s)[2]) noexcept { return { meanStage (s[0]), meanStage (s[1]) }; }
inline void keep (const SmootherStages<2>& m, StereoMovingAverage (&s)[2]) noexcept
{
    keep (m.first, s[0]);
    keep (m.second, s[1]);
}
inline SmootherStages<1> smootherStages (MovingAveragePair& s) noexcept { return { meanStage (s.a), meanStage (s.b) }; }
inline void keep (const SmootherStages<1>& m, MovingAveragePair& s) noexcept
{
    keep (m.first, s.a);
    keep (m.second, s.b);
}

/** The release-only filter with its histories in locals across a block: a falling gain passes at
    once, a rising one goes through the biquad. A falling gain also leaves the filter at rest on
    that gain. Were the histories to keep the slope of the fall instead, the low-damped section
    would carry that momentum on once the gain stops falling and dig the gain curve far below the
    lowest gain asked for (a 6 dB dip would become a 13 dB one at 44.1 kHz) before it recovers.
    The biquad's sum is taken on every frame and dropped where the gain falls, so that the lanes
    go side by side without branches. */
template <int L>
struct ReleaseStage
{
    using Frame = LaneFrame<L>;

    Frame x1, x2, y1, y2;
    Frame b0, b1, b2, c1, c2;

    Frame step (Frame g) noexcept
    {
        const Frame falling = Frame::less (g, y1);
        const Frame y = b0 * g + b1 * x1 + b2 * x2 + c1 * y1 + c2 * y2;
        const Frame out = Frame::choose (falling, g, y);
        x2 = Frame::choose (falling, g, x1);
        x1 = g;
        y2 = Frame::choose (falling, g, y1);
        y1 = out;
        return out;
    }
};

inline ReleaseStage<2> releaseStage (const StereoBiquad& f) noexcept
{
    using Frame = LaneFrame<2>;
    return { frameOf (f.x1),     frameOf (f.x2),     frameOf (f.y1),     frameOf (f.y2),     Frame::all (f.b0),
             Frame::all (f.b1), Frame::all (f.b2), Frame::all (f.c1), Frame::all (f.c2) };
}
inline void keep (const ReleaseStage<2>& r, StereoBiquad& f) noexcept
{
    f.x1 = pairOf (r.x1);
    f.x2 = pairOf (r.x2);
    f.y1 = pairOf (r.y1);
    f.y2 = pairOf (r.y2);
}
inline ReleaseStage<1> releaseStage (const BiquadFilter& f) noexcept
{
    using Frame = LaneFrame<1>;
    return { Frame::load (&f.x1), Frame::load (&f.x2), Frame::load (&f.y1), Frame::load (&f.y2), Frame::all (f.b0),
             Frame::all (f.b1),   Frame::all (f.b2),   Frame::all (f.c1),   Frame::all (f.c2) };
}
inline void keep (const ReleaseStage<1>& r, BiquadFilter& f) noexcept
{
    r.x1.store (&f.x1);
    r.x2.store (&f.x2);
    r.y1.store (&f.y1);
    r.y2.store (&f.y2);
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

/** The held minima of a block of gains, in place. */
template <typename Window, typename Block>
void holdInPlace (Window& w, Block& gains) noexcept
{
    constexpr int L = Window::lanes;
    double* g = gains.data;
    w.holdRing.pushBlock (g, gains.count, [g] (int32_t i, LaneFrame<L> held) { held.store (g + L * i); });
}

template <typename Window, typename Block>
void processGains (Window& w, Block& signal, Block& gains) noexcept
{
    constexpr int L = Window::lanes;
    // The held minima first, in place, then the two moving averages and the release filter in
    // turn on each frame, every stage's state in registers across the block: the averages'
    // recurrences overlap the release filter's instead of waiting on each in its own pass, and
    // the hold's picks, which carry nothing from one frame to the next but the group's, keep
    // their own registers.
    holdInPlace (w, gains);
    SmootherStages<L> smoother = smootherStages (w.smoother);
    ReleaseStage<L> release = releaseStage (w.releaseFilter);
    double* g = gains.data;
    for (int32_t i = 0; i < gains.count; ++i)
        release.step (smoother.step (LaneFrame<L>::load (g + L * i))).store (g + L * i);
    keep (smoother, w.smoother);
    keep (release, w.releaseFilter);
    w.signalDelay.exchangeBlock (signal.data, signal.count);
}

#if defined(VANTEL_HAVE_AVX2_KERNELS)
inline bool inStep (const StereoMovingAverage& a, const StereoMovingAverage& b) noexcept
{
    return a.length > 0 && a.length == b.length && a.position == b.position && a.pushCount == b.pushCount;
}

inline void toLanes (const StereoMovingAverage& a, const StereoMovingAverage& b, lookahead_pair::MeanLanes& m) noexcept
{
    const StereoMovingAverage* both[2] = { &a, &b };
    for (int h = 0; h < 2; ++h)
    {
        m.recent[2 * h] = both[h]->recentSum.left;
        m.recent[2 * h + 1] = both[h]->recentSum.right;
        m.base[2 * h] = both[h]->baseSum.left;
        m.base[2 * h + 1] = both[h]->baseSum.right;
        m.inverse[2 * h] = m.inverse[2 * h + 1] = both[h]->inverseLength;
        m.entries[h] = both[h]->entries;
    }
    m.position = a.position;
    m.pushes = a.pushCount;
    m.length = a.length;
}

inline void fromLanes (const lookahead_pair::MeanLanes& m, StereoMovingAverage& a, StereoMovingAverage& b) noexcept
{
    StereoMovingAverage* both[2] = { &a, &b };
    for (int h = 0; h < 2; ++h)
    {
        both[h]->recentSum = { m.recent[2 * h], m.recent[2 * h + 1] };
        both[h]->baseSum = { m.base[2 * h], m.base[2 * h + 1] };
        both[h]->position = m.position;
        both[h]->pushCount = m.pushes;
    }
}

inline void toLanes (const StereoBiquad& a, const StereoBiquad& b, lookahead_pair::ReleaseLanes& r) noexcept
{
    const StereoBiquad* both[2] = { &a, &b };
    for (int h = 0; h < 2; ++h)
    {
        const StereoBiquad& f = *both[h];
        const StereoPair states[4] = { f.x1, f.x2, f.y1, f.y2 };
        double* lanes[4] = { r.x1, r.x2, r.y1, r.y2 };
        for (int k = 0; k < 4; ++k)
        {
            lanes[k][2 * h] = states[k].left;
            lanes[k][2 * h + 1] = states[k].right;
        }
        const double coefficients[5] = { f.b0, f.b1, f.b2, f.c1, f.c2 };
        double* coefficientLanes[5] = { r.b0, r.b1, r.b2, r.c1, r.c2 };
        for (int k = 0; k < 5; ++k)
            coefficientLanes[k][2 * h] = coefficientLanes[k][2 * h + 1] = coefficients[k];
    }
}

inline void fromLanes (const lookahead_pair::ReleaseLanes& r, StereoBiquad& a, StereoBiquad& b) noexcept
{
    StereoBiquad* both[2] = { &a, &b };
    for (int h = 0; h < 2; ++h)
    {
        both[h]->x1 = { r.x1[2 * h], r.x1[2 * h + 1] };
        both[h]->x2 = { r.x2[2 * h], r.x2[2 * h + 1] };
        both[h]->y1 = { r.y1[2 * h], r.y1[2 * h + 1] };
        both[h]->y2 = { r.y2[2 * h], r.y2[2 * h + 1] };
    }
}

/** processGains on two stereo windows, their moving averages and release filters side by side
    in the AVX2 form, when their moving averages are in step and the blocks equally long; false
    (nothing done) otherwise. */
template <typename Window, typename Block>
bool processPair (Window& a, Window& b, Block& signalA, Block& gainsA, Block& signalB, Block& gainsB) noexcept
{
    if (gainsA.count != gainsB.count || ! inStep (a.smoother[0], b.smoother[0]) || ! inStep (a.smoother[1], b.smoother[1]))
        return false;
    holdInPlace (a, gainsA);
    holdInPlace (b, gainsB);
    lookahead_pair::PairStates s;
    toLanes (a.smoother[0], b.smoother[0], s.mean[0]);
    toLanes (a.smoother[1], b.smoother[1], s.mean[1]);
    toLanes (a.releaseFilter, b.releaseFilter, s.release);
    lookahead_pair::avx2::smoothAndRelease (s, gainsA.data, gainsB.data, gainsA.count);
    fromLanes (s.mean[0], a.smoother[0], b.smoother[0]);
    fromLanes (s.mean[1], a.smoother[1], b.smoother[1]);
    fromLanes (s.release, a.releaseFilter, b.releaseFilter);
    a.signalDelay.exchangeBlock (signalA.data, signalA.count);
    b.signalDelay.exchangeBlock (signalB.data, signalB.count);
    return true;
}
#endif

template <typename Window, typename Block>
void processGainsSideBySide (Window* w, Block* signal, Block* gains, int count) noexcept
{
    int b = 0;
#if defined(VANTEL_HAVE_AVX2_KERNELS)
    if constexpr (Window::lanes == 2)
        if (simd::active() == simd::Level::avx2)
            for (; b + 1 < count; b += 2)
                if (! processPair (w[b], w[b + 1], signal[b], gains[b], signal[b + 1], gains[b + 1]))
                {
                    processGains (w[b], signal[b], gains[b]);
                    processGains (w[b + 1], signal[b + 1], gains[b + 1]);
                }
#endif
    for (; b < count; ++b)
        processGains (w[b], signal[b], gains[b]);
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
