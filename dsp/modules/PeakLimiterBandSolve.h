#pragma once
// The peak limiter's band solve, written once over the value type: one value, a pair side by
// side (SSE2), or four (AVX2, in PeakLimiterBandSolveAvx2.cpp, chosen at run time). The values
// side by side are independent frames or lanes, and each gets bit for bit its own one-value
// result. Included only by the limiter's steps and by its AVX2 file.
#include "dsp/core/SampleBlock.h"
#include "dsp/modules/PeakLimiterFrames.h"

#include <cstdint>

namespace vantel::peak_limiter_steps
{
// Newton iterations at most, step at which they stop, smallest band weight.
constexpr int maxNewtonSteps = 10;
constexpr double newtonTolerance = 1e-8;
constexpr double minimumBandWeight = 0.01;

/** The band solve for one frame and lane, or for two or four of them side by side: band gains
    that take from the summed band magnitudes exactly the reduction the demand g asks, each band
    in proportion to its envelope share. Values side by side run the Newton steps until all of
    them have stopped, and a value that has stopped keeps its k. */
template <typename V>
void solveBands (const V (&a)[3], const V (&envelope)[3], V g, V (&gains)[3]) noexcept
{
    using namespace peak_limiter_frames;
    const V zero = all<V> (0.0), one = all<V> (1.0);
    gains[0] = gains[1] = gains[2] = one;
    const V e[3] = { higherOf (envelope[0], zero), higherOf (envelope[1], zero), higherOf (envelope[2], zero) };
    const V sum = a[0] + a[1] + a[2];
    const V envelopeSum = e[0] + e[1] + e[2];
    const auto solving = butNot (g != one, envelopeSum == zero);
    if (! anyOf (solving))
        return;
    V w[3], weighted[3];
    for (int b = 0; b < 3; ++b)
    {
        w[b] = higherOf (all<V> (minimumBandWeight), e[b] / envelopeSum);
        weighted[b] = w[b] * a[b];
    }
    V k = (one - g) * sum / (w[0] * a[0] + w[1] * a[1] + w[2] * a[2]);
    const V target = -g * sum;
    auto stepping = solving;
    for (int step = 0; step < maxNewtonSteps; ++step)
    {
        V f = target, slope = zero;
        for (int b = 0; b < 3; ++b)
        {
            const V d = one + w[b] * k;
            f += a[b] / d;
            slope -= weighted[b] / (d * d);
        }
        const V delta = f / slope;
        k = pick (stepping, k - delta, k);
        stepping = butNot (stepping, magnitudeOf (delta) < all<V> (newtonTolerance));
        if (! anyOf (stepping))
            break;
    }
    const auto solved = both (solving, k >= zero);
    for (int b = 0; b < 3; ++b)
        gains[b] = pick (solved, one / (one + w[b] * k), one);
}

/** solveBands on W values of a block's planes side by side (V holds W of them): value j is the
    one at index[j] of the band magnitudes, the envelopes and the demand, and its gains go to the
    same index of the band gains. An index may repeat; its value's gains are written again,
    the same. */
template <typename V, int W>
void solveAt (const double* const (&magnitude)[3], const double* const (&envelope)[3], const double* demand,
              const int32_t* index, double* const (&bandGain)[3]) noexcept
{
    const auto gather = [index] (const double* p) {
        if constexpr (W == 2)
            return V { p[index[0]], p[index[1]] };
        else
            return V { p[index[0]], p[index[1]], p[index[2]], p[index[3]] };
    };
    const V a[3] = { gather (magnitude[0]), gather (magnitude[1]), gather (magnitude[2]) };
    const V e[3] = { gather (envelope[0]), gather (envelope[1]), gather (envelope[2]) };
    V solved[3];
    solveBands (a, e, gather (demand), solved);
    for (int b = 0; b < 3; ++b)
        for (int j = 0; j < W; ++j)
            bandGain[b][index[j]] = solved[b][j];
}

/** The band solve over a block's values (a per-lane demand, the band magnitudes and the
    smoothed band envelopes in, the three band gains out): unity where the demand is unity, the
    rest two or four values at a time. */
void solveBlock (const SampleBlock (&magnitude)[3], const SampleBlock (&envelope)[3], const SampleBlock& demand,
                 SampleBlock (&bandGain)[3]) noexcept;
void solveBlock (const MonoSampleBlock (&magnitude)[3], const MonoSampleBlock (&envelope)[3],
                 const MonoSampleBlock& demand, MonoSampleBlock (&bandGain)[3]) noexcept;

namespace avx2
{
/** solveAt on four values; only where simd::active() is AVX2. */
void solveFour (const double* const (&magnitude)[3], const double* const (&envelope)[3], const double* demand,
                const int32_t* index, double* const (&bandGain)[3]) noexcept;
} // namespace avx2
} // namespace vantel::peak_limiter_steps
