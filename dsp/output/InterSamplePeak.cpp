#include "dsp/output/InterSamplePeak.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vantel
{
namespace
{
    // Sub-points per four-times step: with the four points per sample that makes a
    // sixteen-times grid.
    constexpr int subPoints = 4;
    // The short polynomial runs through this many four-times points, half on either side of the
    // step it interpolates in.
    constexpr int polynomialPoints = 8;
    constexpr int pointsBefore = polynomialPoints / 2 - 1;

    using Weights = std::array<double, polynomialPoints>;

    // Lagrange weights of the eight points at positions 0..7 for the value at 3 + f, 0 < f < 1.
    constexpr Weights lagrangeWeights (double f)
    {
        Weights w {};
        const double x = pointsBefore + f;
        for (int j = 0; j < polynomialPoints; ++j)
        {
            double v = 1.0;
            for (int m = 0; m < polynomialPoints; ++m)
                if (m != j)
                    v *= (x - m) / static_cast<double> (j - m);
            w[static_cast<std::size_t> (j)] = v;
        }
        return w;
    }

    constexpr std::array<Weights, subPoints - 1> subPointWeights {
        lagrangeWeights (1.0 / subPoints), lagrangeWeights (2.0 / subPoints), lagrangeWeights (3.0 / subPoints)
    };

    // The signal at sub-point `sub` (1..3) after four-times point `start`, from the points
    // start - 3 .. start + 4.
    double subPoint (const double* points, int start, int sub) noexcept
    {
        const Weights& w = subPointWeights[static_cast<std::size_t> (sub - 1)];
        const double* p = points + start - pointsBefore;
        double sum = 0.0;
        for (int j = 0; j < polynomialPoints; ++j)
            sum += p[j] * w[static_cast<std::size_t> (j)];
        return sum;
    }
} // namespace

void InterSamplePeak::fill (double value) noexcept
{
    std::fill (points, points + pointCount, value);
}

void InterSamplePeak::push (const double (&newest)[pointsPerSample]) noexcept
{
    std::copy (points + pointsPerSample, points + pointCount, points);
    std::copy (newest, newest + pointsPerSample, points + pointCount - pointsPerSample);
}

double InterSamplePeak::largestPoint() const noexcept
{
    double m = 0.0;
    for (uint32_t j = intervalStart; j <= intervalStart + pointsPerSample; ++j)
        m = std::max (m, std::fabs (points[j]));
    return m;
}

double InterSamplePeak::peak() const noexcept
{
    // Magnitudes on the sixteen-times grid from one grid step before the interval to its end:
    // grid[g + 1] is the signal at g / 16 of the interval.
    constexpr int gridSteps = static_cast<int> (pointsPerSample) * subPoints;
    double grid[gridSteps + 2];
    const int start = static_cast<int> (intervalStart);
    grid[0] = std::fabs (subPoint (points, start - 1, subPoints - 1));
    for (int step = 0; step < static_cast<int> (pointsPerSample); ++step)
    {
        grid[1 + subPoints * step] = std::fabs (points[start + step]);
        for (int sub = 1; sub < subPoints; ++sub)
            grid[1 + subPoints * step + sub] = std::fabs (subPoint (points, start + step, sub));
    }
    grid[gridSteps + 1] = std::fabs (points[start + static_cast<int> (pointsPerSample)]);

    int best = 1;
    for (int g = 2; g <= gridSteps; ++g)
        if (grid[g] > grid[best])
            best = g;

    // Parabola through the largest grid point and its neighbours; its vertex lies within half a
    // grid step when the neighbours are not larger.
    const double a = grid[best - 1], b = grid[best], c = grid[best + 1];
    const double curvature = 2.0 * b - a - c;
    if (curvature > 0.0 && a <= b && c <= b)
        return b + (c - a) * (c - a) / (8.0 * curvature);
    return b;
}

} // namespace vantel
