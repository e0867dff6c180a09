#pragma once

#include "dsp/core/FilterDesign.h"

#include <cstdint>
#include <vector>

namespace vantel
{
/** Thirty frequencies spaced logarithmically from 10 Hz to 40 kHz with 1/f (pink) weights, over
    which the HF limiter measures the loudness its band split lets through. Built once; the
    arrays are not touched afterwards, so `frequencyData` stays valid for the grid's life. */
struct FrequencyGrid
{
    std::vector<double> frequencies;        ///< Hz, `count` entries
    int32_t count = 0;
    const double* frequencyData = nullptr;  ///< first entry of `frequencies`
    std::vector<double> weights;            ///< 1 / frequency
    double norm = 0.0;                      ///< sqrt of the trapezoidal integral of 1/f over the grid

    FrequencyGrid() = default;
    FrequencyGrid (const FrequencyGrid&) = delete;
    FrequencyGrid& operator= (const FrequencyGrid&) = delete;

    /** Fills the frequencies, weights and norm. Allocates; call at construction. */
    void build();
};

/** Root-mean-square gain, for a pink spectrum over the grid, of a filter whose magnitude
    response at the grid points is `magnitudes` (grid.count values). */
double weightedRmsGain (const FrequencyGrid& grid, const double* magnitudes) noexcept;

/** Pink-weighted RMS gain of a first-order section at a sampling rate: its magnitude response
    evaluated at every grid point (points above half the rate on the same formula) and weighed by
    weightedRmsGain. About 0.5 for a 5 kHz high-pass. */
double sectionRmsGain (const FrequencyGrid& grid, const FirstOrderCoefficients& section, double rate) noexcept;
} // namespace vantel
