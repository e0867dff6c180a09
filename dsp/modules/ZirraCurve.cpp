/*
 * Builds and evaluates one ratio's gain curve: setup picks a table row and caches, from that row's
 * output polynomial P(v), a cubic knee, a straight line past xmax and a sextic bend onto the 12 dB
 * floor, each meeting its neighbour in value and slope; gain reads only these fields and the row.
 */
#include "dsp/modules/ZirraCurve.h"

#include "dsp/modules/CompressorTables.h"
#include "dsp/modules/LevelMath.h"

#include <algorithm>
#include <cmath>

namespace vantel
{
namespace
{
using compressor_tables::zirraRowCount;
using compressor_tables::zirraTable;

// Column layout of a Zirra table row: the ratio, c0..c8, xmax.
constexpr int firstCoefficientColumn = 1;
constexpr int xmaxColumn = 10;
// The table's first row is for the ratio 0.5.
constexpr double smallestRatio = 0.5;
// The floor: the curve bends from the point of 6 dB reduction onto 12 dB of reduction.
constexpr double limitStartDb = -6.0;
constexpr double floorDb = -12.0;
} // namespace

double ZirraCurve::polynomial (double v) const noexcept
{
    const double* c = zirraTable[row] + firstCoefficientColumn;
    // Horner evaluation of c0 + c1·v + … + c8·v^8.
    double y = c[8];
    for (int k = 7; k >= 0; --k)
        y = y * v + c[k];
    return y;
}

double ZirraCurve::slope (double v) const noexcept
{
    const double* c = zirraTable[row] + firstCoefficientColumn;
    // Horner form of the derivative, c1 + 2c2·v + … + 8c8·v^7.
    double y = 8.0 * c[8];
    for (int k = 7; k >= 1; --k)
        y = y * v + k * c[k];
    return y;
}

double ZirraCurve::tableEnd() const noexcept { return zirraTable[row][xmaxColumn]; }

void ZirraCurve::setup (double ratio) noexcept
{
    // Ratio 4.0 gives floor(40) − 5 = row 35, tabulated as 4.0; ratio 0.3 gives −2, which is
    // clamped to row 0, tabulated as 0.5.
    row = std::clamp (static_cast<int32_t> (std::floor (ratio * 10.0) / 10.0 * 10.0 - 5.0), int32_t { 0 },
                      zirraRowCount - 1);
    const double tabulated = row / 10.0 + smallestRatio;
    const double p = 1.0 / tabulated;
    exponent = p;

    const double a = std::pow (3.0 / (4.0 - p), 1.0 / (p - 1.0));
    kneeEnd = a;
    const double valueAtKnee = polynomial (a);
    const double slopeAtKnee = a * slope (a);
    // The knee's output v + kneeSquare·v³ + kneeCube·v⁴ is solved to equal P and its slope at a,
    // so the gain has no step or kink there.
    kneeSquare = (4.0 * valueAtKnee - 3.0 * a - slopeAtKnee) / (a * a * a);
    kneeCube = (2.0 * a - 3.0 * valueAtKnee + slopeAtKnee) / (a * a * a * a);

    const double xmax = tableEnd();
    tableEndValue = polynomial (xmax);
    tableEndSlope = slope (xmax);

    const double g0 = dbToGain (limitStartDb);
    const double g1 = dbToGain (floorDb);
    // h solves h^(p−1) = g0, the level at which the ideal gain v^(p−1) reaches 6 dB of reduction.
    const double h = std::pow (g0, 1.0 / (p - 1.0));
    limitStart = h;
    double y = 0.0;
    double dy = 0.0;
    if (h >= xmax)
    {
        y = tableEndValue + tableEndSlope * (h - xmax);
        dy = tableEndSlope;
    }
    else
    {
        y = polynomial (h);
        dy = slope (h);
    }
    const double b = y / h;
    const double l = dy / h - y / (h * h);
    // The floor gain g1 + C·(v − m)^6 is fitted to the table gain b and its slope l at h; dividing
    // the two conditions gives h − m = 6(b − g1)/l.
    const double m = h - 6.0 * (b - g1) / l;
    floorStart = m;
    floorGain = g1;
    floorCoefficient = l / (6.0 * std::pow (h - m, 5.0));
}

double ZirraCurve::gain (double v) const noexcept
{
    if (v < kneeEnd)
        return 1.0 + kneeSquare * v * v + kneeCube * v * v * v;
    if (v < limitStart)
    {
        const double xmax = tableEnd();
        // Past the row's range, the output follows the tangent line at xmax.
        if (v >= xmax)
            return (tableEndValue + tableEndSlope * (v - xmax)) / v;
        const double* c = zirraTable[row] + firstCoefficientColumn;
        double y = c[8];
        for (int k = 7; k >= 1; --k)
            y = y * v + c[k];
        return c[0] / v + y;
    }
    if (v < floorStart)
    {
        const double d = v - floorStart;
        const double d2 = d * d;
        // d^6 falls to 0 with zero slope at floorStart, so the bend meets the flat floor smoothly.
        return floorGain + floorCoefficient * d2 * d2 * d2;
    }
    return floorGain;
}
} // namespace vantel
