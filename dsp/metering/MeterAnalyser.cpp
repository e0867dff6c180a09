#include "dsp/metering/MeterAnalyser.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <mutex>

#if defined(__SSE2__)
 #include <emmintrin.h>
#endif

namespace vantel
{
namespace
{
constexpr double nominalRate = 44100.0;      // the rate the windows are sized for at construction
constexpr double holdSeconds = 0.15;         // peak hold, and the window the held peaks are averaged over
constexpr double truePeakOversampling = 4.0; // true-peak samples per host frame
constexpr double momentarySeconds = 0.4;
constexpr double shortTermSeconds = 3.0;
constexpr double gatingSeconds = 0.1;        // one gating block every 0.1 s: 75 % overlap of 0.4 s
constexpr double provisionalSeconds = 60.0;  // the loudness range counts as provisional this long

constexpr double silenceFloor = 1e-8;        // values below read as silence
constexpr double silenceReading = -160.0;    // dB and LUFS reading of silence
constexpr double dbPerNeper = 8.685889638065037; // 20 / ln 10: ln of an amplitude to dB
constexpr double loudnessOffset = -0.647763; // LUFS of a mean square of 1
constexpr double resetPower = -140.0;        // loudness powers after a reset (read as -160 LUFS)
constexpr double emptyRangeLow = -180.0;     // range query's lower bound with nothing counted
constexpr double provisionalZeroRange = -1e-5; // a provisional range of 0, still marked negative

constexpr int lowestBin = -700;   // 0.1 LU bins: -70.0 LUFS ...
constexpr int highestBin = 200;   // ... +20.0 LUFS
constexpr int lowestMomentaryBin = -70;
constexpr int highestMomentaryBin = 20;

/** The held value follows any rise at once and, once the hold has run out, drops straight to the
    current magnitude. */
inline void holdStep (double& held, int32_t& counter, int32_t holdLength, double magnitude) noexcept
{
    if (magnitude > held)
    {
        held = magnitude;
        counter = holdLength;
        return;
    }
    const int32_t before = counter--;
    if (before <= 1)
    {
        held = magnitude;
        counter = holdLength;
    }
}

// The per-frame steps run the two channels side by side, left in the low lane. Each operation is
// the scalar one per lane, so every channel's values are bit for bit those of the scalar steps.
// The packed values are loaded and stored whole, never as single halves, so that the next frame's
// load of what this frame stored is forwarded from the store.
static_assert (offsetof (StereoPair, right) == offsetof (StereoPair, left) + sizeof (double));
static_assert (offsetof (SlidingWindowSum, sumRight) == offsetof (SlidingWindowSum, sumLeft) + sizeof (double));
static_assert (offsetof (KWeightingFilter, x1Right) == offsetof (KWeightingFilter, x1Left) + sizeof (double));
static_assert (offsetof (KWeightingFilter, x2Right) == offsetof (KWeightingFilter, x2Left) + sizeof (double));
static_assert (offsetof (KWeightingFilter, y1Right) == offsetof (KWeightingFilter, y1Left) + sizeof (double));
static_assert (offsetof (KWeightingFilter, y2Right) == offsetof (KWeightingFilter, y2Left) + sizeof (double));

#if defined(__SSE2__)
struct Pair
{
    __m128d v;

    static Pair load (const double* p) noexcept { return { _mm_loadu_pd (p) }; }
    static Pair of (double left, double right) noexcept { return { _mm_set_pd (right, left) }; }
    static Pair all (double x) noexcept { return { _mm_set1_pd (x) }; }
    void store (double* p) const noexcept { _mm_storeu_pd (p, v); }
    double left() const noexcept { return _mm_cvtsd_f64 (v); }
    double right() const noexcept { return _mm_cvtsd_f64 (_mm_unpackhi_pd (v, v)); }
};

inline Pair operator+ (Pair a, Pair b) noexcept { return { _mm_add_pd (a.v, b.v) }; }
inline Pair operator- (Pair a, Pair b) noexcept { return { _mm_sub_pd (a.v, b.v) }; }
inline Pair operator* (Pair a, Pair b) noexcept { return { _mm_mul_pd (a.v, b.v) }; }
inline Pair operator/ (Pair a, Pair b) noexcept { return { _mm_div_pd (a.v, b.v) }; }
/** std::max (a, b), NaN and signed zeros included: MAXPD gives its second operand unless the
    first is greater. */
inline Pair maxOf (Pair a, Pair b) noexcept { return { _mm_max_pd (b.v, a.v) }; }
inline Pair absOf (Pair a) noexcept { return { _mm_andnot_pd (_mm_set1_pd (-0.0), a.v) }; }

/** Both channels' hold counters as doubles, one per lane: whole numbers far below 2^53, so
    counting down by subtracting 1 and comparing with 2 are exact, and the renewal mask of the
    held values serves the counters as it is. */
struct HoldCounters
{
    __m128d v;

