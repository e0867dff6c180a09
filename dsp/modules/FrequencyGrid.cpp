/*
 * Builds the pink-weighted frequency grid once and uses it to rate filters. A magnitude response
 * is squared, weighted by 1/f, integrated with the trapezoid rule and divided by the norm, so a
 * flat unity response scores exactly 1.
 */
#include "dsp/modules/FrequencyGrid.h"

#include "dsp/core/EngineConstants.h"

#include <cmath>
#include <complex>

namespace vantel
{
namespace
{
constexpr int32_t gridPoints = 30;
constexpr double logLowest = 2.302585092994046;  // ln 10: the grid starts at 10 Hz
constexpr double logSpan = 8.294049640102028;    // ln 4000: 10 Hz to 40 kHz
constexpr double twoPi = 2.0 * pi;

/** Trapezoidal integral over the grid of values given at its points. */
double integrate (const std::vector<double>& frequencies, const double* values) noexcept
{
    double sum = 0.0;
    for (std::size_t j = 1; j < frequencies.size(); ++j)
        sum += (frequencies[j] - frequencies[j - 1]) * 0.5 * (values[j - 1] + values[j]);
    return sum;
}
} // namespace

void FrequencyGrid::build()
{
    frequencies.resize (gridPoints);
    weights.resize (gridPoints);
    count = gridPoints;
    for (int32_t i = 0; i < gridPoints; ++i)
    {
        // Point i is exp(ln 10 + i / 29 · ln 4000): i = 0 gives 10 Hz and i = 29 gives 40 kHz.
        frequencies[(std::size_t) i] = std::exp ((double) i / (double) (gridPoints - 1) * logSpan + logLowest);
        weights[(std::size_t) i] = 1.0 / frequencies[(std::size_t) i];
    }
    frequencyData = frequencies.data();
    norm = std::sqrt (integrate (frequencies, weights.data()));
}

double weightedRmsGain (const FrequencyGrid& grid, const double* magnitudes) noexcept
{
    double weighted[gridPoints];
    // At most gridPoints values are written, while integrate reads frequencies.size() of them;
    // build makes the two counts equal.
    for (int32_t j = 0; j < grid.count && j < gridPoints; ++j)
        weighted[j] = magnitudes[j] * magnitudes[j] * grid.weights[(std::size_t) j];
    return std::sqrt (integrate (grid.frequencies, weighted)) / grid.norm;
}

double sectionRmsGain (const FrequencyGrid& grid, const FirstOrderCoefficients& section, double rate) noexcept
{
    double magnitudes[gridPoints];
    for (int32_t j = 0; j < grid.count && j < gridPoints; ++j)
    {
        // The negative angle gives z = e^{-jω}, so the section's transfer function in z^-1 is
        // evaluated on the unit circle.
        const double theta = -twoPi * grid.frequencyData[j] / rate;
        const std::complex<double> z (std::cos (theta), std::sin (theta));
        const std::complex<double> h = (section.b0 + section.b1 * z) / (1.0 - section.a1 * z);
        magnitudes[j] = std::hypot (h.real(), h.imag());
    }
    return weightedRmsGain (grid, magnitudes);
}
} // namespace vantel
