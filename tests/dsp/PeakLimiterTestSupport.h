#pragma once
// Signals and drivers shared by the peak limiter tests.
#include "dsp/core/SampleBlock.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace peak_limiter_test
{
/** Interleaved stereo programme-like material with a peak of exactly `peak`: a bass line, a
    chord and a bright partial with changing envelopes, noise bursts, and clicks; the two lanes
    differ. */
inline std::vector<double> programme (double rate, double seconds, double peak, unsigned seed = 1)
{
    const auto frames = static_cast<std::size_t> (seconds * rate);
    std::vector<double> x (2 * frames);
    std::mt19937 random (seed);
    std::normal_distribution<double> noise (0.0, 0.3);
    const double twoPi = 6.283185307179586;
    for (std::size_t i = 0; i < frames; ++i)
    {
        const double t = static_cast<double> (i) / rate;
        const double beat = std::fmod (t, 0.25);
        const double kick = std::exp (-beat * 30.0) * std::sin (twoPi * 55.0 * t);
        const double chord = 0.4 * (std::sin (twoPi * 220.0 * t) + std::sin (twoPi * 277.2 * t + 1.0));
        const double bright = 0.3 * std::sin (twoPi * 3100.0 * t) * (0.5 + 0.5 * std::sin (twoPi * 3.0 * t));
        const double burst = std::fmod (t, 0.4) < 0.03 ? noise (random) : 0.0;
        const double click = i % 9973 == 0 ? 1.5 : 0.0;
        x[2 * i] = kick + chord + bright + burst + click;
        x[2 * i + 1] = 0.7 * kick - chord + 0.5 * bright + burst;
    }
    double largest = 0.0;
    for (double v : x)
        largest = std::max (largest, std::fabs (v));
    for (double& v : x)
        v *= peak / largest;
    return x;
}

/** Feeds interleaved stereo `input` through `process (block, gains)` in blocks of 1 to 32
    frames (a repeating pattern) and returns the interleaved output; `gainsOut`, when given,
    receives the gains. */
template <typename Process>
std::vector<double> runStereo (const std::vector<double>& input, Process process, std::vector<double>* gainsOut = nullptr)
{
    std::vector<double> out;
    out.reserve (input.size());
    const std::size_t frames = input.size() / 2;
    static constexpr int pattern[] = { 32, 7, 32, 1, 19, 32, 32, 5, 26 };
    std::size_t start = 0;
    for (int k = 0; start < frames; ++k)
    {
        const auto n = std::min<std::size_t> (static_cast<std::size_t> (pattern[k % 9]), frames - start);
        vantel::SampleBlock block {}, gains {};
        block.count = gains.count = static_cast<int32_t> (n);
        std::copy (input.begin() + static_cast<std::ptrdiff_t> (2 * start),
                   input.begin() + static_cast<std::ptrdiff_t> (2 * (start + n)), block.data);
        process (block, gains);
        out.insert (out.end(), block.data, block.data + 2 * n);
        if (gainsOut != nullptr)
            gainsOut->insert (gainsOut->end(), gains.data, gains.data + 2 * n);
        start += n;
    }
    return out;
}
} // namespace peak_limiter_test