    static HoldCounters load (const MeterAnalyser::CounterPair& c) noexcept
    {
        return { _mm_cvtepi32_pd (_mm_loadl_epi64 (reinterpret_cast<const __m128i*> (&c))) };
    }
    void store (MeterAnalyser::CounterPair& c) const noexcept { _mm_storel_epi64 (reinterpret_cast<__m128i*> (&c), _mm_cvttpd_epi32 (v)); }
};

/** holdStep on both channels: a channel renews where its magnitude rises above the held value or
    its counter was at 1 or below, and counts down otherwise. */
inline void holdStep (Pair& held, HoldCounters& counters, int32_t holdLength, Pair magnitude) noexcept
{
    const __m128d renew = _mm_or_pd (_mm_cmpgt_pd (magnitude.v, held.v), _mm_cmplt_pd (counters.v, _mm_set1_pd (2.0)));
    held.v = _mm_or_pd (_mm_and_pd (renew, magnitude.v), _mm_andnot_pd (renew, held.v));
    counters.v = _mm_or_pd (_mm_and_pd (renew, _mm_set1_pd (double (holdLength))),
                            _mm_andnot_pd (renew, _mm_sub_pd (counters.v, _mm_set1_pd (1.0))));
}
#else
struct Pair
{
    double l, r;

    static Pair load (const double* p) noexcept { return { p[0], p[1] }; }
    static Pair of (double left, double right) noexcept { return { left, right }; }
    static Pair all (double x) noexcept { return { x, x }; }
    void store (double* p) const noexcept
    {
        p[0] = l;
        p[1] = r;
    }
    double left() const noexcept { return l; }
    double right() const noexcept { return r; }
};

inline Pair operator+ (Pair a, Pair b) noexcept { return { a.l + b.l, a.r + b.r }; }
inline Pair operator- (Pair a, Pair b) noexcept { return { a.l - b.l, a.r - b.r }; }
inline Pair operator* (Pair a, Pair b) noexcept { return { a.l * b.l, a.r * b.r }; }
inline Pair operator/ (Pair a, Pair b) noexcept { return { a.l / b.l, a.r / b.r }; }
inline Pair maxOf (Pair a, Pair b) noexcept { return { std::max (a.l, b.l), std::max (a.r, b.r) }; }
inline Pair absOf (Pair a) noexcept { return { std::abs (a.l), std::abs (a.r) }; }

struct HoldCounters
{
    MeterAnalyser::CounterPair c;

    static HoldCounters load (const MeterAnalyser::CounterPair& c) noexcept { return { c }; }
    void store (MeterAnalyser::CounterPair& out) const noexcept { out = c; }
};

inline void holdStep (Pair& held, HoldCounters& counters, int32_t holdLength, Pair magnitude) noexcept
{
    holdStep (held.l, counters.c.left, holdLength, magnitude.l);
    holdStep (held.r, counters.c.right, holdLength, magnitude.r);
}
#endif

inline Pair load (const StereoPair& p) noexcept { return Pair::load (&p.left); }
inline void store (StereoPair& p, Pair x) noexcept { x.store (&p.left); }

/** A window's ring as a run of pushes uses it, its position and arrays held locally. */
struct RingCursor
{
    double* left;
    double* right;
    int64_t position;
    uint32_t length;

    explicit RingCursor (const SlidingWindowSum& w) noexcept
        : left (w.left), right (w.right), position (w.position), length (w.length)
    {
    }

