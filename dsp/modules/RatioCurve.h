#pragma once

#include <cstdint>

namespace vantel
{
/** Static compression curve of the "Alpha" and "Sigma" modes, in the linear domain: unity gain
    for the smallest levels, a polynomial knee from the origin up to `kneeEnd`, and above it
    threshold * (level / threshold)^(1 / ratio) from a tabulated polynomial fit. */
struct RatioCurve
{
    double threshold = 1.0; ///< linear amplitude
    double exponent = 1.0;  ///< 1 / ratio, for the tabulated ratio
    double scale = 1.0;     ///< threshold^(1 - exponent)
    int32_t row = 0;        ///< row of the ratio table
    double floor = 0.0;     ///< below this level the gain is 1
    double kneeEnd = 0.0;   ///< linear amplitude
    double kneeCubic = 0.0;
    double kneeQuartic = 0.0;

    /** Sets the curve for a threshold (linear), a normalised log ratio (0 at 1.1, 1 at 10.9)
        and a ratio. The ratio is floored to a tenth to pick its table row. */
    void setup (double newThreshold, double normalisedRatio, double ratio) noexcept;

    /** Linear gain for a linear level. */
    double gain (double level) const noexcept;

    /** The table polynomial of the current row at v (no clamping). */
    double polynomial (double v) const noexcept;
    /** The level above which the table row is not used; the output stays at its value there. */
    double tableEnd() const noexcept;
};
} // namespace vantel
