#pragma once
// The numbers the meters share: their timings, the readings of silence and the loudness scale
// with its histogram bins.
#include <algorithm>
#include <cmath>

namespace vantel::meterscale
{
constexpr double nominalRate = 44100.0;      // the rate the meters are sized for at construction
constexpr double holdSeconds = 0.15;         // peak hold, and the window the held peaks are averaged over
constexpr double truePeakOversampling = 4.0; // true-peak samples per host frame

constexpr double silenceFloor = 1e-8;        // values below read as silence
constexpr double silenceReading = -160.0;    // dB and LUFS reading of silence
constexpr double dbPerNeper = 8.685889638065037; // 20 / ln 10: ln of an amplitude to dB
constexpr double loudnessOffset = -0.647763; // LUFS of a mean square of 1

constexpr int lowestBin = -700;   // 0.1 LU bins: -70.0 LUFS ...
constexpr int highestBin = 200;   // ... +20.0 LUFS
constexpr int fineBinCount = highestBin - lowestBin + 1;

/** Peak value in dB: -160 below 1e-8. */
inline double levelDb (double value) noexcept
{
    return value < silenceFloor ? silenceReading : std::log (value) * dbPerNeper;
}

/** Mean square in LUFS: -160 below 1e-8. */
inline double loudnessLufs (double power) noexcept
{
    return power < silenceFloor ? silenceReading : 10.0 * std::log10 (power) + loudnessOffset;
}

/** Bin of a loudness L at `stepsPerLu` bins per LU, rounded and limited in double precision (a
    loudness above the gate may still be infinite). */
inline int loudnessBin (double loudness, double stepsPerLu, int lowest, int highest) noexcept
{
    const double bin = std::floor (stepsPerLu * loudness + 0.5);
    return static_cast<int> (std::clamp (bin, double (lowest), double (highest)));
}

/** Index of a loudness in a 0.1 LU histogram (bin -700 at index 0). */
inline int fineBinIndex (double loudness) noexcept
{
    return loudnessBin (loudness, 10.0, lowestBin, highestBin) - lowestBin;
}
} // namespace vantel::meterscale
