#pragma once
// The engine's filter designs, written once: bilinear transform with pre-warping
// (K = tan(pi f / rate), f = frequency / rate), coefficients of the one-, two- and three-pole
// sections, feedback coefficients stored with the sign under which they are added.
//
// At and above half the rate: a design frequency there (or one that is not a number) has no
// place in the sampled band. A low-pass or smoother then becomes the identity section (b0 1,
// every other coefficient 0) and passes the signal unchanged; a high-pass becomes the complement
// of that identity and passes nothing (every coefficient 0). So a band split into a low-pass and
// its high-pass still adds up to the input, and no design ever yields an unstable section.
namespace vantel
{
/** Coefficients of a first-order section y = b0 x + b1 x1 + a1 y1 (a1 is added). */
struct FirstOrderCoefficients
{
    double b0 = 1.0, b1 = 0.0, a1 = 0.0;
};

/** Coefficients of a second-order section y = b0 x + b1 x1 + b2 x2 + c1 y1 + c2 y2. */
struct BiquadCoefficients
{
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, c1 = 0.0, c2 = 0.0;
};

/** Coefficients of a third-order section, in the same form. */
struct ThirdOrderCoefficients
{
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, b3 = 0.0, c1 = 0.0, c2 = 0.0, c3 = 0.0;
};

/** True when `frequency` lies below half of `rate` (false for not a number): only there does a
    design place a section. */
inline bool belowHalfRate (double frequency, double rate) noexcept { return frequency / rate < 0.5; }

/** First-order low-pass; DC gain (b0 + b1) / (1 - a1) of 1. Identity at and above half the rate. */
FirstOrderCoefficients designFirstOrderLowPass (double frequency, double rate) noexcept;

/** First-order high-pass, the complement of the low-pass at the same frequency. Nothing passes
    at and above half the rate. */
FirstOrderCoefficients designFirstOrderHighPass (double frequency, double rate) noexcept;

/** Band of a high-pass at `lowFrequency` cascaded with a low-pass at `highFrequency` (both
    first-order, as above), scaled by `scale`: the mid band of a three-band split whose low band
    is the low-pass at `lowFrequency` and whose high band is the high-pass at `highFrequency`. */
BiquadCoefficients designFirstOrderBand (double lowFrequency, double highFrequency, double scale, double rate) noexcept;

/** Second-order low-pass with damping 1/Q = `inverseQ`, unity gain at DC: sqrt 2 is the
    Butterworth section, 2 the critically damped one (two equal real poles). Identity at and
    above half the rate. */
BiquadCoefficients designSecondOrderLowPass (double frequency, double rate, double inverseQ) noexcept;

/** 1/Q of a second-order Butterworth section: sqrt 2. */
inline constexpr double butterworthInverseQ = 1.4142135623730951;

/** Fourth-order Butterworth low-pass or high-pass as two second-order sections. At and above
    half the rate the low-pass sections are the identity and the high-pass sections pass nothing. */
void designButterworth4 (BiquadCoefficients (&sections)[2], double frequency, double rate, bool highPass) noexcept;

/** Third-order Bessel low-pass 15 / (s^3 + 6 s^2 + 15 s + 15), scaled so that its -3 dB point
    falls on `frequency`. Identity at and above half the rate. */
ThirdOrderCoefficients designBesselLowPass (double frequency, double rate) noexcept;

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

/** Writes third-order coefficients (and a0 = 1) into a one- or two-lane section; its state stays. */
template <typename Section>
void setCoefficients (Section& section, const ThirdOrderCoefficients& c) noexcept
{
    section.b0 = c.b0;
    section.b1 = c.b1;
    section.b2 = c.b2;
    section.b3 = c.b3;
    section.a0 = 1.0;
    section.c1 = c.c1;
    section.c2 = c.c2;
    section.c3 = c.c3;
}
} // namespace vantel
