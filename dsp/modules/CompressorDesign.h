#pragma once

#include "dsp/core/BiquadFilter.h"
#include "dsp/core/EngineConstants.h"
#include "dsp/core/FilterDesign.h"
#include "dsp/core/FirstOrderSection.h"
#include "dsp/core/ThirdOrderSection.h"

// Small designs and shaping functions of the compressor (its filters come from
// dsp/core/FilterDesign.h). Frequencies named `f` are normalised (cycles per sample); the others
// are in Hz with the rate beside them.
namespace vantel::compressor_design
{
/** Coefficients of a first-order section y = b0 x + b1 x1 + c1 y1 (c1 is added). */
struct OnePole
{
    double b0;
    double b1;
    double c1;
};

/** Smooth 0..1 weight: 0 for d <= 0 (or not a number), 1 for d > width, between them the
    septic smoothstep 35t^4 - 84t^5 + 70t^6 - 20t^7 of t = d / width. */
inline double blend (double d, double width) noexcept
{
    if (d > width)
        return 1.0;
    if (! (d > 0.0))
        return 0.0;
    const double t = d / width;
    const double t2 = t * t;
    return 35.0 * t2 * t2 - 84.0 * t2 * t2 * t + 70.0 * t2 * t2 * t2 - 20.0 * t2 * t2 * t2 * t;
}

/** Whether blend (a / b - 1.0, width) is certainly 0, told without the division: for b above 0
    the quotient rounds above 1 exactly when a > b (a step of a above b is more than half a step
    of the quotient above 1). False where b is not above 0: there only the division tells. */
inline bool ratioNotAboveOne (double a, double b) noexcept { return b > 0.0 && ! (a > b); }

/** Whether blend (a / b - tenDbPowerRatio, width) is certainly 0, told without the division: a
    at most b times a little under 10 (that product, rounded, is never above 10 b, also below
    the normal range) keeps the quotient at most 10. False where b is not above 0 or so large
    that the product could overflow, and for a between the two, where only the division tells. */
constexpr double belowTenDbPowerRatio = 9.99;
constexpr double largestTenDbDenominator = 1e300;
inline bool ratioBelowTenDb (double a, double b) noexcept
{
    return b > 0.0 && b < largestTenDbDenominator && ! (a > b * belowTenDbPowerRatio);
}

/** Bilinear one-pole low-pass with k = 1 / (pi f) instead of a tangent, cheap enough to run per
    sample. */
inline OnePole quickOnePole (double f) noexcept
{
    if (! (f < 0.5))
        return { 1.0, 0.0, 0.0 };
    const double k = 1.0 / (pi * f);
    const double b = 1.0 / (1.0 + k);
    return { b, b, (k - 1.0) / (k + 1.0) };
}

/** Copies one-pole coefficients into a section, keeping its state. */
void setCoefficients (FirstOrderSection& section, const OnePole& c) noexcept;

/** Second-order high-pass with Q 0.385, the section the rumble filter doubles up. */
void designRumbleHighPass (BiquadFilter& section, double f) noexcept;

/** Step size of a one-pole follower at f: 1 / (1 / (2 pi f) + 1). */
double followerCoefficient (double f) noexcept;

/** Normalised frequency of a smoother that covers 10 dB in `seconds`. */
double tenDbFrequency (double seconds, double rate) noexcept;

/** Step size c of a smoother y += c (x - y) that covers 10 dB in `seconds`, exact for the
    sampled one-pole (no bilinear approximation). */
double exactOnePoleCoefficient (double seconds, double rate) noexcept;

/** The steady-state output of a first-order section for a constant input. */
double steadyState (const FirstOrderSection& section, double input) noexcept;
} // namespace vantel::compressor_design
