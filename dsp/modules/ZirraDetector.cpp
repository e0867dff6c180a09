#include "dsp/modules/ZirraDetector.h"

#include "dsp/core/EngineConstants.h"
#include "dsp/core/SampleBlock.h"
#include "dsp/modules/DisplayLevel.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vantel
{
namespace
{
namespace design = compressor_design;

constexpr double tiltLowPassHz = 7440.476190476191;                         // -3 dB of the Bessel power smoother
constexpr double powerSmootherHz = 1000.0 * tenDbDecayRadians / (2.0 * pi); // 10 dB in 1 ms
constexpr double slowPowerHz = 50.0 * tenDbDecayRadians / (2.0 * pi);       // 10 dB in 20 ms (17.4 ms time constant)
// The tilt: high-passes at 200, 20 and 2 Hz weighted 10/13, 2/13 and 1/13, so that the gain
// rises from 1/13 above 2 Hz through 3/13 above 20 Hz to 1 above 200 Hz.
struct TiltBand
{
    double hz;
    double weight;
};
// The 200 Hz weight is 10/13 as the design rounds it, one unit in the last place below 10.0 / 13.0.
constexpr TiltBand tilt200 { 200.0, 0.7692307692307692 };
constexpr TiltBand tilt20 { 20.0, 2.0 / 13.0 };
constexpr TiltBand tilt2 { 2.0, 1.0 / 13.0 };
// Rises of the power of more than 2.5 % pass the power smoother at once; a gain that must fall by
// more than 2.5 % uses the attack smoother.
constexpr double jumpRatio = 0.025;
// The ratio curve the state starts with.
constexpr double initialRatio = 1.1;
// Times the frequencies start from until the settings are first applied.
constexpr double initialTimeSeconds = 0.1;
constexpr double initialRate = 44100.0;

void designTilt (FirstOrderSection& section, const TiltBand& band, double rate) noexcept
{
    setCoefficients (section, designFirstOrderHighPass (band.hz, rate));
    section.b0 *= band.weight;
    section.b1 *= band.weight;
}
} // namespace

ZirraDetector::ZirraDetector() noexcept
{
    tiltLowPass.b0 = 1.0;
    tiltLowPass.a0 = 1.0;
    for (FirstOrderSection* s : { &powerSmoother, &slowPower, &gainSmoother, &tiltHighPass200, &tiltHighPass20, &tiltHighPass2, &displaySmoother })
        s->b0 = 1.0;
    smoothedPower = 0.0;
    inverseThreshold = 1.0;
    heldGain = 1.0;
    gainSmootherFrequency = 0.0;
    curve.setup (initialRatio);
    displayLevelDb = levelFloorDb;
    // Until the settings arrive, smooth with the construction-time times rather than with
    // all-zero coefficients (which would hold the gain at 0).
    setTimeConstants (initialTimeSeconds, initialTimeSeconds, initialRate);
    transientFrequency = powerSmootherHz / initialRate;
}

void ZirraDetector::prepare (double sampleRate) noexcept
{
    setCoefficients (tiltLowPass, designBesselLowPass (tiltLowPassHz, sampleRate));
    setCoefficients (powerSmoother, designFirstOrderLowPass (powerSmootherHz, sampleRate));
    transientFrequency = powerSmootherHz / sampleRate;
    setCoefficients (slowPower, designFirstOrderLowPass (slowPowerHz, sampleRate));
    designTilt (tiltHighPass200, tilt200, sampleRate);
    designTilt (tiltHighPass20, tilt20, sampleRate);
    designTilt (tiltHighPass2, tilt2, sampleRate);
    setCoefficients (displaySmoother, designFirstOrderLowPass (levelReleaseHz, sampleRate));
}

void ZirraDetector::setTimeConstants (double attackSeconds, double releaseSeconds, double sampleRate) noexcept
{
    attackFrequency = design::tenDbFrequency (attackSeconds, sampleRate);
    releaseFrequency = design::tenDbFrequency (releaseSeconds, sampleRate);
    attackSmoother = design::quickOnePole (attackFrequency);
}

void ZirraDetector::setThresholdRatio (double threshold, double ratio) noexcept
{
    curve.setup (ratio);
    inverseThreshold = 1.0 / threshold;
}

namespace
{
#if defined(__SSE2__)
/** Two lanes' values side by side in one SSE2 register, lane 0 low. SSE2 rounds add, sub, mul,
    div and sqrt per lane, so each lane gets exactly the scalar result. */
struct Pair
{
    __m128d v;

    static Pair of (double lane0, double lane1) noexcept { return { _mm_set_pd (lane1, lane0) }; }
    static Pair all (double x) noexcept { return { _mm_set1_pd (x) }; }
    static Pair load (const double* p) noexcept { return { _mm_load_pd (p) }; }
    void store (double* p) const noexcept { _mm_store_pd (p, v); }
    double lane (int l) const noexcept { return _mm_cvtsd_f64 (l == 0 ? v : _mm_unpackhi_pd (v, v)); }
};

inline Pair operator+ (Pair a, Pair b) noexcept { return { _mm_add_pd (a.v, b.v) }; }
inline Pair operator- (Pair a, Pair b) noexcept { return { _mm_sub_pd (a.v, b.v) }; }
inline Pair operator* (Pair a, Pair b) noexcept { return { _mm_mul_pd (a.v, b.v) }; }
inline Pair operator/ (Pair a, Pair b) noexcept { return { _mm_div_pd (a.v, b.v) }; }
inline Pair squareRoot (Pair a) noexcept { return { _mm_sqrt_pd (a.v) }; }
/** std::max (0.0, a): a where 0 < a, else +0 (a NaN too); MAXPD gives its second operand
    unless the first is greater. */
inline Pair notBelowZero (Pair a) noexcept { return { _mm_max_pd (a.v, _mm_setzero_pd()) }; }
/** a > b ? a : b per lane (b where either is NaN), as MAXPD gives it. */
inline Pair greaterOf (Pair a, Pair b) noexcept { return { _mm_max_pd (a.v, b.v) }; }

/** Per-lane outcome of a comparison (false where either side is NaN, as in C++). */
struct PairMask
{
    __m128d m;

    bool none() const noexcept { return _mm_movemask_pd (m) == 0; }
    bool all() const noexcept { return _mm_movemask_pd (m) == 3; }
};

inline PairMask operator> (Pair a, Pair b) noexcept { return { _mm_cmpgt_pd (a.v, b.v) }; }
/** Whether b holds in every lane where a holds. */
inline bool only (PairMask a, PairMask b) noexcept { return _mm_movemask_pd (_mm_andnot_pd (b.m, a.m)) == 0; }
inline PairMask operator< (Pair a, Pair b) noexcept { return { _mm_cmplt_pd (a.v, b.v) }; }
/** m ? a : b per lane. */
inline Pair select (PairMask m, Pair a, Pair b) noexcept { return { _mm_or_pd (_mm_and_pd (m.m, a.v), _mm_andnot_pd (m.m, b.v)) }; }
#else
struct Pair
{
    double v[2];

    static Pair of (double lane0, double lane1) noexcept { return { { lane0, lane1 } }; }
    static Pair all (double x) noexcept { return { { x, x } }; }
    static Pair load (const double* p) noexcept { return { { p[0], p[1] } }; }
    void store (double* p) const noexcept { p[0] = v[0]; p[1] = v[1]; }
    double lane (int l) const noexcept { return v[l]; }
};

template <typename Op>
Pair each (Pair a, Pair b, Op op) noexcept { return { { op (a.v[0], b.v[0]), op (a.v[1], b.v[1]) } }; }
inline Pair operator+ (Pair a, Pair b) noexcept { return each (a, b, [] (double x, double y) { return x + y; }); }
inline Pair operator- (Pair a, Pair b) noexcept { return each (a, b, [] (double x, double y) { return x - y; }); }
inline Pair operator* (Pair a, Pair b) noexcept { return each (a, b, [] (double x, double y) { return x * y; }); }
inline Pair operator/ (Pair a, Pair b) noexcept { return each (a, b, [] (double x, double y) { return x / y; }); }
inline Pair squareRoot (Pair a) noexcept { return { { std::sqrt (a.v[0]), std::sqrt (a.v[1]) } }; }
inline Pair notBelowZero (Pair a) noexcept { return { { std::max (0.0, a.v[0]), std::max (0.0, a.v[1]) } }; }
inline Pair greaterOf (Pair a, Pair b) noexcept
{
    return { { a.v[0] > b.v[0] ? a.v[0] : b.v[0], a.v[1] > b.v[1] ? a.v[1] : b.v[1] } };
}

struct PairMask
{
    bool m[2];

    bool none() const noexcept { return ! m[0] && ! m[1]; }
    bool all() const noexcept { return m[0] && m[1]; }
};

inline PairMask operator> (Pair a, Pair b) noexcept { return { { a.v[0] > b.v[0], a.v[1] > b.v[1] } }; }
inline bool only (PairMask a, PairMask b) noexcept { return (! a.m[0] || b.m[0]) && (! a.m[1] || b.m[1]); }
inline PairMask operator< (Pair a, Pair b) noexcept { return { { a.v[0] < b.v[0], a.v[1] < b.v[1] } }; }
inline Pair select (PairMask m, Pair a, Pair b) noexcept
{
    return { { m.m[0] ? a.v[0] : b.v[0], m.m[1] ? a.v[1] : b.v[1] } };
}
#endif

/** design::blend on a pair: the same smoothstep per lane, skipped where neither lane rises. */
inline Pair blend (Pair d, Pair width) noexcept
{
    const Pair zero = Pair::all (0.0);
    const PairMask rising = d > zero;
    if (rising.none())
        return zero;
    // Where every lane that rises jumps past the width, the smoothstep is not needed.
    const PairMask jumping = d > width;
    if (only (rising, jumping))
        return select (jumping, Pair::all (1.0), zero);
    const Pair t = d / width;
    const Pair t2 = t * t;
    const Pair s = Pair::all (35.0) * t2 * t2 - Pair::all (84.0) * t2 * t2 * t + Pair::all (70.0) * t2 * t2 * t2
                 - Pair::all (20.0) * t2 * t2 * t2 * t;
    return select (d > width, Pair::all (1.0), select (rising, s, zero));
}

/** design::ratioNotAboveOne and design::ratioBelowTenDb, the same comparisons on both lanes at
    once: true where they hold in both. */
inline bool notAboveOne (Pair a, Pair b) noexcept
{
    const Pair zero = Pair::all (0.0);
    return (b > zero).all() && (a > b).none();
}
inline bool belowTenDb (Pair a, Pair b) noexcept
{
    const Pair zero = Pair::all (0.0);
    return (b > zero).all() && (b < Pair::all (design::largestTenDbDenominator)).all()
        && (a > b * Pair::all (design::belowTenDbPowerRatio)).none();
}

/** Writes a pair back to its two detectors' fields (lane 1 first, so that a lone detector, both
    lanes at once, ends with lane 0's value). */
inline void storeLanes (Pair p, double& a, double& b) noexcept
{
    b = p.lane (1);
    a = p.lane (0);
}

/** A first-order section of each of two detectors, run side by side. */
struct PairFirstOrder
{
    Pair b0, b1, c1, x1, y1;

    PairFirstOrder (const FirstOrderSection& a, const FirstOrderSection& b) noexcept
        : b0 (Pair::of (a.b0, b.b0)), b1 (Pair::of (a.b1, b.b1)), c1 (Pair::of (a.c1, b.c1)),
          x1 (Pair::of (a.x1, b.x1)), y1 (Pair::of (a.y1, b.y1))
    {
    }

    Pair process (Pair x) noexcept
    {
        const Pair y = b0 * x + b1 * x1 + c1 * y1;
        x1 = x;
        y1 = y;
        return y;
    }

    /** Writes the histories back. */
    void store (FirstOrderSection& a, FirstOrderSection& b) const noexcept
    {
        storeLanes (x1, a.x1, b.x1);
        storeLanes (y1, a.y1, b.y1);
    }
};

/** A third-order section of each of two detectors, run side by side. */
struct PairThirdOrder
{
    Pair b0, b1, b2, b3, c1, c2, c3, x1, x2, x3, y1, y2, y3;

    PairThirdOrder (const ThirdOrderSection& a, const ThirdOrderSection& b) noexcept
        : b0 (Pair::of (a.b0, b.b0)), b1 (Pair::of (a.b1, b.b1)), b2 (Pair::of (a.b2, b.b2)),
          b3 (Pair::of (a.b3, b.b3)), c1 (Pair::of (a.c1, b.c1)), c2 (Pair::of (a.c2, b.c2)),
          c3 (Pair::of (a.c3, b.c3)), x1 (Pair::of (a.x1, b.x1)), x2 (Pair::of (a.x2, b.x2)),
          x3 (Pair::of (a.x3, b.x3)), y1 (Pair::of (a.y1, b.y1)), y2 (Pair::of (a.y2, b.y2)),
          y3 (Pair::of (a.y3, b.y3))
    {
    }

    Pair process (Pair x) noexcept { return thirdOrderStep (*this, x, x1, x2, x3, y1, y2, y3); }

    void store (ThirdOrderSection& a, ThirdOrderSection& b) const noexcept
    {
        storeLanes (x1, a.x1, b.x1);
        storeLanes (x2, a.x2, b.x2);
        storeLanes (x3, a.x3, b.x3);
        storeLanes (y1, a.y1, b.y1);
        storeLanes (y2, a.y2, b.y2);
        storeLanes (y3, a.y3, b.y3);
    }
};

/** The gain smoother of one detector, its state in locals across a block: its speed follows the
    transients of the power, a gain that must fall fast takes the attack smoother and one that
    falls a little blends towards it. */
struct GainSmootherLane
{
    ZirraDetector& detector;
    design::OnePole coefficients;
    double frequency, x1, y1, held;

    explicit GainSmootherLane (ZirraDetector& d) noexcept
        : detector (d), coefficients { d.gainSmoother.b0, d.gainSmoother.b1, d.gainSmoother.c1 },
          frequency (d.gainSmootherFrequency), x1 (d.gainSmoother.x1), y1 (d.gainSmoother.y1), held (d.heldGain)
    {
    }

    /** One step towards the curve's gain z, at the release speed given. */
    double step (double z, double speed) noexcept
    {
        // A gain at or below the curve's, the usual case, blends nothing in, as an e of 0 does:
        // telling it by comparison keeps the division off the way to the branches.
        double e = 0.0;
        if (! design::ratioNotAboveOne (held, z))
            e = held / z - 1.0;
        design::OnePole c = detector.attackSmoother;
        if (! (e > jumpRatio))
        {
            const double w = design::blend (e, jumpRatio);
            if (w != 1.0)
            {
                const double f = (1.0 - w) * speed + w * detector.attackFrequency;
                if (f != frequency)
                {
                    coefficients = design::quickOnePole (f);
                    frequency = f;
                }
                c = coefficients;
            }
        }
        const double y = c.b0 * z + c.b1 * x1 + c.c1 * y1;
        x1 = z;
        y1 = y;
        held = y;
        return y;
    }

    void store() const noexcept
    {
        design::setCoefficients (detector.gainSmoother, coefficients);
        detector.gainSmootherFrequency = frequency;
        detector.gainSmoother.x1 = x1;
        detector.gainSmoother.y1 = y1;
        detector.heldGain = held;
    }
};

/** The detectors' steps over a block, for one detector or two side by side, all in one loop so
    that the recursions of each sample overlap: the filters and the power smoother run on both
    lanes in one register (a lone detector as two equal lanes); the gain smoother, whose branches
    and coefficient redesigns follow each lane's own gain, runs per lane. Each detector gets
    exactly what it gets on its own. The states sit in locals across the block (written back at
    the end) so that they stay in registers as far as they fit. */
template <int N>
void processLanes (ZirraDetector* const (&d)[N], const double* const (&input)[N], double* const (&gains)[N], int n) noexcept
{
    static_assert (N == 1 || N == 2);
    ZirraDetector& a = *d[0];
    ZirraDetector& b = *d[N - 1];
    const double* inputA = input[0];
    const double* inputB = input[N - 1];

    PairFirstOrder h200 (a.tiltHighPass200, b.tiltHighPass200);
    PairFirstOrder h20 (a.tiltHighPass20, b.tiltHighPass20);
    PairFirstOrder h2 (a.tiltHighPass2, b.tiltHighPass2);
    PairThirdOrder tilt (a.tiltLowPass, b.tiltLowPass);
    PairFirstOrder slowPower (a.slowPower, b.slowPower);
    PairFirstOrder smoother (a.powerSmoother, b.powerSmoother);
    Pair smoothed = Pair::of (a.smoothedPower, b.smoothedPower);
    const Pair one = Pair::all (1.0);
    const Pair jump = Pair::all (jumpRatio);
    const Pair inverseThreshold = Pair::of (a.inverseThreshold, b.inverseThreshold);
    const Pair kneeEnd = Pair::of (a.curve.kneeEnd, b.curve.kneeEnd);
    const Pair kneeSquare = Pair::of (a.curve.kneeSquare, b.curve.kneeSquare);
    const Pair kneeCube = Pair::of (a.curve.kneeCube, b.curve.kneeCube);
    const Pair transientFrequency = Pair::of (a.transientFrequency, b.transientFrequency);
    const Pair releaseFrequency = Pair::of (a.releaseFrequency, b.releaseFrequency);
    const Pair tenDb = Pair::all (tenDbPowerRatio);
    const Pair zero = Pair::all (0.0);
    // The release speed for a transient weight; with no transient (most samples) always the same.
    const auto releaseSpeed = [&] (Pair wt) { return wt * transientFrequency + (one - wt) * releaseFrequency; };
    const Pair restingSpeed = releaseSpeed (zero);

    // The display takes the largest level of the block, found as the levels come: the first
    // level (never NaN) is greater than the start, then each one greater than the largest so far.
    Pair largestLevel = Pair::all (-std::numeric_limits<double>::infinity());

    GainSmootherLane gainA (a);
    GainSmootherLane gainB (b);
    for (int i = 0; i < n; ++i)
    {
        // The tilt, its low-pass and the slow power, then the smoothed power: rises of the
        // power pass the smoother at once, in proportion to how far they jump.
        const Pair x = Pair::of (inputA[i], inputB[i]);
        const Pair t = h200.process (x) + h20.process (x) + h2.process (x);
        const Pair p = tilt.process (t * t);
        const Pair slow = slowPower.process (p);
        // Where neither lane's power rises (most samples) the blend is 0, told without dividing;
        // its own branch lets the compiler drop the exact product by 1 from the recursion.
        const Pair smoothedStep = smoother.b0 * p + smoother.b1 * smoother.x1 + smoother.c1 * smoother.y1;
        Pair power;
        if (notAboveOne (p, smoothed))
            power = smoothedStep * (one - zero) + zero * p;
        else
        {
            const Pair w = blend (p / smoothed - one, jump);
            power = smoothedStep * (one - w) + w * p;
        }
        smoother.x1 = p;
        smoother.y1 = power;
        smoothed = power;

        // What the gain smoother needs of the power: the level, the curve's gain (the knee
        // polynomial at once when both lanes are below the knee's end, the usual case) and the
        // release speed, which follows the transients of the power.
        const Pair lv = squareRoot (notBelowZero (power));
        largestLevel = greaterOf (lv, largestLevel);
        const Pair v = lv * inverseThreshold;
        const Pair target = (v < kneeEnd).all() ? one + kneeSquare * v * v + kneeCube * v * v * v
                                                : Pair::of (a.curve.gain (v.lane (0)), b.curve.gain (v.lane (1)));
        const Pair speed = belowTenDb (power, slow) ? restingSpeed : releaseSpeed (blend (power / slow - tenDb, tenDb));

        gains[0][i] = gainA.step (target.lane (0), speed.lane (0));
        if constexpr (N == 2)
            gains[1][i] = gainB.step (target.lane (1), speed.lane (1));
    }
    h200.store (a.tiltHighPass200, b.tiltHighPass200);
    h20.store (a.tiltHighPass20, b.tiltHighPass20);
    h2.store (a.tiltHighPass2, b.tiltHighPass2);
    tilt.store (a.tiltLowPass, b.tiltLowPass);
    slowPower.store (a.slowPower, b.slowPower);
    smoother.store (a.powerSmoother, b.powerSmoother);
    storeLanes (smoothed, a.smoothedPower, b.smoothedPower);
    if (n > 0)
        for (int l = 0; l < N; ++l)
            stepDisplayPeak (d[l]->displaySmoother, d[l]->displayLevelDb, largestLevel.lane (l));
    if constexpr (N == 2)
        gainB.store();
    gainA.store();
}
} // namespace

void ZirraDetector::process (const double* input, double* gains, int n) noexcept
{
    processLanes<1> ({ this }, { input }, { gains }, n);
}

void ZirraDetector::processPair (ZirraDetector& a, ZirraDetector& b, const double* inputA, const double* inputB,
                                 double* gainsA, double* gainsB, int n) noexcept
{
    processLanes<2> ({ &a, &b }, { inputA, inputB }, { gainsA, gainsB }, n);
}

void ZirraDetector::reset() noexcept
{
    resetDisplayLevel (displaySmoother, displayLevelDb, levelFloorDb);
    tiltLowPass.reset();
    powerSmoother.reset();
    slowPower.reset();
    tiltHighPass200.reset();
    tiltHighPass20.reset();
    tiltHighPass2.reset();
    smoothedPower = 0.0;
    gainSmoother.x1 = 1.0;
    gainSmoother.y1 = compressor_design::steadyState (gainSmoother, 1.0);
    heldGain = 1.0;
}
} // namespace vantel
