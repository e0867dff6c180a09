#pragma once

#include <cmath>

// Coefficient designs shared by the HF limiter and the clipper: first-order low- and high-pass
// sections by the bilinear transform, prewarped at the design frequency. The sections store their
// feedback coefficient with the sign under which it is added (y = b0 x + b1 x1 + c1 y1).
namespace vantel
{
/** Coefficients of a first-order section. */
struct FirstOrderCoefficients
{
    double b0 = 0.0, b1 = 0.0, c1 = 0.0;
};

/** Coefficients of a second-order section (feedback coefficients stored negated). */
struct BiquadCoefficients
{
    double b0 = 0.0, b1 = 0.0, b2 = 0.0, c1 = 0.0, c2 = 0.0;
};

/** pi in double precision, as the designs multiply it. */
inline constexpr double designPi = 3.141592653589793;

/** Low-pass at f Hz for rate fs; at or above half the rate the identity (b0 = 1). */
inline FirstOrderCoefficients firstOrderLowPass (double f, double fs) noexcept
{
    if (f / fs >= 0.5)
        return { 1.0, 0.0, 0.0 };
    const double k = 1.0 / std::tan (designPi * f / fs);
    const double b = 1.0 / (k + 1.0);
    return { b, b, (k - 1.0) / (k + 1.0) };
}

/** High-pass at f Hz for rate fs, the complement of the low-pass; at or above half the rate it
    passes nothing (all coefficients 0). */
inline FirstOrderCoefficients firstOrderHighPass (double f, double fs) noexcept
{
    if (f / fs >= 0.5)
        return {};
    const double k = 1.0 / std::tan (designPi * f / fs);
    const double b = k / (k + 1.0);
    return { b, -b, (k - 1.0) / (k + 1.0) };
}

/** Writes first-order coefficients into a one- or two-lane section; its state stays. */
template <typename Section>
void setCoefficients (Section& section, const FirstOrderCoefficients& c) noexcept
{
    section.b0 = c.b0;
    section.b1 = c.b1;
    section.c1 = c.c1;
}

/** Writes second-order coefficients (and a0 = 1) into a one- or two-lane biquad; its state stays. */
template <typename Section>
void setCoefficients (Section& section, const BiquadCoefficients& c) noexcept
{
    section.b0 = c.b0;
    section.b1 = c.b1;
    section.b2 = c.b2;
    section.a0 = 1.0;
    section.c1 = c.c1;
    section.c2 = c.c2;
}
} // namespace vantel
