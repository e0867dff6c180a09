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

    // The most a signal below the Nyquist frequency rises between two four-times points over
    // the larger of them: 1/cos(pi/8) for a tone at the Nyquist frequency peaking midway, with
    // a little room.
    constexpr double largestRise = 1.1;

    constexpr std::array<Weights, subPoints - 1> subPointWeights {
        lagrangeWeights (1.0 / subPoints), lagrangeWeights (2.0 / subPoints), lagrangeWeights (3.0 / subPoints)
    };

    // The magnitude at sub-point `sub` (0 = the four-times point; -1 and 4 reach into the
    // neighbouring steps) of four-times step `step`, whose first point is interval[step].
    inline double subPointMagnitude (const double* interval, int step, int sub) noexcept
    {
        if (sub == subPoints)
        {
            ++step;
            sub = 0;
        }
        else if (sub < 0)
        {
            --step;
            sub += subPoints;
        }
        const double* p = interval + step;
        if (sub == 0)
            return std::fabs (*p);
        const Weights& w = subPointWeights[static_cast<std::size_t> (sub - 1)];
        double sum = 0.0;
        for (int j = 0; j < polynomialPoints; ++j)
            sum += p[j - pointsBefore] * w[static_cast<std::size_t> (j)];
        return std::fabs (sum);
    }
} // namespace

void InterSamplePeak::fill (double value) noexcept
{
    std::fill (points, points + pointCount, value);
}

void InterSamplePeak::push (const double (&newest)[pointsPerSample]) noexcept
{
    for (uint32_t i = 0; i + pointsPerSample < pointCount; ++i)
        points[i] = points[i + pointsPerSample];
    for (uint32_t i = 0; i < pointsPerSample; ++i)
        points[pointCount - pointsPerSample + i] = newest[i];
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
    const double* p = points + intervalStart;
    const int steps = static_cast<int> (pointsPerSample);
    double largest = 0.0;
    for (int j = 0; j <= steps; ++j)
        largest = std::max (largest, std::fabs (p[j]));

    // The largest value on the sixteen-times grid from the interval's start to one grid step
    // before its end, as a four-times step and sub-point. Only the steps whose end points are
    // close enough to the largest point for the signal to rise above it in between are searched.
    int bestStep = 0, bestSub = 0;
    double best = std::fabs (p[0]);
    for (int step = 0; step < steps; ++step)
    {
        if (std::fabs (p[step]) > best)
        {
            best = std::fabs (p[step]);
            bestStep = step;
            bestSub = 0;
        }
        if (std::max (std::fabs (p[step]), std::fabs (p[step + 1])) * largestRise < largest)
            continue;
        for (int sub = 1; sub < subPoints; ++sub)
        {
            const double v = subPointMagnitude (p, step, sub);
            if (v > best)
            {
                best = v;
                bestStep = step;
                bestSub = sub;
            }
        }
    }

    // Parabola through the largest grid point and its neighbours; its vertex lies within half a
    // grid step when the neighbours are not larger.
    const double a = subPointMagnitude (p, bestStep, bestSub - 1);
    const double c = subPointMagnitude (p, bestStep, bestSub + 1);
    const double curvature = 2.0 * best - a - c;
    if (curvature > 0.0 && a <= best && c <= best)
        return best + (c - a) * (c - a) / (8.0 * curvature);
    return best;
}

} // namespace vantel
