/*
 * Designs the first-order low-pass used by the meter and gain smoothers.
 */
#include "dsp/modules/FirstOrderDesign.h"

#include "dsp/core/EngineConstants.h"

#include <cmath>

namespace vantel
{
FirstOrderCoefficients designFirstOrderLowPass (double frequency, double rate) noexcept
{
    const double normalised = frequency / rate;
    // The negated test also sends a NaN ratio to the identity.
    if (! (normalised < 0.5))
        return { 1.0, 0.0, 0.0 };

    const double k = std::tan (pi * normalised);
    const double a = 1.0 / k;
    const double b = 1.0 / (1.0 + a);
    return { b, b, (a - 1.0) / (a + 1.0) };
}
} // namespace vantel