    /** SlidingWindowSum::push of a packed pair onto the sums `sums` (kept by the caller): the same
        additions and subtractions in the same order. Gives the sums after the push. */
    Pair push (Pair sums, Pair x) noexcept
    {
        if (length == 0)
            return sums;
        const Pair oldest = Pair::of (left[position], right[position]);
        left[position] = x.left();
        right[position] = x.right();
        position = SlidingWindowSum::nextPosition (position, length);
        return (sums + x) - oldest;
    }
};

/** One K-weighting section on both channels, its coefficients and states held in locals over a
    run of frames: KWeightingFilter::process, packed. */
struct FilterSteps
{
    KWeightingFilter& f;
    Pair b0, b1, b2, a1, a2;
    Pair x1, x2, y1, y2;

    explicit FilterSteps (KWeightingFilter& filter) noexcept
        : f (filter), b0 (Pair::all (f.b0)), b1 (Pair::all (f.b1)), b2 (Pair::all (f.b2)), a1 (Pair::all (f.a1)),
          a2 (Pair::all (f.a2)), x1 (Pair::load (&f.x1Left)), x2 (Pair::load (&f.x2Left)),
          y1 (Pair::load (&f.y1Left)), y2 (Pair::load (&f.y2Left))
    {
    }

    Pair step (Pair x) noexcept
    {
        const Pair y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }

    void save() const noexcept
    {
        x1.store (&f.x1Left);
        x2.store (&f.x2Left);
        y1.store (&f.y1Left);
        y2.store (&f.y2Left);
    }
};

// Each measurement steps over a run of frames with its state in locals, so that nothing of it
// goes through memory between frames, and saves the state at the end of the run: a run of one
// frame is the per-frame call.

/** Sample peak: through the alignment delay, then maximum, hold and average. */
struct SamplePeakSteps
{
    MeterAnalyser& m;
    RingCursor delay;
    RingCursor window;
    Pair sums, maximum, held;
    HoldCounters counters;
    int32_t holdLength;

    explicit SamplePeakSteps (MeterAnalyser& analyser) noexcept
        : m (analyser), delay (m.peakDelay), window (m.peakWindow), sums (Pair::load (&m.peakWindow.sumLeft)),
          maximum (load (m.peakMax)), held (load (m.peakHold)), counters (HoldCounters::load (m.peakHoldCounter)),
          holdLength (m.peakHoldLength)
    {
    }

    void step (double left, double right) noexcept
    {
        const auto slot = delay.position;
        const Pair magnitude = absOf (Pair::of (delay.left[slot], delay.right[slot]));
        delay.left[slot] = left;
        delay.right[slot] = right;
        delay.position = SlidingWindowSum::nextPosition (slot, delay.length);

        maximum = maxOf (maximum, magnitude);
        holdStep (held, counters, holdLength, magnitude);
        sums = window.push (sums, held);
    }

    void save() const noexcept
    {
        m.peakDelay.position = delay.position;
        store (m.peakMax, maximum);
        counters.store (m.peakHoldCounter);
        store (m.peakHold, held);
        sums.store (&m.peakWindow.sumLeft);
        m.peakWindow.position = window.position;
        // Only the last frame's average is ever read: one division per run.
        store (m.peakAverage, sums / Pair::all (m.peakWindow.length));
    }
};

/** True peak of each frame's four interpolation phases per channel. The maximum follows the
    average as it stood before each phase: the stored one, then those after every phase but the
    run's last. Each of these is its sums divided by the window length, and dividing by a positive
    length keeps the order of the sums (rounding is monotonic, sums of magnitudes are never -0,
    and a NaN once in the sums stays, and is passed over by the maximum as a NaN average is), so
    the largest of them is the largest sum divided once, bit for bit: one division for the
    maximum and one for the average per run. The sums as they stood before the run count among
    the candidates too: they are 0, or the stored average times the length. */
struct TruePeakSteps
{
    MeterAnalyser& m;
    RingCursor ring;
    Pair held, sums, largest;
    HoldCounters counters;
    int32_t holdLength;

    explicit TruePeakSteps (MeterAnalyser& analyser) noexcept
        : m (analyser), ring (m.truePeakWindow), held (load (m.truePeakHold)), sums (Pair::load (&m.truePeakWindow.sumLeft)),
          largest (Pair::all (-std::numeric_limits<double>::infinity())),
          counters (HoldCounters::load (m.truePeakHoldCounter)), holdLength (m.truePeakHoldLength)
    {
    }

