#include "dsp/modules/CompressorDesign.h"

#include "dsp/core/EngineConstants.h"
#include "dsp/core/FilterDesign.h"

#include <cmath>

namespace vantel::compressor_design
{
namespace
{
// tenDbDecayRadians as the compressors' bilinear time design rounds it, one unit in the last
// place above the engine's figure.
constexpr double tenDbDecayRadiansRounded = 1.151292546497023;
// Quality factor of the rumble high-pass sections (alpha = sin(w) / (2 Q)).
constexpr double rumbleTwoQ = 0.77;
} // namespace

void setCoefficients (FirstOrderSection& section, const OnePole& c) noexcept
{
    section.b0 = c.b0;
    section.b1 = c.b1;
    section.c1 = c.c1;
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

double followerCoefficient (double f) noexcept { return 1.0 / (1.0 / (2.0 * pi * f) + 1.0); }

double tenDbFrequency (double seconds, double rate) noexcept
{
    return tenDbDecayRadiansRounded / (2.0 * pi * seconds) / rate;
}

double exactOnePoleCoefficient (double seconds, double rate) noexcept
{
    const double hz = tenDbDecayRadians / (2.0 * pi * seconds);
    const double c = std::cos (2.0 * pi * hz / rate);
    return (c - 1.0) + std::sqrt ((c - 1.0) * (c - 3.0));
}

double steadyState (const FirstOrderSection& section, double input) noexcept
{
    return input * (section.b0 + section.b1) / (1.0 - section.c1);
}
} // namespace vantel::compressor_design
