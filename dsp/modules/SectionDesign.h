#pragma once

#include "dsp/core/EngineConstants.h"
#include "dsp/modules/FirstOrderDesign.h"

#include <cmath>

// Coefficient designs of the HF limiter and the clipper beside the chain's first-order low-pass,
// and the writers that put designed coefficients into one- or two-lane sections. Feedback
// coefficients are stored with the sign under which they are added.
namespace vantel
{
/** Coefficients of a second-order section (feedback coefficients stored negated). */
struct BiquadCoefficients
{
    double b0 = 0.0, b1 = 0.0, b2 = 0.0, c1 = 0.0, c2 = 0.0;
};

/** Bilinear first-order high-pass at `frequency` for `rate`, pre-warped: the complement of
    designFirstOrderLowPass. At or above half the rate it passes nothing (all coefficients 0). */
inline FirstOrderCoefficients designFirstOrderHighPass (double frequency, double rate) noexcept
{
    if (! (frequency / rate < 0.5))
        return { 0.0, 0.0, 0.0 };
    const double k = 1.0 / std::tan (pi * frequency / rate);
    const double b = k / (k + 1.0);
    return { b, -b, (k - 1.0) / (k + 1.0) };
}

/** Writes first-order coefficients into a one- or two-lane section; its state stays. */
template <typename Section>
void setCoefficients (Section& section, const FirstOrderCoefficients& c) noexcept
{
    section.b0 = c.b0;
    section.b1 = c.b1;
    section.c1 = c.a1;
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