    void step (const float (&left)[4], const float (&right)[4]) noexcept
    {
        for (int k = 0; k < 4; ++k)
        {
            largest = maxOf (largest, sums);
            holdStep (held, counters, holdLength, absOf (Pair::of (double (left[k]), double (right[k]))));
            sums = ring.push (sums, held);
        }
    }

    void save() const noexcept
    {
        const Pair length = Pair::all (m.truePeakWindow.length);
        store (m.truePeakMax, maxOf (maxOf (load (m.truePeakMax), load (m.truePeakAverage)), largest / length));
        store (m.truePeakAverage, sums / length);
        store (m.truePeakHold, held);
        counters.store (m.truePeakHoldCounter);
        sums.store (&m.truePeakWindow.sumLeft);
        m.truePeakWindow.position = ring.position;
    }
};

/** The loudness step's arithmetic: K-weighting, squares and the two windows' means. Gives the
    momentary power and the short-term power, which counts once its window is full. */
struct LoudnessSteps
{
    MeterAnalyser& m;
    FilterSteps shelf, highPass;
    RingCursor momentaryRing, shortTermRing;
    Pair momentarySums, shortTermSums, momentaryLength, shortTermLength;

    explicit LoudnessSteps (MeterAnalyser& analyser) noexcept
        : m (analyser), shelf (m.kShelf), highPass (m.kHighPass), momentaryRing (m.momentaryWindow),
          shortTermRing (m.shortTermWindow), momentarySums (Pair::load (&m.momentaryWindow.sumLeft)),
          shortTermSums (Pair::load (&m.shortTermWindow.sumLeft)), momentaryLength (Pair::all (m.momentaryWindow.length)),
          shortTermLength (Pair::all (m.shortTermWindow.length))
    {
    }

    void step (double left, double right, double& momentaryPower, double& shortTermPower) noexcept
    {
        const Pair weighted = highPass.step (shelf.step (Pair::of (left, right)));
        const Pair squares = weighted * weighted;
        momentarySums = momentaryRing.push (momentarySums, squares);
        const Pair momentaryMeans = momentarySums / momentaryLength;
        momentaryPower = momentaryMeans.left() + momentaryMeans.right();
        shortTermSums = shortTermRing.push (shortTermSums, squares);
        const Pair shortTermMeans = shortTermSums / shortTermLength;
        shortTermPower = shortTermMeans.right() + shortTermMeans.left();
    }

