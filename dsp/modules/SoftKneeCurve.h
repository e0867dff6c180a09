#pragma once

#include "dsp/core/EngineConstants.h"

#include <cmath>
#include <utility>

namespace vantel
{
/** Static saturation curve: unity gain below the knee, an odd polynomial knee that bends smoothly
    into a hard ceiling, and ceiling / |x| above it. Stateless; all fields are linear amplitudes
    and are written together by set(). */
struct SoftKneeCurve
{
    double ceiling = 1.0;
    double kneeRatio = 1.0; ///< kneeStart / ceiling; kept for the owners, not read by the curve
    double kneeStart = 1.0;
    double kneeEnd = 1.0;
    double kneeWidth = 0.0;

    /** Sets the curve for a ceiling and a knee start given as a fraction of the ceiling. */
    void set (double newCeiling, double newKneeRatio) noexcept;

    /** Linear gain for one input value (inline: it runs per sample in several modules). */
    double gain (double x) const noexcept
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

    /** Linear gains for two input values (the two lanes of a frame, or two values of one lane). */
    std::pair<double, double> gains (double x0, double x1) const noexcept { return { gain (x0), gain (x1) }; }
};
} // namespace vantel
