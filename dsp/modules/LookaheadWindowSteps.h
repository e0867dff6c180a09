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
#include <type_traits>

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
// The moving averages and release filters of windows side by side, lane by lane (see
// LookaheadWindowPair.h): a stereo window fills two lanes, a one-lane window one.
inline bool inStep (const StereoMovingAverage& a, const StereoMovingAverage& b) noexcept
{
    return a.length > 0 && a.length == b.length && a.position == b.position && a.pushCount == b.pushCount;
}
inline bool inStep (const MovingAveragePair::Window& a, const MovingAveragePair::Window& b) noexcept
{
    return ! a.ring.empty() && a.ring.size() == b.ring.size() && a.position == b.position && a.count == b.count;
}

inline void toLane (const StereoMovingAverage& a, int lane, lookahead_pair::MeanLanes& m) noexcept
{
    for (int l = 0; l < 2; ++l)
    {
        m.recent[lane + l] = l == 0 ? a.recentSum.left : a.recentSum.right;
        m.base[lane + l] = l == 0 ? a.baseSum.left : a.baseSum.right;
        m.inverse[lane + l] = a.inverseLength;
        m.entries[lane + l] = a.entries + l;
    }
    m.position = a.position;
    m.pushes = a.pushCount;
    m.length = a.length;
}
inline void fromLane (const lookahead_pair::MeanLanes& m, int lane, StereoMovingAverage& a) noexcept
{
    a.recentSum = { m.recent[lane], m.recent[lane + 1] };
    a.baseSum = { m.base[lane], m.base[lane + 1] };
    a.position = m.position;
    a.pushCount = m.pushes;
}
inline void toLane (MovingAveragePair::Window& a, int lane, lookahead_pair::MeanLanes& m) noexcept
{
    m.recent[lane] = a.freshSum;
    m.base[lane] = a.baseSum;
    m.inverse[lane] = a.inverseLength;
    m.entries[lane] = a.ring.data();
    m.position = a.position;
    m.pushes = static_cast<uint32_t> (a.count);
    m.length = static_cast<uint32_t> (a.ring.size());
}
inline void fromLane (const lookahead_pair::MeanLanes& m, int lane, MovingAveragePair::Window& a) noexcept
{
    a.freshSum = m.recent[lane];
    a.baseSum = m.base[lane];
    a.position = m.position;
    a.count = static_cast<int32_t> (m.pushes);
}

template <typename Biquad>
void toLanes (const Biquad& f, int lane, lookahead_pair::ReleaseLanes& r) noexcept
{
    constexpr int L = std::is_same_v<Biquad, StereoBiquad> ? 2 : 1;
    double* states[4] = { r.x1, r.x2, r.y1, r.y2 };
    const ReleaseStage<L> stage = releaseStage (f);
    const LaneFrame<L> frames[4] = { stage.x1, stage.x2, stage.y1, stage.y2 };
    for (int k = 0; k < 4; ++k)
        frames[k].store (states[k] + lane);
    const double coefficients[5] = { f.b0, f.b1, f.b2, f.c1, f.c2 };
    double* coefficientLanes[5] = { r.b0, r.b1, r.b2, r.c1, r.c2 };
    for (int k = 0; k < 5; ++k)
        std::fill_n (coefficientLanes[k] + lane, L, coefficients[k]);
}
template <typename Biquad>
void fromLanes (const lookahead_pair::ReleaseLanes& r, int lane, Biquad& f) noexcept
{
    constexpr int L = std::is_same_v<Biquad, StereoBiquad> ? 2 : 1;
    ReleaseStage<L> stage = releaseStage (f);
    stage.x1 = LaneFrame<L>::load (r.x1 + lane);
    stage.x2 = LaneFrame<L>::load (r.x2 + lane);
    stage.y1 = LaneFrame<L>::load (r.y1 + lane);
    stage.y2 = LaneFrame<L>::load (r.y2 + lane);
    keep (stage, f);
}

inline StereoMovingAverage& meanOf (StereoMovingAverage (&s)[2], int k) noexcept { return s[k]; }
inline MovingAveragePair::Window& meanOf (MovingAveragePair& s, int k) noexcept { return k == 0 ? s.a : s.b; }

/** processGains on the windows w[0 .. count - 1] (two stereo ones, or two to four one-lane ones),
    their moving averages and release filters side by side in the AVX2 form, when those are in
    step and the blocks equally long; false (nothing done) otherwise. */
template <typename Window, typename Block>
bool processSideBySide (Window* w, Block* signal, Block* gains, int count) noexcept
{
    constexpr int L = Window::lanes;
    for (int b = 0; b < count; ++b)
        for (int k = 0; k < 2; ++k)
            if (gains[b].count != gains[0].count || ! inStep (meanOf (w[b].smoother, k), meanOf (w[0].smoother, k)))
                return false;
    for (int b = 0; b < count; ++b)
        holdInPlace (w[b], gains[b]);
    // Lanes beyond the windows repeat the last one.
    lookahead_pair::LaneStates s;
    double* laneGains[4];
    for (int lane = 0; lane < 4; lane += L)
    {
        const int b = std::min (lane / L, count - 1);
        for (int k = 0; k < 2; ++k)
            toLane (meanOf (w[b].smoother, k), lane, s.mean[k]);
        toLanes (w[b].releaseFilter, lane, s.release);
        for (int l = 0; l < L; ++l)
            laneGains[lane + l] = gains[b].data + l;
    }
    if constexpr (L == 2)
        lookahead_pair::avx2::smoothAndReleaseStereo (s, laneGains, gains[0].count);
    else
        lookahead_pair::avx2::smoothAndReleaseMono (s, laneGains, gains[0].count);
    for (int b = 0; b < count; ++b)
    {
        for (int k = 0; k < 2; ++k)
            fromLane (s.mean[k], L * b, meanOf (w[b].smoother, k));
        fromLanes (s.release, L * b, w[b].releaseFilter);
        w[b].signalDelay.exchangeBlock (signal[b].data, signal[b].count);
    }
    return true;
}
#endif

template <typename Window, typename Block>
void processGainsSideBySide (Window* w, Block* signal, Block* gains, int count) noexcept
{
    int b = 0;
#if defined(VANTEL_HAVE_AVX2_KERNELS)
    if (simd::active() == simd::Level::avx2)
    {
        // Four lanes: two stereo windows, or up to four one-lane ones (the lanes beyond them
        // repeat the last).
        constexpr int most = 4 / Window::lanes;
        while (count - b >= 2)
        {
            const int taken = std::min (count - b, most);
            if (! processSideBySide (w + b, signal + b, gains + b, taken))
                for (int k = b; k < b + taken; ++k)
                    processGains (w[k], signal[k], gains[k]);
            b += taken;
        }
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