    void save() const noexcept
    {
        shelf.save();
        highPass.save();
        momentarySums.store (&m.momentaryWindow.sumLeft);
        m.momentaryWindow.position = momentaryRing.position;
        shortTermSums.store (&m.shortTermWindow.sumLeft);
        m.shortTermWindow.position = shortTermRing.position;
    }
};

/** Bin of a loudness L at `stepsPerLu` bins per LU, rounded and limited in double precision (a
    loudness above the gate may still be infinite). */
inline int loudnessBin (double loudness, double stepsPerLu, int lowest, int highest) noexcept
{
    const double bin = std::floor (stepsPerLu * loudness + 0.5);
    return static_cast<int> (std::clamp (bin, double (lowest), double (highest)));
}

/** The momentary histogram's class of a mean square as the reading takes it: the bin of its
    loudness (whole LU, from the lowest bin) where that is above the gate, else -1. */
int momentaryClassOf (double power, double gate) noexcept
{
    const double loudness = MeterAnalyser::loudnessLufs (power);
    if (! (loudness > gate))
        return -1;
    return loudnessBin (loudness, 1.0, lowestMomentaryBin, highestMomentaryBin) - lowestMomentaryBin;
}

/** The smallest non-negative double whose class is at least c: a search over the ordered bit
    patterns of the doubles from 0 to infinity, so the edges are exact for the reading itself. */
double smallestPowerOfClass (int c, double gate) noexcept
{
    uint64_t lo = 0, hi = 0x7ff0000000000000ull;  // 0.0 and +inf
    while (lo < hi)
    {
        const uint64_t mid = lo + (hi - lo) / 2;
        double p;
        std::memcpy (&p, &mid, sizeof p);
        if (momentaryClassOf (p, gate) >= c)
            hi = mid;
        else
            lo = mid + 1;
    }
    double edge;
    std::memcpy (&edge, &lo, sizeof edge);
    return edge;
}

/** A gating block's momentary power into the integrated loudness's histogram, when above the
    absolute gate. */
void gateIntegrated (MeterAnalyser& m, double power) noexcept
{
    const double loudness = MeterAnalyser::loudnessLufs (power);
    if (! (loudness > m.absoluteGate))
        return;
    const std::lock_guard<PriorityInheritanceMutex> guard (m.integratedLock);
    m.integratedEnergy += power;
    const auto k = std::size_t (loudnessBin (loudness, 10.0, lowestBin, highestBin) - lowestBin);
    if (m.integratedHistogram[k]++ == 0)
        m.integratedBinLowest[k] = m.integratedBinHighest[k] = power;
    m.integratedBinLowest[k] = std::min (m.integratedBinLowest[k], power);
    m.integratedBinHighest[k] = std::max (m.integratedBinHighest[k], power);
    m.integratedBinEnergy[k] += power;
    ++m.integratedCount;
}

/** A gating block's short-term power into the loudness range's histogram, when above the
    absolute gate. */
void gateRange (MeterAnalyser& m, double power) noexcept
{
    const double loudness = MeterAnalyser::loudnessLufs (power);
    if (! (loudness > m.absoluteGate))
        return;
    const std::lock_guard<PriorityInheritanceMutex> guard (m.rangeLock);
    ++m.rangeHistogram[std::size_t (loudnessBin (loudness, 10.0, lowestBin, highestBin) - lowestBin)];
    ++m.rangeCount;
    m.rangeEnergy += power;
}

/** The loudness steps' counting, after LoudnessSteps::step on each frame of a run: fill, maxima,
    gating blocks and the momentary histogram, frame by frame with the counters in locals. */
void countLoudness (MeterAnalyser& m, const double* momentary, const double* shortTerm, uint32_t frames) noexcept
{
    double momentaryPower = m.momentaryPower, shortTermPower = m.shortTermPower;
    double momentaryMaxPower = m.momentaryMaxPower, shortTermMaxPower = m.shortTermMaxPower;
    uint32_t momentaryFillCount = m.momentaryFillCount, shortTermFillCount = m.shortTermFillCount;
    bool momentaryFull = m.momentaryFull, shortTermFull = m.shortTermFull;
    int32_t gatingCounter = m.gatingCounter, momentaryClass = m.momentaryClass;
    uint32_t rangeTimer = m.rangeTimer;
    const uint32_t momentaryLength = m.momentaryWindow.length, shortTermLength = m.shortTermWindow.length;
    const bool byEdges = m.momentaryEdgesGate == m.absoluteGate;
    for (uint32_t i = 0; i < frames; ++i)
    {
        momentaryPower = momentary[i];
        if (! momentaryFull && ++momentaryFillCount >= momentaryLength)
            momentaryFull = true;
        momentaryMaxPower = std::max (momentaryMaxPower, momentaryPower);
        if (! shortTermFull && ++shortTermFillCount >= shortTermLength)
            shortTermFull = true;
        if (shortTermFull)
            shortTermPower = shortTerm[i];

        // Gating blocks: 0.4 s momentary blocks every 0.1 s from the moment the window first
        // fills, and the short-term values at the same instants.
        if (gatingCounter == 0)
        {
            if (momentaryFull)
                gateIntegrated (m, momentaryPower);
            if (shortTermFull)
                gateRange (m, shortTermPower);
        }
        if (momentaryFull)
        {
            // As (counter + 1) % step, by a compare while the counter is below the step.
            const int32_t next = gatingCounter + 1;
            gatingCounter = next < m.gatingStep ? next : next % m.gatingStep;
        }

        if (rangeTimer < m.rangeTimerLimit)
            ++rangeTimer;

        if (momentaryFull)
        {
            // The class by comparisons with the exact edges, walked from the last one: the
            // power moves slowly, so this is a compare or two where a log of every sample was.
            const double p = momentaryPower;
            int c;
            if (p == p && byEdges)
            {
                c = momentaryClass;
                while (c + 1 < MeterAnalyser::momentaryHistogramBins && p >= m.momentaryEdges[std::size_t (c + 1)])
                    ++c;
                while (c >= 0 && p < m.momentaryEdges[std::size_t (c)])
                    --c;
                momentaryClass = c;
            }
            else
                c = momentaryClassOf (p, m.absoluteGate);
            if (c >= 0)
                ++m.momentaryHistogram[std::size_t (c)];
        }

        shortTermMaxPower = std::max (shortTermMaxPower, shortTermPower);
    }
    m.momentaryPower = momentaryPower;
    m.shortTermPower = shortTermPower;
    m.momentaryMaxPower = momentaryMaxPower;
    m.shortTermMaxPower = shortTermMaxPower;
    m.momentaryFillCount = momentaryFillCount;
    m.shortTermFillCount = shortTermFillCount;
    m.momentaryFull = momentaryFull;
    m.shortTermFull = shortTermFull;
    m.gatingCounter = gatingCounter;
    m.momentaryClass = momentaryClass;
    m.rangeTimer = rangeTimer;
}

/** A run of frames through every measurement: the sample peak, the true peak and the loudness
    arithmetic frame by frame in one loop, then the loudness counting. The convolvers' outputs of
    a run lie ready in their output blocks until a block completes, so a run ends at a block's
    end. On the one-channel road (`mono`) the right input reads silence and the one convolver's
    phases count in both channels. */
template <bool mono>
void processRun (MeterAnalyser& m, const double* left, const double* right, std::ptrdiff_t stride,
                 uint32_t frames) noexcept
{
    constexpr uint32_t longestRun = 32;
    FftConvolver& leftConvolver = mono ? m.monoTruePeak : m.leftTruePeak;
    FftConvolver& rightConvolver = mono ? m.monoTruePeak : m.rightTruePeak;
    while (frames > 0)
    {
        const uint32_t n = std::min ({ frames, leftConvolver.framesToBlockEnd(), longestRun });
        const float* leftCurrent = leftConvolver.currentRun();
        const float* leftPrevious = leftConvolver.previousRun();
        const float* rightCurrent = rightConvolver.currentRun();
        const float* rightPrevious = rightConvolver.previousRun();
        const auto leftAt = [&] (uint32_t i) { return left[std::ptrdiff_t (i) * stride]; };
        const auto rightAt = [&] (uint32_t i) { return mono ? 0.0 : right[std::ptrdiff_t (i) * stride]; };
        // The peaks' running sums and the loudness filters are long chains of dependent steps:
        // stepped in one loop, each fills the others' waits.
        double momentary[longestRun], shortTerm[longestRun];
        {
            SamplePeakSteps samplePeak (m);
            TruePeakSteps truePeak (m);
            LoudnessSteps loudness (m);
            for (uint32_t i = 0; i < n; ++i)
            {
                samplePeak.step (leftAt (i), rightAt (i));
                // Four interpolation phases per channel: the frame, then three zeros.
                float tl[4], tr[4];
                for (uint32_t k = 0; k < 4; ++k)
                {
                    tl[k] = leftCurrent[4 * i + k] + leftPrevious[4 * i + k];
                    tr[k] = rightCurrent[4 * i + k] + rightPrevious[4 * i + k];
                }
                truePeak.step (tl, tr);
                loudness.step (leftAt (i), rightAt (i), momentary[i], shortTerm[i]);
            }
            samplePeak.save();
            truePeak.save();
            loudness.save();
        }

        leftConvolver.writeFrames (left, stride, n);
        if (mono)
            leftConvolver.completeFullBlock();
        else
        {
            rightConvolver.writeFrames (right, stride, n);
            FftConvolver::completeFullBlocks (leftConvolver, rightConvolver);
            right += std::ptrdiff_t (n) * stride;
        }
        left += std::ptrdiff_t (n) * stride;
        frames -= n;

        countLoudness (m, momentary, shortTerm, n);
    }
}

/** Window and hold lengths and the gating timings for a host rate. */
void applyRateLengths (MeterAnalyser& m, double rate)
{
    m.momentaryWindow.resize (static_cast<uint32_t> (rate * momentarySeconds));
    m.shortTermWindow.resize (static_cast<uint32_t> (rate * shortTermSeconds));
    m.peakHoldLength = static_cast<int32_t> (rate * holdSeconds);
    m.truePeakHoldLength = static_cast<int32_t> (rate * truePeakOversampling * holdSeconds);
    m.peakWindow.resize (static_cast<uint32_t> (m.peakHoldLength));
    m.truePeakWindow.resize (static_cast<uint32_t> (holdSeconds * rate * truePeakOversampling));
    m.gatingStep = static_cast<int32_t> (rate * gatingSeconds);
    m.rangeTimerLimit = static_cast<uint32_t> (rate * provisionalSeconds);
}
} // namespace

MeterAnalyser::MeterAnalyser()
    : sampleRate (std::numeric_limits<double>::quiet_NaN())
{
    // The sample-peak path is delayed by a convolver block plus half the kernel delay, counted
    // at four times the rate (352 frames), which brings it near the true-peak path's own lag of
    // 416 frames. The convolvers start from zeros, so both paths measure from the first frame.
    const uint32_t alignmentSamples = monoTruePeak.blockLength + monoTruePeak.kernelDelay / 2;
    peakDelay.resize (alignmentSamples / monoTruePeak.phaseCount);

    rangeTimer = 0;
    applyRateLengths (*this, nominalRate);

    for (int k = 0; k < histogramBins; ++k)
        binPower[std::size_t (k)] = std::pow (10.0, (k / 10.0 - 70.0 - loudnessOffset) / 10.0);
    findMomentaryEdges();

    monoTruePeak.restart();
    leftTruePeak.restart();
    rightTruePeak.restart();
    peakDelay.reset();
    peakWindow.reset();
    truePeakWindow.reset();
    resetPeaks();

    gatingCounter = 0;
    resetLoudness();
}

void MeterAnalyser::prepare (double rate)
{
    if (rate == sampleRate)
        return;
    sampleRate = rate;
    kShelf.designShelf (rate);
    kHighPass.designHighPass (rate);
    applyRateLengths (*this, rate);
}

void MeterAnalyser::processStereoSample (double left, double right) noexcept
{
    processRun<false> (*this, &left, &right, 0, 1);
}

void MeterAnalyser::processMonoSample (double x) noexcept
{
    processRun<true> (*this, &x, nullptr, 0, 1);
}

void MeterAnalyser::processStereoFrames (const double* left, const double* right, std::ptrdiff_t stride,
                                         int32_t frames) noexcept
{
    processRun<false> (*this, left, right, stride, uint32_t (std::max (frames, 0)));
}

void MeterAnalyser::processMonoFrames (const double* x, int32_t frames) noexcept
{
    processRun<true> (*this, x, nullptr, 1, uint32_t (std::max (frames, 0)));
}

void MeterAnalyser::resetPeaks() noexcept
{
    peakAverage = peakHold = peakMax = {};
    truePeakAverage = truePeakHold = truePeakMax = {};
    peakHoldCounter = { peakHoldLength, peakHoldLength };
    truePeakHoldCounter = { truePeakHoldLength, truePeakHoldLength };
    // The maximum follows the average, so held values of before the reset left in its window
    // would come straight back as the new maximum.
    truePeakWindow.reset();
}

void MeterAnalyser::processLoudness (double left, double right) noexcept
{
    LoudnessSteps steps (*this);
    double momentary, shortTerm;
    steps.step (left, right, momentary, shortTerm);
    steps.save();
    countLoudness (*this, &momentary, &shortTerm, 1);
}

void MeterAnalyser::resetLoudness() noexcept
{
    gatingCounter = 0;
    rangeTimer = 0;
    momentaryPower = momentaryMaxPower = shortTermPower = shortTermMaxPower = resetPower;
    momentaryFillCount = shortTermFillCount = 0;
    momentaryFull = shortTermFull = false;
    kShelf.clearState();
    kHighPass.clearState();
    momentaryWindow.reset();
    shortTermWindow.reset();
    {
        const std::lock_guard<PriorityInheritanceMutex> guard (integratedLock);
        integratedEnergy = 0.0;
        integratedHistogram.fill (0);
        integratedBinEnergy.fill (0.0);
        integratedBinLowest.fill (0.0);
        integratedBinHighest.fill (0.0);
        integratedCount = 0;
    }
    {
        const std::lock_guard<PriorityInheritanceMutex> guard (rangeLock);
        rangeEnergy = 0.0;
        rangeHistogram.fill (0);
        rangeCount = 0;
    }
    momentaryHistogram.fill (0);
}

void MeterAnalyser::findMomentaryEdges() noexcept
{
    for (int c = 0; c < momentaryHistogramBins; ++c)
        momentaryEdges[std::size_t (c)] = smallestPowerOfClass (c, absoluteGate);
    momentaryEdgesGate = absoluteGate;
    momentaryClass = -1;
}

double MeterAnalyser::levelDb (double value) noexcept
{
    return value < silenceFloor ? silenceReading : std::log (value) * dbPerNeper;
}

double MeterAnalyser::loudnessLufs (double power) noexcept
{
    return power < silenceFloor ? silenceReading : 10.0 * std::log10 (power) + loudnessOffset;
}

double MeterAnalyser::integratedLoudness() const noexcept
{
    const std::lock_guard<PriorityInheritanceMutex> guard (integratedLock);
    if (integratedCount == 0)
        return silenceReading;
    // The relative gate as a power: the ungated mean power scaled by the gate's ratio.
    const double gatePower = integratedEnergy / integratedCount * std::pow (10.0, integratedRelativeGate / 10.0);

    // Every block at or above the gate, at its own power. A bin whose blocks all lie on one side
    // of the gate counts whole or not at all; only the bin the gate falls inside holds blocks on
    // both sides (all within 0.1 LU of the gate), and counts the share of them above the gate,
    // taken as spread evenly between its lowest and highest block.
    double count = 0.0;
    double energy = 0.0;
    for (std::size_t k = 0; k < integratedHistogram.size(); ++k)
    {
        const int32_t n = integratedHistogram[k];
        if (n == 0 || integratedBinHighest[k] < gatePower)
            continue;
        if (integratedBinLowest[k] >= gatePower)
        {
            count += n;
            energy += integratedBinEnergy[k];
            continue;
        }
        const double lowest = integratedBinLowest[k], highest = integratedBinHighest[k];
        const double share = (highest - gatePower) / (highest - lowest);
        count += share * n;
        energy += share * n * 0.5 * (gatePower + highest);
    }
    // Only blocks of infinite power can leave nothing at or above the gate: no mean to form.
    if (! (count > 0.0))
        return silenceReading;
    return loudnessLufs (energy / count);
}

MeterAnalyser::LoudnessRange MeterAnalyser::loudnessRange() const noexcept
{
    const std::lock_guard<PriorityInheritanceMutex> guard (rangeLock);
    if (rangeCount == 0)
        return { emptyRangeLow, 0.0 };
    const double mean = loudnessLufs (rangeEnergy / rangeCount);
    const int gateBin = loudnessBin (mean + rangeRelativeGate, 10.0, lowestBin, highestBin);

    // The 10th and 95th percentiles of the blocks from the gate bin upwards.
    int32_t total = 0;
    for (int bin = gateBin; bin <= highestBin; ++bin)
        total += rangeHistogram[std::size_t (bin - lowestBin)];
    const int32_t low10 = total / 10;
    const int32_t high95 = static_cast<int32_t> ((95 * int64_t (total)) / 100);

    double low = 0.0, high = 0.0;
    int32_t below = 0;
    for (int bin = gateBin; bin <= highestBin; ++bin)
    {
        const int32_t through = below + rangeHistogram[std::size_t (bin - lowestBin)];
        if (below <= low10 && low10 < through)
            low = bin / 10.0;
        if (below <= high95 && high95 < through)
            high = bin / 10.0;
        below = through;
    }
    double range = high - low;
    if (rangeTimer < rangeTimerLimit)
        range = range == 0.0 ? provisionalZeroRange : -range;
    return { low, range };
}

std::array<double, MeterAnalyser::momentaryHistogramBins> MeterAnalyser::loudnessHistogram() const noexcept
{
    std::array<double, momentaryHistogramBins> result {};
    const int64_t largest = *std::max_element (momentaryHistogram.begin(), momentaryHistogram.end());
    if (largest == 0)
        return result; // nothing counted yet: every bin 0
    for (std::size_t k = 0; k < result.size(); ++k)
        result[k] = double (momentaryHistogram[k]) / double (largest);
    return result;
}
} // namespace vantel
