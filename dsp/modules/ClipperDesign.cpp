/*
 * Designs the clipper's filter coefficients for the rate its core runs at and solves the
 * per-sample band gains of "B. Wall". The designs are independent of one another, except that
 * deemphasis inverts whatever emphasis returned. solveBandGains is a pure function of one sample's
 * values and keeps no state between calls.
 */
#include "dsp/modules/ClipperDesign.h"

#include "dsp/modules/LevelMath.h"

#include <algorithm>
#include <cmath>

namespace vantel::clipper
{
namespace
{
constexpr double lfSplitHz = 2000.0;
constexpr double lfGainSmootherHz = 100.0;
constexpr double emphasisHz = 6000.0;
constexpr double emphasisDb = 6.0;
/** 2 Q of the emphasis shelf (Q 0.6). */
constexpr double emphasisTwoQ = 1.2;
/** Corner of the band envelope smoothers, Hz. */
constexpr double envelopeHz = 25.0 / 3.0;
/** Newton iterations of the band solver, and the step below which it has converged. */
constexpr int solverSteps = 10;
constexpr double solverTolerance = 0.00000001;
/** Smallest share of the envelope a band is weighted with. */
constexpr double minimumBandWeight = 0.01;

} // namespace

const double lowEnvelopeWeight = dbToGain (-6.0);
const double highEnvelopeWeight = dbToGain (6.0);
const double bandThresholdScale = dbToGain (-3.0);

FirstOrderCoefficients bandLow (double fs) noexcept { return designFirstOrderLowPass (lowCrossoverHz, fs); }

BiquadCoefficients bandMid (double fs) noexcept { return designFirstOrderBand (lowCrossoverHz, highCrossoverHz, midBandScale, fs); }

FirstOrderCoefficients bandHigh (double fs) noexcept { return designFirstOrderHighPass (highCrossoverHz, fs); }

FirstOrderCoefficients lfSplit (double fs) noexcept { return designFirstOrderLowPass (lfSplitHz, fs); }

BiquadCoefficients lfGainSmoother (double fs) noexcept
{
    // A zero or NaN rate makes f infinite or NaN, which fails f < 0.5 and takes the early return.
    const double f = lfGainSmootherHz / fs;
    if (! (f < 0.5))
        return {};
    const double w = 2.0 * pi * f;
    const double c = std::cos (w);
    const double s = std::sin (w);
    // The numerator taps sum to 4 b0 = 12(1 - c) / d, and 1 - c1 - c2 works out to the same, so
    // the gain at DC is exactly 1.
    const double d = 4.0 - 2.0 * c + 3.0 * s;
    const double b0 = 3.0 * (1.0 - c) / d;
    return { b0, 2.0 * b0, b0, (8.0 * c - 4.0) / d, (2.0 * c + 3.0 * s - 4.0) / d };
}

BiquadCoefficients emphasis (double fs) noexcept
{
    const double f = emphasisHz / fs;
    if (! (f < 0.5))
        return {};
    // a is the square root of the +6 dB amplitude gain, so the shelf's top settles at a squared,
    // the full +6 dB.
    const double a = std::sqrt (dbToGain (emphasisDb));
    const double w = 2.0 * pi * f;
    const double c = std::cos (w);
    const double alpha = std::sin (w) / emphasisTwoQ;
    const double t = 2.0 * std::sqrt (a) * alpha;
    const double a0 = (a + 1.0) - (a - 1.0) * c + t;
    return { a * ((a + 1.0) + (a - 1.0) * c + t) / a0,
             -2.0 * a * ((a - 1.0) + (a + 1.0) * c) / a0,
             a * ((a + 1.0) + (a - 1.0) * c - t) / a0,
             -2.0 * ((a - 1.0) - (a + 1.0) * c) / a0,
             -((a + 1.0) - (a - 1.0) * c - t) / a0 };
}

BiquadCoefficients deemphasis (const BiquadCoefficients& e) noexcept
{
    // Swapping numerator and feedback of y = b0 x + b1 x1 + b2 x2 + c1 y1 + c2 y2, then dividing
    // through by b0, gives the inverse response; b0 must be non-zero.
    return { 1.0 / e.b0, -e.c1 / e.b0, -e.c2 / e.b0, -e.b1 / e.b0, -e.b2 / e.b0 };
}

FirstOrderCoefficients envelopeOnePole (double fs) noexcept { return designFirstOrderLowPass (envelopeHz, fs); }

ThirdOrderCoefficients envelopeSmoother (double fs) noexcept { return designBesselLowPass (envelopeHz, fs); }

BandGains solveBandGains (double a1, double a2, double a3, double e1, double e2, double e3, double gT) noexcept
{
    e1 = std::max (e1, 0.0);
    e2 = std::max (e2, 0.0);
    e3 = std::max (e3, 0.0);
    const double energy = e1 + e2 + e3;
    const double a = a1 + a2 + a3;
    // A unit gain asked, or all envelopes silent, gives the default BandGains with every gain 1.
    if (gT == 1.0 || energy == 0.0)
        return {};

    // With the 0.01 floor a silent band still takes a small share, so the weights can sum slightly
    // above 1.
    const double w1 = std::max (minimumBandWeight, e1 / energy);
    const double w2 = std::max (minimumBandWeight, e2 / energy);
    const double w3 = std::max (minimumBandWeight, e3 / energy);
    const double target = gT * a;

    // Newton's method on sum(ab / (1 + wb k)) = target, which falls and is convex in k: from the
    // linear estimate the steps approach the root from below.
    double k = (1.0 - gT) * a / (w1 * a1 + w2 * a2 + w3 * a3);
    for (int step = 0; step < solverSteps; ++step)
    {
        const double d1 = 1.0 + w1 * k;
        const double d2 = 1.0 + w2 * k;
        const double d3 = 1.0 + w3 * k;
        const double f = a1 / d1 + a2 / d2 + a3 / d3 - target;
        const double slope = -(a1 * w1 / (d1 * d1) + a2 * w2 / (d2 * d2) + a3 * w3 / (d3 * d3));
        const double delta = f / slope;
        k -= delta;
        if (std::fabs (delta) < solverTolerance)
            break;
    }
    // A requested gain above 1 puts the root below zero, and then no band is reduced.
    if (k < 0.0)
        return {};
    // Example: a1 = a2 = a3 = 1 with equal envelopes (each w = 1/3) and gT = 0.5. The start k is
    // 1.5 and Newton climbs to 3, so every band gain is 1 / (1 + 1) = 0.5, and 0.5 + 0.5 + 0.5 =
    // 1.5 = target.
    return { 1.0 / (1.0 + w1 * k), 1.0 / (1.0 + w2 * k), 1.0 / (1.0 + w3 * k), gT };
}
} // namespace vantel::clipper
