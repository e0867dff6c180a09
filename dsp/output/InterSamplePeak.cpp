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

    // The magnitude at grid position g (in sixteenths of a sample from the interval's start,
    // -4 to 16) of the signal whose four-times points are interval[-4..7], interval[0] at the
    // interval's start.
    double gridMagnitude (const double* interval, int g) noexcept
    {
        const int step = (g + subPoints * subPoints) / subPoints - subPoints; // floor (g / 4)
        const int sub = g - subPoints * step;
        const double* p = interval + step;
        if (sub == 0)
            return std::fabs (*p);
        const Weights& w = subPointWeights[static_cast<std::size_t> (sub - 1)];
        double sum = 0.0;
        for (int j = 0; j < polynomialPoints; ++j)
            sum += p[j - pointsBefore] * w[static_cast<std::size_t> (j)];
        return std::fabs (sum);
    }

    // Vertex offset, in steps, of the parabola through three equally spaced values whose middle
    // one is not smaller than the others (within half a step); 0 when they are level.
    double vertexOffset (double a, double b, double c) noexcept
    {
        const double curvature = 2.0 * b - a - c;
        return curvature > 0.0 ? (c - a) / (2.0 * curvature) : 0.0;
    }

    // Vertex value of that parabola.
    double vertexValue (double a, double b, double c) noexcept
    {
        const double curvature = 2.0 * b - a - c;
        return curvature > 0.0 ? b + (c - a) * (c - a) / (8.0 * curvature) : b;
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
    constexpr int steps = static_cast<int> (pointsPerSample);
    // The grid positions that the eight-point polynomials reach, and their neighbours' range.
    constexpr int firstGrid = -subPoints + 1, lastGrid = steps * subPoints - 1;

    // Each local maximum of the four-times points at the interval's start, inside it or at its
    // end marks a peak near it: a parabola through the three points places it to a small part
    // of a step, the sixteen-times grid points around that place are evaluated, and a parabola
    // through the largest and its neighbours gives the peak. A maximum that could not rise above
    // one already found, by what a signal below the Nyquist frequency rises between four-times
    // points, is skipped.
    double best = 0.0;
    bool found = false;
    for (int j = 0; j <= steps; ++j)
    {
        const double a = std::fabs (p[j - 1]), b = std::fabs (p[j]), c = std::fabs (p[j + 1]);
        if (b < a || b < c || b * largestRise < best)
            continue;
        found = true;
        int g = static_cast<int> (std::lround (subPoints * (j + vertexOffset (a, b, c))));
        g = std::clamp (g, firstGrid, lastGrid);
        double left = gridMagnitude (p, g - 1), middle = gridMagnitude (p, g), right = gridMagnitude (p, g + 1);
        // The predicted place is close; when a neighbour is larger, move one grid step towards it.
        if (left > middle && g > firstGrid)
        {
            --g;
            right = middle;
            middle = left;
            left = gridMagnitude (p, g - 1);
        }
        else if (right > middle && g < lastGrid)
        {
            ++g;
            left = middle;
            middle = right;
            right = gridMagnitude (p, g + 1);
        }
        best = std::max (best, left <= middle && right <= middle ? vertexValue (left, middle, right) : std::max (left, right));
    }

    // No maximum: the signal rises or falls through the whole interval, so its peak lies beyond
    // one end (where the neighbouring interval finds it); the larger end point stands for it.
    if (! found)
        for (int j = 0; j <= steps; ++j)
            best = std::max (best, std::fabs (p[j]));
    return best;
}

} // namespace vantel
