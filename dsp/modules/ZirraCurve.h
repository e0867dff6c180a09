#pragma once

#include <cstdint>

namespace vantel
{
/** Static curve of the "Zirra" mode, on the level relative to the threshold: a polynomial knee,
    then the tabulated fit of v^(1/ratio) (continued as a straight line beyond the table's end),
    and a sixth-order bend onto a floor that limits the reduction to 12 dB. */
struct ZirraCurve
{
    double exponent = 1.0; ///< 1 / ratio, for the tabulated ratio
    int32_t row = 0;       ///< row of the Zirra table
    double kneeEnd = 0.0;
    double kneeSquare = 0.0;
    double kneeCube = 0.0;
    double tableEndValue = 0.0;
    double tableEndSlope = 0.0;
    double limitStart = 0.0; ///< relative level where the curve reduces by 6 dB
    double floorStart = 0.0; ///< relative level from which the gain is `floorGain`
    double floorGain = 0.0;
    double floorCoefficient = 0.0;

    /** Sets the curve for a ratio, floored to a tenth to pick its table row. */
    void setup (double ratio) noexcept;

    /** Linear gain for a level relative to the threshold. */
    double gain (double v) const noexcept;

    /** The table polynomial y(v) of the current row and its slope. */
    double polynomial (double v) const noexcept;
    double slope (double v) const noexcept;
    /** The end of the table row's range. */
    double tableEnd() const noexcept;
};
} // namespace vantel
