#pragma once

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

    /** Linear gain for one input value. */
    double gain (double x) const noexcept;

    /** Linear gains for two input values (the two lanes of a frame, or two values of one lane). */
    std::pair<double, double> gains (double x0, double x1) const noexcept { return { gain (x0), gain (x1) }; }
};
} // namespace vantel
