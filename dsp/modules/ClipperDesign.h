#pragma once

#include "dsp/core/FilterDesign.h"

// Filter designs and the band-gain solver of the clipper, shared by the stereo and the
// one-channel record. Every design takes the rate at which the clipper's core runs (the chain
// rate, or twice it with the clipper's own oversampling).
namespace vantel::clipper
{
/** Low band: first-order low-pass at the lower crossover. */
FirstOrderCoefficients bandLow (double fs) noexcept;
/** Mid band: high-pass at the lower crossover times low-pass at the upper one, scaled so that
    the three bands sum to unity. */
BiquadCoefficients bandMid (double fs) noexcept;
/** High band: first-order high-pass at the upper crossover. */
FirstOrderCoefficients bandHigh (double fs) noexcept;
/** "LF Clipper" split: first-order low-pass below which the clipped signal is restored. */
FirstOrderCoefficients lfSplit (double fs) noexcept;
/** "LF Clipper" gain smoother: second-order Bessel low-pass, unity at DC. */
BiquadCoefficients lfGainSmoother (double fs) noexcept;
/** "Open" pre-emphasis: high shelf lifting the top before the clip. */
BiquadCoefficients emphasis (double fs) noexcept;
/** The exact inverse of an emphasis section. */
BiquadCoefficients deemphasis (const BiquadCoefficients& e) noexcept;
/** "B. Wall" band envelope smoother for Eco: one-pole low-pass. */
FirstOrderCoefficients envelopeOnePole (double fs) noexcept;
/** "B. Wall" band envelope smoother otherwise: third-order Bessel low-pass. */
ThirdOrderCoefficients envelopeSmoother (double fs) noexcept;

/** Gains of the three bands of one sample and the gain reported for them. */
struct BandGains
{
    double g1 = 1.0, g2 = 1.0, g3 = 1.0, reported = 1.0;
};

/** "B. Wall" band solver for one sample of one lane: a1..a3 are the rectified bands, e1..e3 their
    smoothed (weighted) envelopes, gT the gain the curve asks of the bands' sum. Spreads the
    reduction over the bands in proportion to their envelope share so that
    g1·a1 + g2·a2 + g3·a3 = gT·(a1 + a2 + a3). Unit gains when nothing is to be reduced, when no
    envelope energy is present, or when the solution is negative. */
BandGains solveBandGains (double a1, double a2, double a3, double e1, double e2, double e3, double gT) noexcept;

/** Scales a band envelope before smoothing: the low band counts 6 dB less, the high 6 dB more. */
extern const double lowEnvelopeWeight;
extern const double highEnvelopeWeight;
/** Each band of "Open" and "LF Clipper" is clipped this far (-3 dB) below the threshold. */
extern const double bandThresholdScale;
/** Floor of the smoothed "LF Clipper" gain by which the low part is divided. */
inline constexpr double lfGainFloor = 0.000001;
} // namespace vantel::clipper
