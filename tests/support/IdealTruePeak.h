#pragma once
// The reference reading of true peak that the output ceiling is held to: band-limited
// interpolation at sixteen times the rate by FFT resampling, flat right up to the Nyquist
// frequency, unlike any FIR interpolator a meter or limiter can afford.
//
// The signal is cut into Hann-windowed segments of `segmentLength` samples overlapping by half
// (the windows add up to 1, so the segments add up to the signal), each zero-padded by half a
// segment on either side, resampled by zero-padding its spectrum, and the resampled segments are
// added back together. The windows reach zero at the segments' ends, so no segment has an edge
// to ring at; what remains of the circular wrap is a sinc tail over half a segment, far below a
// thousandth of a dB for anything but content right at the Nyquist frequency.
//
// Each local maximum of the sixteen-times grid is refined by a parabola through it and its two
// neighbours, so the reading never falls below the grid's and lies within about 0.001 dB of the
// continuous peak (the grid alone can read up to 0.04 dB low at the Nyquist frequency).
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <map>
#include <vector>

namespace truepeak
{
/** The reading of one or two channels. */
struct IdealReading
{
    double peak = 0.0;               // largest magnitude between and at the samples, linear
    std::vector<double> blockPeaks;  // the same per block of `blockFrames` input frames
};

namespace detail
{
    using Complex = std::complex<double>;

    /** The transform's twiddle factors e^(-2 pi i k / n), k < n / 2, per length. */
    inline const std::vector<Complex>& twiddles (std::size_t n)
    {
        static thread_local std::map<std::size_t, std::vector<Complex>> tables;
        auto& table = tables[n];
        if (table.empty())
        {
            const double pi = 3.14159265358979323846;
            table.resize (n / 2);
            for (std::size_t k = 0; k < n / 2; ++k)
                table[k] = std::polar (1.0, -2.0 * pi * double (k) / double (n));
        }
        return table;
    }

