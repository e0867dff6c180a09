#pragma once

namespace vantel
{
/** Coefficients of a first-order section y = b0 x + b1 x1 + a1 y1 (a1 is added). */
struct FirstOrderCoefficients
{
    double b0;
    double b1;
    double a1;
};

/** Bilinear first-order low-pass at `frequency` for `rate` (both Hz), pre-warped. At or above
    half the rate the section is the identity (b0 1, the rest 0). Used for the chain's meter and
    gain smoothers; the DC gain (b0 + b1) / (1 - a1) is 1. */
FirstOrderCoefficients designFirstOrderLowPass (double frequency, double rate) noexcept;
} // namespace vantel
