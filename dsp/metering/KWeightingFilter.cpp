/*
 * Computes the coefficients of the K-weighting's two sections for a host rate and clears their
 * states. Each design divides an analog corner in rad/s by the rate to get the digital angle,
 * forms the terms from its cosine and sine, and divides through by a0 so that process() can omit
 * it.
 */
#include "dsp/metering/KWeightingFilter.h"

#include <cmath>

namespace vantel
{
namespace
{
constexpr double shelfOmegaHz = 9449.433619737723;     // 2 pi 1503.924: the shelf's corner, rad/s
constexpr double shelfGain = 1.2589254117941673;        // A = 10^(4/40), +4 dB
constexpr double shelfGainPlusOne = 2.2589254117941673; // A + 1
constexpr double shelfGainMinusOne = 0.2589254117941673; // A - 1
constexpr double shelfSlopeTerm = 1.5867737153067336;   // sqrt(2 A), Q = 1/sqrt(2)
constexpr double shelfTwiceGain = 2.5178508235883346;   // 2 A
constexpr double highPassOmegaHz = 238.95812006316928;  // 2 pi 38.0314: the high-pass corner, rad/s
} // namespace

void KWeightingFilter::designShelf (double rate) noexcept
{
    // At 48 kHz, w = 9449.43 / 48000 ≈ 0.197 rad; the same corner gives a larger angle at lower
    // rates.
    const double w = shelfOmegaHz / rate;
    const double c = std::cos (w);
    const double s = std::sin (w);
    const double a0 = shelfGainPlusOne - shelfGainMinusOne * c + shelfSlopeTerm * s;
    b0 = shelfGain * (shelfGainPlusOne + shelfGainMinusOne * c + shelfSlopeTerm * s) / a0;
    b1 = -shelfTwiceGain * (shelfGainMinusOne + shelfGainPlusOne * c) / a0;
    b2 = shelfGain * (shelfGainPlusOne + shelfGainMinusOne * c - shelfSlopeTerm * s) / a0;
    a1 = 2.0 * (shelfGainMinusOne - shelfGainPlusOne * c) / a0;
    a2 = (shelfGainPlusOne - shelfGainMinusOne * c - shelfSlopeTerm * s) / a0;
}

void KWeightingFilter::designHighPass (double rate) noexcept
{
    // With Q 0.5, the bandwidth term sin(w) / (2 Q) is sin(w) itself, so 1 + s serves as a0
    // throughout.
    const double w = highPassOmegaHz / rate;
    const double c = std::cos (w);
    const double s = std::sin (w);
    b0 = (1.0 + c) / 2.0 / (1.0 + s);
    b2 = b0;
    b1 = -(1.0 + c) / (1.0 + s);
    a1 = -2.0 * c / (1.0 + s);
    a2 = (1.0 - s) / (1.0 + s);
}

void KWeightingFilter::clearState() noexcept
{
    y1Left = y2Left = x1Left = x2Left = 0.0;
    y1Right = y2Right = x1Right = x2Right = 0.0;
}
} // namespace vantel