    /** In-place radix-2 transform of a power-of-two length; `inverse` without the 1/n scale.
        The butterflies are written out in real arithmetic (a complex product checks for
        infinities at every step, which would make this several times slower). */
    inline void fft (std::vector<Complex>& a, bool inverse)
    {
        const std::size_t n = a.size();
        for (std::size_t i = 1, j = 0; i < n; ++i)
        {
            std::size_t bit = n >> 1;
            for (; j & bit; bit >>= 1)
                j ^= bit;
            j ^= bit;
            if (i < j)
                std::swap (a[i], a[j]);
        }
        const auto& twiddle = twiddles (n);
        auto* d = reinterpret_cast<double*> (a.data());
        const double sign = inverse ? -1.0 : 1.0;
        for (std::size_t len = 2; len <= n; len <<= 1)
        {
            const std::size_t half = len / 2, stride = n / len;
            for (std::size_t start = 0; start < n; start += len)
                for (std::size_t k = 0; k < half; ++k)
                {
                    const double wr = twiddle[k * stride].real(), wi = sign * twiddle[k * stride].imag();
                    double* u = d + 2 * (start + k);
                    double* v = d + 2 * (start + k + half);
                    const double vr = v[0] * wr - v[1] * wi, vi = v[0] * wi + v[1] * wr;
                    v[0] = u[0] - vr;
                    v[1] = u[1] - vi;
                    u[0] += vr;
                    u[1] += vi;
                }
        }
    }
} // namespace detail

/** Ideal true peak of one channel (`right` empty) or the larger of two, read at sixteen times
    the rate, with the peak of every `blockFrames` input frames besides. The two channels are
    resampled together as the real and imaginary parts of one complex signal. */
inline IdealReading idealTruePeak (const std::vector<double>& left, const std::vector<double>& right = {},
                                   std::size_t blockFrames = 0, std::size_t segmentLength = 8192)
{
    using detail::Complex;
    constexpr std::size_t factor = 16;
    const double pi = 3.14159265358979323846;
    const std::size_t frames = left.size();
    const std::size_t hop = segmentLength / 2;
    const std::size_t pad = segmentLength / 2;           // zeros on either side of a segment
    const std::size_t padded = segmentLength + 2 * pad;  // transform length at the input rate
    const std::size_t fine = factor * padded;            // transform length at sixteen times

    IdealReading reading;
    if (blockFrames > 0)
        reading.blockPeaks.assign ((frames + blockFrames - 1) / blockFrames, 0.0);

    std::vector<double> window (segmentLength);
    for (std::size_t i = 0; i < segmentLength; ++i)
        window[i] = 0.5 - 0.5 * std::cos (2.0 * pi * double (i) / double (segmentLength)); // periodic Hann

    // Output accumulator at sixteen times the rate, covering the padded span of the segment in
    // work; grid points before the next segment's padded span are final once a segment is in.
    const long first = -long (segmentLength);  // the first segment starts a segment before frame 0
    std::vector<Complex> accumulator (fine, Complex {});
    long accumulatorStart = long (factor) * (first - long (pad)); // grid index of accumulator[0]

    // The grid values of each channel before the one examined, to find its local maxima.
    double before[2][2] = {};
    const auto examine = [&] (long gridIndex, Complex value) {
        const double now[2] = { std::abs (value.real()), std::abs (value.imag()) };
        for (int ch = 0; ch < 2; ++ch)
        {
            const double a = before[ch][0], b = before[ch][1], c = now[ch];
            before[ch][0] = b;
            before[ch][1] = c;
            if (! (b >= a && b >= c && b > 0.0))
                continue;
            const double curvature = 2.0 * b - a - c;
            const double peak = curvature > 0.0 ? b + (c - a) * (c - a) / (8.0 * curvature) : b;
            const long frame = (gridIndex - 1) / long (factor);
            if (gridIndex < 1 || frame < 0 || std::size_t (frame) >= frames)
                continue;
            reading.peak = std::max (reading.peak, peak);
            if (blockFrames > 0)
            {
                auto& blockPeak = reading.blockPeaks[std::size_t (frame) / blockFrames];
                blockPeak = std::max (blockPeak, peak);
            }
        }
    };

    std::vector<Complex> segment (padded);
    std::vector<Complex> spectrum (fine);
    for (long start = first; start < long (frames); start += long (hop))
    {
        // Window the segment into the middle of the padded block.
        std::fill (segment.begin(), segment.end(), Complex {});
        bool silent = true;
        for (std::size_t i = 0; i < segmentLength; ++i)
        {
            const long t = start + long (i);
            if (t < 0 || t >= long (frames))
                continue;
            const double l = left[std::size_t (t)] * window[i];
            const double r = right.empty() ? 0.0 : right[std::size_t (t)] * window[i];
            segment[pad + i] = Complex (l, r);
            silent = silent && l == 0.0 && r == 0.0;
        }

        // The accumulator now starts where this segment's padded span starts: everything before
        // is final and is examined.
        const long spanStart = long (factor) * (start - long (pad));
        const long shift = spanStart - accumulatorStart;
        for (long k = 0; k < shift; ++k)
            examine (accumulatorStart + k, accumulator[std::size_t (k)]);
        std::rotate (accumulator.begin(), accumulator.begin() + shift, accumulator.end());
        std::fill (accumulator.end() - shift, accumulator.end(), Complex {});
        accumulatorStart = spanStart;
        if (silent)
            continue;

        detail::fft (segment, false);
        std::fill (spectrum.begin(), spectrum.end(), Complex {});
        const std::size_t nyquist = padded / 2;
        for (std::size_t k = 0; k < nyquist; ++k)
            spectrum[k] = segment[k];
        for (std::size_t k = 1; k < nyquist; ++k)
            spectrum[fine - k] = segment[padded - k];
        spectrum[nyquist] = 0.5 * segment[nyquist];         // the Nyquist bin split between
        spectrum[fine - nyquist] = 0.5 * segment[nyquist];  // its two images keeps real real
        detail::fft (spectrum, true);
        const double scale = 1.0 / double (padded);
        for (std::size_t k = 0; k < fine; ++k)
            accumulator[k] += Complex (spectrum[k].real() * scale, spectrum[k].imag() * scale);
    }
    for (std::size_t k = 0; k < accumulator.size(); ++k)
        examine (accumulatorStart + long (k), accumulator[k]);
    examine (accumulatorStart + long (accumulator.size()), Complex {});
    return reading;
}

/** Peak in dB of a linear magnitude. */
inline double toDb (double magnitude)
{
    return 20.0 * std::log10 (magnitude);
}
} // namespace truepeak
