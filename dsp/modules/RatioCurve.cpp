#include "dsp/modules/RatioCurve.h"

#include "dsp/modules/CompressorTables.h"

#include <algorithm>
#include <cmath>

namespace vantel
{
namespace
{
using compressor_tables::ratioRowCount;
using compressor_tables::ratioTable;

// Below this level the curve gives unity gain outright.
constexpr double silenceLevel = 1e-6;
// The largest ratio the table holds; a larger one is treated as this.
constexpr double largestRatio = 10.9;
// The knee ends 6 dB above the threshold at the smallest ratio (2 - 0.95 * 0) and 0.42 dB above
// it at the largest (2 - 0.95 * 1).
constexpr double kneeEndAtSmallestRatio = 2.0;
constexpr double kneeEndNarrowing = 0.95;
constexpr int xmaxColumn = 9;
} // namespace

void RatioCurve::setup (double newThreshold, double normalisedRatio, double ratio) noexcept
{
    threshold = newThreshold;
    floor = silenceLevel;

    // The table ends at 10.9; a larger ratio uses the last row rather than leaving the curve
    // half-updated for the new threshold.
    const double tabulated = std::floor (std::min (ratio, largestRatio) * 10.0) / 10.0;
    row = std::clamp (static_cast<int32_t> (tabulated * 10.0 - 11.0), int32_t { 0 }, ratioRowCount - 1);
    exponent = 1.0 / tabulated;
    scale = threshold * std::pow (1.0 / threshold, exponent);

    const double b = threshold * (kneeEndAtSmallestRatio - kneeEndNarrowing * normalisedRatio);
    kneeEnd = b;
    const double v = std::min (b, tableEnd());
    const double a = scale * polynomial (v);
    const double d = exponent * a / b;
    kneeCubic = (4.0 * a - 3.0 * b - d * b) / (b * b * b);
    kneeQuartic = (2.0 * b - 3.0 * a + d * b) / (b * b * b * b);
}

double RatioCurve::polynomial (double v) const noexcept
{
    const double* c = ratioTable[row];
    double y = c[8];
    for (int k = 7; k >= 0; --k)
        y = y * v + c[k];
    return y;
}

double RatioCurve::tableEnd() const noexcept { return ratioTable[row][xmaxColumn]; }

double RatioCurve::gain (double level) const noexcept
{
    if (level < floor)
        return 1.0;
    if (level < kneeEnd)
        return 1.0 + kneeCubic * level * level + kneeQuartic * level * level * level;
    const double v = std::min (level, tableEnd());
    return scale * polynomial (v) / level;
}
} // namespace vantel
