#include "dsp/modules/LevelMath.h"

namespace vantel
{
namespace
{
// Sixth-degree fit of 20 log10(g) on 0.1 .. 1.01, lowest power first.
constexpr double meterPolynomial[] = { -31.282444, 155.674992, -520.770336, 1121.945,
                                       -1403.141,  927.08179,  -249.560792 };
constexpr double polynomialLow = 0.1;
constexpr double polynomialHigh = 1.01;
// Smallest gain the logarithmic branch reads: -100 dB.
constexpr double meterGainFloor = 1e-5;
} // namespace

double fastGainToDb (double gain) noexcept
{
    if (gain >= polynomialLow && gain <= polynomialHigh)
    {
        double y = meterPolynomial[6];
        for (int k = 5; k >= 0; --k)
            y = y * gain + meterPolynomial[k];
        return y;
    }
    // fmax, not a comparison: a NaN gain must land on the floor rather than propagate.
    return std::log (std::fmax (gain, meterGainFloor)) * gainToDbFactor;
}
} // namespace vantel
