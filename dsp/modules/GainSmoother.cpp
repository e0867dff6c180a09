#include "dsp/modules/GainSmoother.h"

#include "dsp/core/FilterDesign.h"

#include <cstring>

namespace vantel
{
namespace
{
/** Corner of the input-gain glide, Hz. */
constexpr double gainGlideFrequency = 2.0;

/** Equal bit patterns: unlike ==, tells -0 from +0 and finds a NaN equal to itself. */
bool sameBits (double a, double b) noexcept { return std::memcmp (&a, &b, sizeof (double)) == 0; }
} // namespace

void GainSmoother::prepare (double rate) noexcept
{
    const auto c = designFirstOrderLowPass (gainGlideFrequency, rate);
    b0 = c.b0;
    b1 = c.b1;
    a1 = c.a1;
}

void GainSmoother::settle (double target0, double target1) noexcept
{
    const double targets[2] = { target0, target1 };
    for (int lane = 0; lane < 2; ++lane)
    {
        previousInput[lane] = targets[lane];
        previousOutput[lane] = (b0 + b1) * targets[lane] / (1.0 - a1);
    }
}

bool GainSmoother::holds (double target0, double target1) const noexcept
{
    const double targets[2] = { target0, target1 };
    for (int lane = 0; lane < 2; ++lane)
        if (! sameBits (previousInput[lane], targets[lane]) || ! sameBits (next (lane, targets[lane]), previousOutput[lane]))
            return false;
    return true;
}
} // namespace vantel
