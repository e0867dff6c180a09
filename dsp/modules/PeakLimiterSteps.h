#pragma once
// The peak limiter's steps, written once over the lane count: PeakLimiterState (two lanes) and
// ChannelPeakLimiterState (one lane) differ only in lane linking and in how they measure their
// level. Included only by the limiter's sources.
#include "dsp/core/DoublePair.h"
#include "dsp/core/EngineConstants.h"
#include "dsp/core/FilterDesign.h"
#include "dsp/core/SampleBlock.h"
#include "dsp/core/SimdLevel.h"
#include "dsp/core/StereoPair.h"
#include "dsp/modules/PeakLimiterBandSolve.h"
#include "dsp/modules/PeakLimiterFrames.h"
#include "dsp/modules/PeakLimiterWide.h"
#include "dsp/modules/ReleaseSmoother.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace vantel::peak_limiter_steps
{
// Bessel smoothers of the low, mid and high band envelopes (one-pole in Eco).
constexpr double envelopeHz[3] = { 50.0 / 3.0, 25.0, 50.0 };
// Pre-smoothers (-3 dB points) of the band release paths and of the wideband slow, medium and
// fast release paths.
constexpr double bandPreSmootherHz[3] = { 50.0, 250.0, 500.0 };
constexpr double widebandPreSmootherHz[3] = { 100.0 / 3.0, 200.0, 500.0 };
// The release low-passes lie at 1 / (divisor x release time).
constexpr double releaseTimeDivisor[3] = { 10.0, 2.5, 1.0 };
// Bessel smoother of the wideband gains when the windows do not hold them (brickwall off).
constexpr double postSmootherHz = 1000.0;
// Length of the crossfade between the structures, in seconds.
constexpr double bandSwitchSeconds = 0.3;
// The limit lies this factor (about 0.052 dB) below the set threshold.
constexpr double thresholdMargin = 1.006;
// Shortest release setting, in ms; at it the release paths are left out.
constexpr double minimumReleaseMs = 1.0;
// exp(-3 dB): the widest blend of the soft minimum, and the offset of the per-band thresholds
// when neither brickwall nor release is active.
constexpr double minus3dbGain = 0.7079457843841379;

// ----------------------------------------------------------------------------------------------
// ----------------------------------------------------------------------------------------------
// Lane-generic helpers.

inline double laneOf (const StereoPair& p, int lane) noexcept { return lane == 0 ? p.left : p.right; }
inline double laneOf (double v, int) noexcept { return v; }
inline double laneOf (DoublePair v, int lane) noexcept { return v[lane]; }

template <typename Section>
void filterBlock (Section& s, SampleBlock& b) noexcept { s.processInPlace (b); }
template <typename Section>
void filterBlock (Section& s, MonoSampleBlock& b) noexcept { s.processInPlace (b.data, b.count); }

/** A stereo section's lanes: input states 1, output states at the section's DC gain. */
template <typename ThirdOrder>
void setUnityState (ThirdOrder& s) noexcept
{
    const double dc = (s.b0 + s.b1 + s.b2 + s.b3) / (1.0 - s.c1 - s.c2 - s.c3);
    s.x1 = s.x2 = s.x3 = { 1.0, 1.0 };
    s.y1 = s.y2 = s.y3 = { dc, dc };
}
inline void setUnityStateMono (ThirdOrderSection& s) noexcept
{
    const double dc = (s.b0 + s.b1 + s.b2 + s.b3) / (1.0 - s.c1 - s.c2 - s.c3);
    s.x1 = s.x2 = s.x3 = 1.0;
    s.y1 = s.y2 = s.y3 = dc;
}

/** Merges a release path r into g, value by value (see PeakLimiterState::combineGains), on one
    value or on a pair: the hard minimum in Eco, otherwise the soft one, its branches picked
    without jumps. */
template <typename V>
V combineGain (bool eco, V r, V g) noexcept
{
    using namespace peak_limiter_frames;
    if (eco)
        return lowerOf (r, g);
    const V m = clampTo (lowerOf (r, g), minus3dbGain, 1.0);
    const V q = r / g;
    const V blend = g * ((q + m) * (q + m) / all<V> (4.0) - q) / (m - all<V> (1.0));
    return m >= q ? r : (q >= all<V> (2.0) - m ? g : blend);
}

template <int L, typename Block>
void combineGains (bool eco, const Block& r, Block& g) noexcept
{
    using namespace peak_limiter_frames;
    const DoublePair one = all<DoublePair> (1.0);
    const int32_t values = L * g.count;
    int32_t v = 0;
    for (; v + 1 < values; v += 2)
    {
        const DoublePair rv = loadPair (r.data + v), gv = loadPair (g.data + v);
        // A release gain at or below a gain of unity (most values outside the band solve) is
        // the soft minimum itself: q = r, and m = max (r, -3 dB) is not below it.
        if (! eco && allOf (both (gv == one, rv <= one)))
            storeFrame (g.data + v, rv);
        else
            storeFrame (g.data + v, combineGain (eco, rv, gv));
    }
    if (v < values)
        g.data[v] = combineGain (eco, r.data[v], g.data[v]);
}

/** The gains of a block in dB, unity (the curve's answer below its knee, most of the time)
    answered without a log: log (1) is exactly +0. The values that need a log are listed first,
    so that which they are costs no guessed jump. */
inline void gainsToDbSkippingUnity (const double* g, double* db, int32_t values) noexcept
{
    int32_t pending[2 * blockCapacityFrames];
    int32_t count = 0;
    for (int32_t v = 0; v < values; ++v)
    {
        db[v] = 0.0;
        pending[count] = v;
        count += g[v] != 1.0;
    }
    for (int32_t j = 0; j < count; ++j)
        db[pending[j]] = std::log (g[pending[j]]) * gainToDbFactor;
}

// The release recursion on V: one lane (double) or both lanes of a frame at once (DoublePair,
// whose additions, multiplications and select round each lane exactly as the plain form does).
inline double laneValue (const StereoPair& p, int lane, double) noexcept { return laneOf (p, lane); }
inline double laneValue (double v, int, double) noexcept { return v; }
inline void setLane (StereoPair& p, int lane, double v) noexcept { (lane == 0 ? p.left : p.right) = v; }
inline void setLane (double& p, int, double v) noexcept { p = v; }
inline double loadLanes (const double* p, double) noexcept { return *p; }
inline void storeLanes (double* p, double v) noexcept { *p = v; }
#if defined(__GNUC__)
inline DoublePair laneValue (const StereoPair& p, int, DoublePair) noexcept { return DoublePair { p.left, p.right }; }
inline void setLane (StereoPair& p, int, DoublePair v) noexcept { p = { v[0], v[1] }; }
inline DoublePair loadLanes (const double* p, DoublePair) noexcept { return loadPair (p); }
inline void storeLanes (double* p, DoublePair v) noexcept { std::memcpy (p, &v, sizeof (v)); }
#endif

/** The pre-smoothers and release low-passes of P release paths, all fed by `db`, side by side
    over n frames (stride values apart, starting at `lane`), writing path k's exp arguments to
    arg[k]. The paths' recursions are independent, so they overlap; all histories stay in
    registers. V holds the lane `lane` (double) or every lane of a frame (DoublePair, lane 0). */
template <typename V, int Stride, int P, typename Smoother>
void runReleaseRecursions (Smoother* paths, int lane, const double* db, double (*arg)[Stride * blockCapacityFrames],
                           int32_t n) noexcept
{
    struct Recursion
    {
        V x1, x2, x3, y1, y2, y3;  // pre-smoother
        V h, o;                    // release low-pass
    };
    const V zero {};
    Recursion r[P];
    ThirdOrderCoefficients pre[P];  // copied, so that the stores of `arg` cannot alias them
    double b0[P], b1[P], c1[P];
    for (int k = 0; k < P; ++k)
    {
        const auto& p = paths[k].preSmoother;
        r[k] = { laneValue (p.x1, lane, zero), laneValue (p.x2, lane, zero), laneValue (p.x3, lane, zero),
                 laneValue (p.y1, lane, zero), laneValue (p.y2, lane, zero), laneValue (p.y3, lane, zero),
                 laneValue (paths[k].x1, lane, zero), laneValue (paths[k].y1, lane, zero) };
        pre[k] = { p.b0, p.b1, p.b2, p.b3, p.c1, p.c2, p.c3 };
        b0[k] = paths[k].b0;
        b1[k] = paths[k].b1;
        c1[k] = paths[k].c1;
    }
    for (int32_t i = 0; i < n; ++i)
    {
        const V x = loadLanes (db + Stride * i + lane, zero);
#if defined(__GNUC__)
#pragma GCC unroll 4
#endif
        for (int k = 0; k < P; ++k)
        {
            auto& q = r[k];
            const V v = thirdOrderStep (pre[k], x, q.x1, q.x2, q.x3, q.y1, q.y2, q.y3);
            // More reduction is taken at once; only a recovering gain goes through the low-pass.
            const V y = v < q.o ? v : b0[k] * v + b1[k] * q.h + c1[k] * q.o;
            q.h = v;
            q.o = y;
            storeLanes (arg[k] + Stride * i + lane, y * dbToGainFactor);
        }
    }
    for (int k = 0; k < P; ++k)
    {
        auto& p = paths[k].preSmoother;
        setLane (p.x1, lane, r[k].x1);
        setLane (p.x2, lane, r[k].x2);
        setLane (p.x3, lane, r[k].x3);
        setLane (p.y1, lane, r[k].y1);
        setLane (p.y2, lane, r[k].y2);
        setLane (p.y3, lane, r[k].y3);
        setLane (paths[k].x1, lane, r[k].h);
        setLane (paths[k].y1, lane, r[k].o);
    }
}

/** Whether exp (a) < exp (b) is sure from the arguments alone: exp is within an ulp (a relative
    2^-52 for results in the normal range), so arguments more than 2^-40 apart, both well inside
    that range, give gains in the order of the arguments. NaN is never sure. */
inline bool expOrderIsSure (double a, double b) noexcept
{
    constexpr double margin = 0x1p-40;
    constexpr double normalRange = 700.0;
    return std::fabs (a - b) > margin && std::fabs (a) < normalRange && std::fabs (b) < normalRange;
}

/** The gains of one path from its exp arguments; with `linked` (two lanes) both lanes get the
    lower of the frame's two gains. */
template <int L, typename Block>
void releaseGainsFromArguments (const double* arg, bool linked, Block& gains) noexcept
{
    const int32_t n = gains.count;
    // A gain in dB that repeats (the limiter at rest, or holding) reuses the last gain instead
    // of another exp.
    double lastArg[L], lastGain[L];
    for (int lane = 0; lane < L; ++lane)
    {
        lastArg[lane] = 0.0;
        lastGain[lane] = 1.0;
    }
    const auto gainOf = [&] (int lane, double a) {
        if (a != lastArg[lane])
        {
            lastArg[lane] = a;
            lastGain[lane] = std::exp (a);
        }
        return lastGain[lane];
    };
    if constexpr (L == 2)
        if (linked)
        {
            // Linked lanes keep the lower gain: where the arguments tell which it is, the other
            // lane's exp is not needed.
            for (int32_t i = 0; i < n; ++i)
            {
                const double a = arg[2 * i], b = arg[2 * i + 1];
                const double g = a == b || expOrderIsSure (a, b) ? gainOf (0, b < a ? b : a)
                                                                 : std::min (gainOf (0, a), gainOf (1, b));
                gains.data[2 * i] = gains.data[2 * i + 1] = g;
            }
            return;
        }
    for (int32_t i = 0; i < n; ++i)
        for (int lane = 0; lane < L; ++lane)
            gains.data[L * i + lane] = gainOf (lane, arg[L * i + lane]);
}

/** runReleaseRecursions on every lane: the lanes of a frame side by side where they are two,
    and the three paths of two lanes in AVX2 where the processor has it. */
template <int L, int P, typename Smoother>
void runReleaseRecursionsOnLanes (Smoother* paths, const double* db, double (*arg)[L * blockCapacityFrames],
                                  int32_t n) noexcept
{
#if defined(VANTEL_HAVE_AVX2_KERNELS)
    if constexpr (L == 2 && P == 3)
        if (simd::active() == simd::Level::avx2)
            return release_paths::avx2::runThree (paths, db, arg, n);
#endif
#if defined(__GNUC__)
    if constexpr (L == 2)
        runReleaseRecursions<DoublePair, L, P> (paths, 0, db, arg, n);
    else
#endif
        for (int lane = 0; lane < L; ++lane)
            runReleaseRecursions<double, L, P> (paths, lane, db, arg, n);
}

/** P release paths fed by the same gains in dB (ReleaseSmoother::process for one or three, and
    the one-lane twins), path k's gains to gains[k] with the frame count of `gainDb`; with
    `linked` (two lanes) both lanes get the lower of the frame's two gains. */
template <int L, int P, typename Smoother, typename Block>
void runReleasePaths (Smoother* paths, const Block& gainDb, Block* gains, bool linked) noexcept
{
    const int32_t n = gainDb.count;
    double arg[P][L * blockCapacityFrames];
    runReleaseRecursionsOnLanes<L, P> (paths, gainDb.data, arg, n);
    for (int k = 0; k < P; ++k)
    {
        gains[k].count = n;
        releaseGainsFromArguments<L> (arg[k], linked, gains[k]);
    }
}

/** Three release paths' gains for the demand in dB `db`, the lanes linked as the limiter is. */
template <typename State, typename Path, typename Block>
void releaseGains (const State& s, Path (&paths)[3], const Block& db, Block (&release)[3]) noexcept
{
    if constexpr (State::lanes == 2)
        processReleasePaths (paths, db, release, s.linked);
    else
        processReleasePaths (paths, db, release);
}

// ----------------------------------------------------------------------------------------------
// Settings and rate setup shared by both limiters.

/** The release low-passes for the stored release time at the stored rate; nothing before a
    release time is set. */
template <typename State>
void designRelease (State& s) noexcept
{
    if (! (s.releaseMs > 0.0))
        return;
    const double seconds = s.releaseMs / 1000.0;
    for (int k = 0; k < 3; ++k)
    {
        const double hz = 1.0 / (releaseTimeDivisor[k] * seconds);
        setCoefficients (s.bandRelease[k], designFirstOrderLowPass (hz, s.sampleRate));
        setCoefficients (s.widebandRelease[k], designFirstOrderLowPass (hz, s.sampleRate));
    }
}

template <typename State>
void setRelease (State& s, double releaseMs) noexcept
{
    s.releaseMs = releaseMs;
    designRelease (s);
    s.releaseActive = releaseMs > minimumReleaseMs;
}

template <typename State>
void setFocus (State& s, double focusDb) noexcept
{
    s.focus = std::exp (focusDb * dbToGainFactor);
    s.inverseFocus = 1.0 / s.focus;
}

template <typename State>
void setMultiband (State& s, bool on) noexcept
{
    s.multiband = on;
    s.widebandTarget = ! on;
}

template <typename State>
void prepare (State& s, double rate, int32_t quality)
{
    s.sampleRate = rate;
    s.lowLatency = quality == qualityLowLatency;
    s.eco = quality == qualityEco;
    setCoefficients (s.lowBand, designFirstOrderLowPass (lowCrossoverHz, rate));
    setCoefficients (s.midBand, designFirstOrderBand (lowCrossoverHz, highCrossoverHz, midBandScale, rate));
    setCoefficients (s.highBand, designFirstOrderHighPass (highCrossoverHz, rate));
    for (int b = 0; b < 3; ++b)
    {
        if (s.eco)
            setCoefficients (s.envelopeOnePole[b], designFirstOrderLowPass (envelopeHz[b], rate));
        else
            setCoefficients (s.envelopeSmoother[b], designBesselLowPass (envelopeHz[b], rate));
        setCoefficients (s.bandRelease[b].preSmoother, designBesselLowPass (bandPreSmootherHz[b], rate));
        setCoefficients (s.widebandRelease[b].preSmoother, designBesselLowPass (widebandPreSmootherHz[b], rate));
    }
    setCoefficients (s.widebandPostSmoother, designBesselLowPass (postSmootherHz, rate));
    designRelease (s);
    s.applyLookahead (s.lookahead);
    s.bandSwitchLength = static_cast<int32_t> (std::floor (bandSwitchSeconds * rate + 0.5));
    s.bandSwitchPosition = s.widebandTarget ? 0 : s.bandSwitchLength;
}

template <typename State>
void resetCommon (State& s) noexcept
{
    for (auto& w : s.windows)
        w.reset();
    s.lowBand.reset();
    s.midBand.reset();
    s.highBand.reset();
    for (int b = 0; b < 3; ++b)
    {
        s.envelopeSmoother[b].reset();
        s.envelopeOnePole[b].reset();
        s.bandRelease[b].reset();
        s.widebandRelease[b].reset();
    }
    s.bandSwitchPosition = s.widebandTarget ? 0 : s.bandSwitchLength;
}

// ----------------------------------------------------------------------------------------------
// Processing. `state.measureLevel (detectorBlock)` is the limiter's own level step.

template <typename State, typename Block>
void processWideband (State& s, Block& block, Block& gains) noexcept
{
    constexpr int L = State::lanes;
    const int32_t n = block.count;
    auto& window = s.windows[3];

    Block g, magnitude;
    g.count = magnitude.count = n;
    for (int32_t i = 0; i < n; ++i)
        for (int lane = 0; lane < L; ++lane)
        {
            const double a = std::fabs (block.data[L * i + lane]);
            magnitude.data[L * i + lane] = a;
            g.data[L * i + lane] = window.curve.gain (a / laneOf (s.threshold, lane));
        }
    s.measureLevel (magnitude);

    if (s.releaseActive)
    {
        Block db, release[3];
        db.count = n;
        gainsToDbSkippingUnity (g.data, db.data, L * n);
        releaseGains (s, s.widebandRelease, db, release);
        for (const auto& r : release)
            combineGains<L> (s.eco, r, g);
        if (s.brickwall)
        {
            window.processGains (block, g);
            window.padDelay (block, g);
        }
        else
        {
            window.delayOnly (block, g);
        }
    }
    else
    {
        window.processGains (block, g);
        window.padDelay (block, g);
        if (! s.brickwall)
            filterBlock (s.widebandPostSmoother, g);
    }

    for (int32_t i = 0; i < L * n; ++i)
        block.data[i] *= g.data[i];
    gains = g;
}

/** The band split and what the block's frames need of it before the level step: the three band
    filters side by side with their states in registers, the band magnitudes, the envelopes (the
    mid band scaled by the inverse focus) and the detector: with `useDemand` the summed
    magnitudes and the demand the knee curve asks of them, otherwise the loudest envelope. */
template <typename State, typename Block>
void splitBands (State& s, const Block& block, bool useDemand, Block (&band)[3], Block (&magnitude)[3],
                 Block& detector, Block& demand) noexcept
{
    using namespace peak_limiter_frames;
    constexpr int L = State::lanes;
    using V = Frame<L>;
    const auto& curve = s.windows[0].curve;
    auto low = inRegisters (s.lowBand);
    auto mid = inRegisters (s.midBand);
    auto high = inRegisters (s.highBand);
    const V inverseFocus = all<V> (s.inverseFocus);
    const V threshold = frameOf (s.threshold);
    const V kneeStart = all<V> (curve.kneeStart);
    for (int32_t i = 0; i < block.count; ++i)
    {
        const int32_t v = L * i;
        const V x = loadFrame<L> (block.data + v);
        const V split[3] = { low.step (x), mid.step (x), high.step (x) };
        const V a[3] = { magnitudeOf (split[0]), magnitudeOf (split[1]), magnitudeOf (split[2]) };
        storeFrame (band[0].data + v, split[0]);
        storeFrame (band[1].data + v, split[1]);
        storeFrame (band[2].data + v, split[2]);
        storeFrame (magnitude[0].data + v, a[0]);
        storeFrame (magnitude[1].data + v, a[1]);
        storeFrame (magnitude[2].data + v, a[2]);
        if (useDemand)
        {
            const V sum = a[0] + a[1] + a[2];
            const V level = sum / threshold;
            storeFrame (detector.data + v, sum);
            // Below the knee on every lane (most frames) the curve answers unity.
            if (allOf (magnitudeOf (level) < kneeStart))
                storeFrame (demand.data + v, all<V> (1.0));
            else
                for (int lane = 0; lane < L; ++lane)
                    demand.data[v + lane] = curve.gain (laneOf (level, lane));
        }
        else
        {
            storeFrame (detector.data + v, higherOf (a[0], higherOf (a[1] * inverseFocus, a[2])));
        }
    }
    keepStates (s.lowBand, low);
    keepStates (s.midBand, mid);
    keepStates (s.highBand, high);
}

/** The three band envelopes (the band magnitudes, the mid band's scaled by the inverse focus)
    through their smoothers, side by side with the states in registers; linked lanes then share
    the mean of the two smoothed values (the smoothers run on each lane's own). */
template <int L, typename Section, typename Block>
void smoothEnvelopes (Section (&smoother)[3], double inverseFocus, bool linked, const Block (&magnitude)[3],
                      Block (&envelope)[3]) noexcept
{
#if defined(VANTEL_HAVE_AVX2_KERNELS)
    if constexpr (L == 2 && std::is_same_v<Section, StereoThirdOrderSection>)
        if (simd::active() == simd::Level::avx2)
            return avx2::smoothEnvelopes (smoother, inverseFocus, linked, magnitude, envelope);
#endif
    using namespace peak_limiter_frames;
    using V = Frame<L>;
    auto r0 = inRegisters (smoother[0]);
    auto r1 = inRegisters (smoother[1]);
    auto r2 = inRegisters (smoother[2]);
    const V scale = all<V> (inverseFocus);
    const auto put = [linked] (double* out, V y) {
        if constexpr (L == 2)
            if (linked)
                y = all<V> ((y[0] + y[1]) * 0.5);
        storeFrame (out, y);
    };
    for (int32_t i = 0; i < magnitude[0].count; ++i)
    {
        const int32_t v = L * i;
        put (envelope[0].data + v, r0.step (loadFrame<L> (magnitude[0].data + v)));
        put (envelope[1].data + v, r1.step (loadFrame<L> (magnitude[1].data + v) * scale));
        put (envelope[2].data + v, r2.step (loadFrame<L> (magnitude[2].data + v)));
    }
    keepStates (smoother[0], r0);
    keepStates (smoother[1], r1);
    keepStates (smoother[2], r2);
}

/** The three bands' lookahead windows: processGains (the bands' windows move in step, so they
    go side by side where the processor allows it), then padDelay. */
template <typename State, typename Block>
void processBandWindows (State& s, Block (&band)[3], Block (&bandGain)[3]) noexcept
{
    State::Types::Window::processGainsSideBySide (s.windows, band, bandGain, 3);
    for (int b = 0; b < 3; ++b)
        s.windows[b].padDelay (band[b], bandGain[b]);
}

template <typename State, typename Block>
void processMultiband (State& s, Block& block, Block& gains) noexcept
{
    constexpr int L = State::lanes;
    const int32_t n = block.count;
    const auto& curve = s.windows[0].curve;

    Block band[3], magnitude[3], envelope[3], detector, demand, bandGain[3];
    for (int b = 0; b < 3; ++b)
        band[b].count = magnitude[b].count = envelope[b].count = bandGain[b].count = n;
    detector.count = demand.count = n;
    splitBands (s, block, s.releaseActive || s.brickwall, band, magnitude, detector, demand);
    s.measureLevel (detector);

    if (s.brickwall)
    {
        bool linked = false;
        if constexpr (L == 2)
            linked = s.linked;
        if (s.eco)
            smoothEnvelopes<L> (s.envelopeOnePole, s.inverseFocus, linked, magnitude, envelope);
        else
            smoothEnvelopes<L> (s.envelopeSmoother, s.inverseFocus, linked, magnitude, envelope);
        solveBlock (magnitude, envelope, demand, bandGain);
    }

    if (s.releaseActive)
    {
        Block db, release[3];
        db.count = n;
        gainsToDbSkippingUnity (demand.data, db.data, L * n);
        releaseGains (s, s.bandRelease, db, release);
        if (s.brickwall)
        {
            for (int b = 0; b < 3; ++b)
                combineGains<L> (s.eco, release[b], bandGain[b]);
            processBandWindows (s, band, bandGain);
        }
        else
        {
            for (int b = 0; b < 3; ++b)
            {
                bandGain[b] = release[b];
                s.windows[b].delayOnly (band[b], bandGain[b]);
            }
        }
    }
    else
    {
        if (! s.brickwall)
        {
            // Each band limited on its own, 3 dB below the threshold.
            for (int32_t i = 0; i < n; ++i)
                for (int lane = 0; lane < L; ++lane)
                {
                    const int32_t v = L * i + lane;
                    const double bandThreshold = laneOf (s.threshold, lane) * minus3dbGain;
                    const double envelope[3] = { magnitude[0].data[v], magnitude[1].data[v] * s.inverseFocus,
                                                 magnitude[2].data[v] };
                    for (int b = 0; b < 3; ++b)
                        bandGain[b].data[v] = curve.gain (envelope[b] / bandThreshold);
                }
        }
        processBandWindows (s, band, bandGain);
    }

    for (int32_t v = 0; v < L * n; v += L)
    {
        using namespace peak_limiter_frames;
        using V = Frame<L>;
        // Named one by one rather than in arrays, which the compiler kept on the stack.
        const V x0 = loadFrame<L> (band[0].data + v), x1 = loadFrame<L> (band[1].data + v),
                x2 = loadFrame<L> (band[2].data + v);
        const V g0 = loadFrame<L> (bandGain[0].data + v), g1 = loadFrame<L> (bandGain[1].data + v),
                g2 = loadFrame<L> (bandGain[2].data + v);
        storeFrame (block.data + v, x0 * g0 + x1 * g1 + x2 * g2);
        storeFrame (gains.data + v, (g0 + g1 + g2) / all<V> (3.0));
    }
}

/** The module core: the structure `multiband` selects in Eco; otherwise the crossfade between
    the two structures, run only as far as the crossfade needs them. */
template <typename State, typename Block>
void processCrossfaded (State& s, Block& block, Block& gains) noexcept
{
    constexpr int L = State::lanes;
    const int32_t n = block.count;
    std::fill (gains.data, gains.data + L * n, 0.0);
    gains.count = n;

    // One structure alone (Eco, or no crossfade under way) runs on the block itself.
    const bool multibandOnly = s.eco ? s.multiband : ! s.widebandTarget && s.bandSwitchPosition == s.bandSwitchLength;
    const bool widebandOnly = s.eco ? ! s.multiband : s.widebandTarget && s.bandSwitchPosition == 0;
    if (multibandOnly)
    {
        s.processMultiband (block, gains);
        return;
    }
    if (widebandOnly)
    {
        s.processWideband (block, gains);
        return;
    }

    Block multi = block, wide = block, multiGain, wideGain;
    multiGain.count = wideGain.count = n;
    std::fill (multiGain.data, multiGain.data + L * n, 0.0);
    std::fill (wideGain.data, wideGain.data + L * n, 0.0);
    s.processMultiband (multi, multiGain);
    s.processWideband (wide, wideGain);
    const double length = static_cast<double> (s.bandSwitchLength);
    for (int32_t i = 0; i < n; ++i)
    {
        const double w = static_cast<double> (s.bandSwitchPosition) / length;
        for (int lane = 0; lane < L; ++lane)
        {
            const int32_t v = L * i + lane;
            multi.data[v] = w * multi.data[v] + (1.0 - w) * wide.data[v];
            multiGain.data[v] = w * multiGain.data[v] + (1.0 - w) * wideGain.data[v];
        }
        if (s.widebandTarget)
            s.bandSwitchPosition = std::max (s.bandSwitchPosition - 1, 0);
        else
            s.bandSwitchPosition = std::min (s.bandSwitchPosition + 1, s.bandSwitchLength);
    }
    multi.count = n;
    block = multi;
    gains = multiGain;
}
} // namespace vantel::peak_limiter_steps
