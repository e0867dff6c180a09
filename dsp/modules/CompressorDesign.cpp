#include "dsp/modules/CompressorDesign.h"

#include "dsp/core/EngineConstants.h"
#include "dsp/modules/FirstOrderDesign.h"

#include <cmath>

namespace vantel::compressor_design
{
namespace
{
// ln(10)/2: a one-pole at this many radians per second, divided by T, decays 10 dB in T seconds.
constexpr double tenDbDecayRadians = 1.151292546497023;
// The same figure as the band compressors' exact design uses it.
constexpr double tenDbDecayRadiansExact = 1.1512925464970227;
// Quality factor of the rumble high-pass sections (alpha = sin(w) / (2 Q)).
constexpr double rumbleTwoQ = 0.77;
// 1 / Q of a second-order Butterworth section.
constexpr double butterworthInverseQ = 1.0 / 0.7071067811865476;
// Third-order Bessel prototype 15 / (s^3 + 6 s^2 + 15 s + 15), its s scaled so that -3 dB falls
// on the design frequency.
constexpr double besselScale = 1.7556723686812092;
// Denominators of the two sections of a fourth-order Butterworth prototype: 2 cos(3 pi / 8) and
// 2 cos(pi / 8).
constexpr double butterworth4Damping[2] = { 0.7653668647301795, 1.8477590650225735 };
} // namespace

double blend (double d, double width) noexcept
{
    if (d > width)
        return 1.0;
    if (! (d > 0.0))
        return 0.0;
    const double t = d / width;
    const double t2 = t * t;
    return 35.0 * t2 * t2 - 84.0 * t2 * t2 * t + 70.0 * t2 * t2 * t2 - 20.0 * t2 * t2 * t2 * t;
}

OnePole quickOnePole (double f) noexcept
{
    if (! (f < 0.5))
        return { 1.0, 0.0, 0.0 };
    const double k = 1.0 / (pi * f);
    const double b = 1.0 / (1.0 + k);
    return { b, b, (k - 1.0) / (k + 1.0) };
}

void setCoefficients (FirstOrderSection& section, const OnePole& c) noexcept
{
    section.b0 = c.b0;
    section.b1 = c.b1;
    section.c1 = c.c1;
}

void designLowPass (FirstOrderSection& section, double hz, double rate) noexcept
{
    const auto c = designFirstOrderLowPass (hz, rate);
    setCoefficients (section, { c.b0, c.b1, c.a1 });
}

void designHighPass (FirstOrderSection& section, double hz, double rate) noexcept
{
    const double f = hz / rate;
    if (! (f < 0.5))
    {
        setCoefficients (section, { 1.0, 0.0, 0.0 });
        return;
    }
    const double k = 1.0 / std::tan (pi * f);
    setCoefficients (section, { k / (k + 1.0), -k / (k + 1.0), (k - 1.0) / (k + 1.0) });
}

void designButterworthLowPass (BiquadFilter& section, double f) noexcept
{
    if (! (f < 0.5))
    {
        section.setPassThrough();
        return;
    }
    const double k = 1.0 / std::tan (pi * f);
    const double l = k * k + k * butterworthInverseQ + 1.0;
    section.b0 = 1.0 / l;
    section.b1 = 2.0 / l;
    section.b2 = 1.0 / l;
    section.a0 = 1.0;
    section.c1 = -2.0 * (1.0 - k * k) / l;
    section.c2 = -(k * k - k * butterworthInverseQ + 1.0) / l;
}

void designRumbleHighPass (BiquadFilter& section, double f) noexcept
{
    const double w = 2.0 * pi * f;
    const double cw = std::cos (w);
    const double alpha = std::sin (w) / rumbleTwoQ;
    const double n = 1.0 + alpha;
    section.b0 = 0.5 * (1.0 + cw) / n;
    section.b1 = -(1.0 + cw) / n;
    section.b2 = section.b0;
    section.a0 = 1.0;
    section.c1 = 2.0 * cw / n;
    section.c2 = -(1.0 - alpha) / n;
}

void designBesselLowPass (ThirdOrderSection& section, double f) noexcept
{
    if (! (f < 0.5))
    {
        section.b0 = 1.0;
        section.b1 = section.b2 = section.b3 = 0.0;
        section.a0 = 1.0;
        section.c1 = section.c2 = section.c3 = 0.0;
        return;
    }
    const double l = besselScale / std::tan (pi * f);
    const double l2 = l * l;
    const double l3 = l2 * l;
    const double d = l3 + 6.0 * l2 + 15.0 * l + 15.0;
    section.b0 = section.b3 = 15.0 / d;
    section.b1 = section.b2 = 45.0 / d;
    section.a0 = 1.0;
    section.c1 = (3.0 * l3 + 6.0 * l2 - 15.0 * l - 45.0) / d;
    section.c2 = (-3.0 * l3 + 6.0 * l2 + 15.0 * l - 45.0) / d;
    section.c3 = (l3 - 6.0 * l2 + 15.0 * l - 15.0) / d;
}

double followerCoefficient (double f) noexcept { return 1.0 / (1.0 / (2.0 * pi * f) + 1.0); }

double tenDbFrequency (double seconds, double rate) noexcept
{
    return tenDbDecayRadians / (2.0 * pi * seconds) / rate;
}

double exactOnePoleCoefficient (double seconds, double rate) noexcept
{
    const double hz = tenDbDecayRadiansExact / (2.0 * pi * seconds);
    const double c = std::cos (2.0 * pi * hz / rate);
    return (c - 1.0) + std::sqrt ((c - 1.0) * (c - 3.0));
}

void designButterworth4 (BiquadFilter (&sections)[2], double hz, double rate, bool highPass) noexcept
{
    const double a = 1.0 / std::tan (pi * hz / rate);
    const double w = a * a;
    for (int s = 0; s < 2; ++s)
    {
        // Prototype (P2 s^2 + P1 s + P0) / (s^2 + damping s + 1).
        const double p2 = highPass ? 1.0 : 0.0;
        const double p1 = 0.0;
        const double p0 = highPass ? 0.0 : 1.0;
        const double q1 = butterworth4Damping[s];
        const double d = w + q1 * a + 1.0;
        BiquadFilter& section = sections[s];
        section.b0 = (p0 + p2 * w + p1 * a) / d;
        section.b1 = 2.0 * (p0 - p2 * w) / d;
        section.b2 = (p2 * w - p1 * a + p0) / d;
        section.a0 = 1.0;
        section.c1 = -2.0 * (1.0 - w) / d;
        section.c2 = -(w - q1 * a + 1.0) / d;
    }
}

double steadyState (const FirstOrderSection& section, double input) noexcept
{
    return input * (section.b0 + section.b1) / (1.0 - section.c1);
}
} // namespace vantel::compressor_design
