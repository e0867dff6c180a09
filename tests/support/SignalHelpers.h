#pragma once
// Signal builders and measurements shared by the engine's tests. Deterministic: every random
// signal takes an explicit seed.
#include <cmath>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace testsignals
{
constexpr double pi = 3.14159265358979323846;
constexpr double twoPi = 2.0 * pi;

/** The rate the tests run the engine's parts at where the rate itself is not what they check. */
constexpr double standardRate = 48000.0;

/** The bits of a value. */
inline uint64_t bitsOf (double x)
{
    uint64_t b;
    std::memcpy (&b, &x, sizeof b);
    return b;
}

/** Whether two values have the same bits (tells -0 from +0 and compares NaNs). */
inline bool sameBits (double a, double b) { return std::memcmp (&a, &b, sizeof (double)) == 0; }

/** x delayed by `by` frames (zeros in front), at its own length. */
inline std::vector<double> delayed (const std::vector<double>& x, std::size_t by)
{
    std::vector<double> y (x.size(), 0.0);
    for (std::size_t i = by; i < x.size(); ++i)
        y[i] = x[i - by];
    return y;
}

/** n samples of 0 with `amplitude` at index `at`. */
inline std::vector<double> impulse (std::size_t n, std::size_t at = 0, double amplitude = 1.0)
{
    std::vector<double> x (n, 0.0);
    if (at < n)
        x[at] = amplitude;
    return x;
}

/** n samples of a constant. */
inline std::vector<double> constant (std::size_t n, double value)
{
    return std::vector<double> (n, value);
}

/** n samples of amplitude · sin(2π · frequency / rate · i + phase). */
inline std::vector<double> sine (std::size_t n, double frequency, double rate, double amplitude = 1.0, double phase = 0.0)
{
    std::vector<double> x (n);
    for (std::size_t i = 0; i < n; ++i)
        x[i] = amplitude * std::sin (2.0 * pi * frequency / rate * static_cast<double> (i) + phase);
    return x;
}

/** White noise, uniform in [−amplitude, amplitude]. */
inline std::vector<double> whiteNoise (std::size_t n, uint32_t seed, double amplitude = 1.0)
{
    std::mt19937 engine (seed);
    std::uniform_real_distribution<double> dist (-amplitude, amplitude);
    std::vector<double> x (n);
    for (auto& v : x)
        v = dist (engine);
    return x;
}

/** Band-limited noise: a sum of `partials` sines of random frequency below
    maxFrequency (in cycles per sample, < 0.5) and random phase, scaled to a peak-free level
    (each partial 1 / partials). Nothing lies above maxFrequency. */
inline std::vector<double> bandLimitedNoise (std::size_t n, double maxFrequency, uint32_t seed, int partials = 24)
{
    std::mt19937 engine (seed);
    std::uniform_real_distribution<double> freq (0.0, maxFrequency);
    std::uniform_real_distribution<double> phase (0.0, 2.0 * pi);
    std::vector<double> x (n, 0.0);
    for (int p = 0; p < partials; ++p)
    {
        const double f = freq (engine);
        const double ph = phase (engine);
        for (std::size_t i = 0; i < n; ++i)
            x[i] += std::sin (2.0 * pi * f * static_cast<double> (i) + ph) / partials;
    }
    return x;
}

/** The engine tests' programme, one channel: band-limited noise (below `maxFrequency` cycles
    per sample) at `level` times its natural level. At the default level it peaks about 4 dB over
    full scale, loud enough that every module of the engine works; the seed picks the channel. */
inline std::vector<double> loudProgramme (std::size_t n, uint32_t seed, double level = 3.0, double maxFrequency = 0.2)
{
    auto x = bandLimitedNoise (n, maxFrequency, seed);
    for (auto& v : x)
        v *= level;
    return x;
}

/** Interleaves two channels of equal length into (left, right) frames. */
inline std::vector<double> interleave (const std::vector<double>& left, const std::vector<double>& right)
{
    std::vector<double> out (2 * left.size());
    for (std::size_t i = 0; i < left.size(); ++i)
    {
        out[2 * i] = left[i];
        out[2 * i + 1] = right[i];
    }
    return out;
}

/** One channel (0 left, 1 right) of interleaved frames. */
inline std::vector<double> channel (const std::vector<double>& frames, int which)
{
    std::vector<double> out (frames.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = frames[2 * i + which];
    return out;
}

/** Index of the sample with the largest magnitude. */
inline std::size_t peakIndex (const std::vector<double>& x)
{
    std::size_t best = 0;
    for (std::size_t i = 1; i < x.size(); ++i)
        if (std::abs (x[i]) > std::abs (x[best]))
            best = i;
    return best;
}

/** Largest magnitude of a − b over [from, to). */
inline double maxDifference (const std::vector<double>& a, const std::vector<double>& b, std::size_t from, std::size_t to)
{
    double worst = 0.0;
    for (std::size_t i = from; i < to && i < a.size() && i < b.size(); ++i)
        worst = std::max (worst, std::abs (a[i] - b[i]));
    return worst;
}

/** Magnitude of the discrete-time Fourier transform of h at `frequency` cycles per sample. */
inline double responseMagnitude (const std::vector<double>& h, double frequency)
{
    std::complex<double> sum = 0.0;
    for (std::size_t i = 0; i < h.size(); ++i)
        sum += h[i] * std::polar (1.0, -2.0 * pi * frequency * static_cast<double> (i));
    return std::abs (sum);
}

/** 20 · log10 of a magnitude. */
inline double toDecibels (double magnitude)
{
    return 20.0 * std::log10 (magnitude);
}
} // namespace testsignals
