#pragma once
// The programme-like test signal that the tests, benches and tools share: a groove of kick,
// snare, hi-hat, bass and a chord pad, panned across the stereo field, with transients well above
// its average level, so a dynamics processor has something to do. Plain C++ in double precision:
// the engine's tests use it without JUCE. Deterministic: the same rate, length and seed give the
// same samples on every run.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vantel::programme
{
/** The groove's noise seed that the host tools and their tests have always used. */
constexpr uint32_t defaultSeed = 0x12345678u;

/** Two channels of equal length. */
struct Stereo
{
    std::vector<double> left, right;
};

/** `frames` of the groove at `sampleRate`, unscaled (its peak lies near 1.2). `seed` (not 0)
    picks the drums' noise. */
inline Stereo groove (double sampleRate, std::size_t frames, uint32_t seed = defaultSeed)
{
    constexpr double tempo = 124.0;                 // beats per minute
    constexpr double twoPi = 6.283185307179586;
    const double beat = 60.0 / tempo;
    // Bass roots and pad chords of a four-bar loop (Hz), one per bar.
    const double roots[4] = { 55.0, 43.65, 49.0, 41.2 };
    const double chords[4][3] = { { 220.0, 261.63, 329.63 },
                                  { 174.61, 220.0, 261.63 },
                                  { 196.0, 246.94, 293.66 },
                                  { 164.81, 207.65, 246.94 } };

    Stereo out { std::vector<double> (frames), std::vector<double> (frames) };
    uint32_t noiseState = seed;  // xorshift
    auto noise = [&noiseState]() {
        noiseState ^= noiseState << 13;
        noiseState ^= noiseState >> 17;
        noiseState ^= noiseState << 5;
        return static_cast<double> (noiseState) / 2147483648.0 - 1.0;
    };

    double snareHp = 0.0, snarePrev = 0.0, hatHp = 0.0, hatPrev = 0.0;
    double kickPhase = 0.0;
    for (std::size_t i = 0; i < frames; ++i)
    {
        const double t = static_cast<double> (i) / sampleRate;
        const double beatPos = std::fmod (t, beat);
        const int beatIndex = static_cast<int> (t / beat);
        const int bar = (beatIndex / 4) % 4;
        const double eighthPos = std::fmod (t, beat * 0.5);

        // Kick on every beat: a falling sine with a fast decay.
        const double kickFreq = 45.0 + 90.0 * std::exp (-beatPos * 30.0);
        kickPhase += twoPi * kickFreq / sampleRate;
        const double kick = 0.9 * std::sin (kickPhase) * std::exp (-beatPos * 9.0);

        // Snare on beats 2 and 4: high-passed noise burst.
        const double n1 = noise();
        snareHp = 0.85 * (snareHp + n1 - snarePrev);
        snarePrev = n1;
        const double snare = (beatIndex % 2 == 1) ? 0.5 * snareHp * std::exp (-beatPos * 18.0) : 0.0;

        // Hi-hat on every eighth: brighter, shorter noise.
        const double n2 = noise();
        hatHp = 0.5 * (hatHp + n2 - hatPrev);
        hatPrev = n2;
        const double hat = 0.18 * hatHp * std::exp (-eighthPos * 60.0);

        // Bass: the bar's root with a few harmonics, plucked per beat.
        const double root = roots[bar];
        double bass = 0.0;
        for (int h = 1; h <= 4; ++h)
            bass += std::sin (twoPi * root * h * t) / h;
        bass *= 0.22 * (0.4 + 0.6 * std::exp (-beatPos * 4.0));

        // Pad: the bar's chord, each note placed differently left and right.
        double padL = 0.0, padR = 0.0;
        for (int k = 0; k < 3; ++k)
        {
            const double f = chords[bar][k];
            padL += std::sin (twoPi * f * t + k) * (0.6 + 0.2 * k);
            padR += std::sin (twoPi * f * 1.003 * t + 2 * k) * (1.0 - 0.2 * k);
        }
        const double swell = 0.06 * (0.7 + 0.3 * std::sin (twoPi * 0.25 * t));

        const double centre = kick + snare + bass;
        out.left[i] = centre + 0.8 * hat + swell * padL;
        out.right[i] = centre + 1.2 * hat + swell * padR;
    }
    return out;
}

/** The largest magnitude of both channels. */
inline double peakOf (const Stereo& s)
{
    double peak = 0.0;
    for (const auto* c : { &s.left, &s.right })
        for (double v : *c)
            peak = std::max (peak, std::fabs (v));
    return peak;
}

/** The groove scaled so that its largest magnitude is exactly `peak` (linear). */
inline Stereo grooveAtPeak (double sampleRate, std::size_t frames, double peak, uint32_t seed = defaultSeed)
{
    auto s = groove (sampleRate, frames, seed);
    const double largest = peakOf (s);
    for (auto* c : { &s.left, &s.right })
        for (double& v : *c)
            v *= peak / largest;
    return s;
}
} // namespace vantel::programme
