#include "dsp/modules/SoftKneeCurve.h"

#include "dsp/core/EngineConstants.h"

#include <cmath>

namespace vantel
{
void SoftKneeCurve::set (double newCeiling, double newKneeRatio) noexcept
{
    ceiling = newCeiling;
    kneeRatio = newKneeRatio;
    kneeStart = newCeiling * newKneeRatio;
    kneeWidth = newCeiling - kneeStart;
    kneeEnd = kneeStart + kneeSpan * kneeWidth;
}

double SoftKneeCurve::gain (double x) const noexcept
{
    const double a = std::fabs (x);
    if (a < kneeStart)
        return 1.0;
    if (a > kneeEnd)
        return ceiling / a;
    // The knee starts at exactly unity; answering here also keeps a zero-width knee (or a zero
    // knee start with x = 0) from dividing zero by zero.
    if (a == kneeStart)
        return 1.0;

    const double s = x > 0.0 ? kneeStart : -kneeStart;
    const double m = (x - s) / kneeWidth;
    const double m2 = m * m;
    const double m4 = m2 * m2;
    const double m6 = m4 * m2;
    const double m8 = m4 * m4;
    const double m10 = m8 * m2;
    const double y = s + kneeWidth * m * (1.0 + kneeK1 * m4 + kneeK2 * m6 + kneeK3 * m8 + kneeK4 * m10);
    return y / x;
}
} // namespace vantel
