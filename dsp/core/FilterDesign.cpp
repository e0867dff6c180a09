#include "dsp/core/FilterDesign.h"

#include "dsp/core/EngineConstants.h"

#include <cmath>

namespace vantel
{
namespace
{
// -3 dB frequency of the third-order Bessel prototype, by which its s is scaled.
constexpr double besselThirdOrderCorner = 1.7556723686812092;
// Damping of the two sections of a fourth-order Butterworth prototype: 2 cos(3 pi / 8) and
// 2 cos(pi / 8).
constexpr double butterworth4Damping[2] = { 0.7653668647301795, 1.8477590650225735 };

// K of the bilinear transform for a frequency below half the rate.
double tangent (double frequency, double rate) noexcept { return std::tan (pi * (frequency / rate)); }
} // namespace

FirstOrderCoefficients designFirstOrderLowPass (double frequency, double rate) noexcept
{
    if (! belowHalfRate (frequency, rate))
        return {};
    const double a = 1.0 / tangent (frequency, rate);
    const double b = 1.0 / (1.0 + a);
    return { b, b, (a - 1.0) / (a + 1.0) };
}

FirstOrderCoefficients designFirstOrderHighPass (double frequency, double rate) noexcept
{
    // One minus the low-pass, so that the two add up to the input to rounding; the identity
    // low-pass at and above half the rate leaves nothing here.
    const FirstOrderCoefficients low = designFirstOrderLowPass (frequency, rate);
    return { 1.0 - low.b0, -low.b1 - low.a1, low.a1 };
}

BiquadCoefficients designFirstOrderBand (double lowFrequency, double highFrequency, double scale, double rate) noexcept
{
    const FirstOrderCoefficients h = designFirstOrderHighPass (lowFrequency, rate);
    const FirstOrderCoefficients l = designFirstOrderLowPass (highFrequency, rate);
    return { scale * h.b0 * l.b0,
             scale * (h.b0 * l.b1 + h.b1 * l.b0),
             scale * h.b1 * l.b1,
             h.a1 + l.a1,
             -h.a1 * l.a1 };
}

BiquadCoefficients designSecondOrderLowPass (double frequency, double rate, double inverseQ) noexcept
{
    if (! belowHalfRate (frequency, rate))
        return {};
    const double k = 1.0 / tangent (frequency, rate);
    const double q = k * inverseQ;
    const double n = k * k + q + 1.0;
    return { 1.0 / n, 2.0 / n, 1.0 / n, 2.0 * (k * k - 1.0) / n, -(k * k - q + 1.0) / n };
}

void designButterworth4 (BiquadCoefficients (&sections)[2], double frequency, double rate, bool highPass) noexcept
{
    if (! belowHalfRate (frequency, rate))
    {
        for (auto& s : sections)
            s = highPass ? BiquadCoefficients { 0.0, 0.0, 0.0, 0.0, 0.0 } : BiquadCoefficients {};
        return;
    }
    const double a = 1.0 / tangent (frequency, rate);
    const double w = a * a;
    // Prototype numerator s^2 (high-pass) or 1 (low-pass) over s^2 + damping s + 1.
    const double p2 = highPass ? 1.0 : 0.0;
    const double p0 = highPass ? 0.0 : 1.0;
    for (int s = 0; s < 2; ++s)
    {
        const double q1 = butterworth4Damping[s];
        const double d = w + q1 * a + 1.0;
        sections[s] = { (p0 + p2 * w) / d, 2.0 * (p0 - p2 * w) / d, (p2 * w + p0) / d,
                        -2.0 * (1.0 - w) / d, -(w - q1 * a + 1.0) / d };
    }
}

ThirdOrderCoefficients designBesselLowPass (double frequency, double rate) noexcept
{
    if (! belowHalfRate (frequency, rate))
        return {};
    const double l = besselThirdOrderCorner / tangent (frequency, rate);
    const double l2 = l * l;
    const double l3 = l2 * l;
    const double d = l3 + 6.0 * l2 + 15.0 * l + 15.0;
    return { 15.0 / d, 45.0 / d, 45.0 / d, 15.0 / d,
             (3.0 * l3 + 6.0 * l2 - 15.0 * l - 45.0) / d,
             (-3.0 * l3 + 6.0 * l2 + 15.0 * l - 45.0) / d,
             (l3 - 6.0 * l2 + 15.0 * l - 15.0) / d };
}
} // namespace vantel
