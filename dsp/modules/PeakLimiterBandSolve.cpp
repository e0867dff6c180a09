#include "dsp/modules/PeakLimiterBandSolve.h"

#include "dsp/core/SimdLevel.h"

#include <cstring>

namespace vantel::peak_limiter_steps
{
namespace
{
template <int L, typename Block>
void solveValues (const Block (&magnitude)[3], const Block (&envelope)[3], const Block& demand, Block (&bandGain)[3]) noexcept
{
    using namespace peak_limiter_frames;
    const int32_t values = L * demand.count;
    // A demand of unity asks nothing of the bands (most frames): unity gains, no solve. The other
    // pairs of values wait in `pending` (by their first value) to be solved together.
    int32_t pending[blockCapacityFrames];
    int32_t count = 0;
    int32_t v = 0;
    for (; v + 1 < values; v += 2)
    {
        const DoublePair g = loadPair (demand.data + v);
        if (anyOf (g != all<DoublePair> (1.0)))
            pending[count++] = v;
        else
            for (int b = 0; b < 3; ++b)
                storeFrame (bandGain[b].data + v, g);
    }

    int32_t j = 0;
#if defined(VANTEL_HAVE_AVX2_KERNELS)
    // Two pairs at once: the solve is a chain of divisions, and four values in one chain take
    // the time of two.
    if (simd::active() == simd::Level::avx2)
        for (; j + 1 < count; j += 2)
        {
            // The two pairs' values side by side, first pair in the low half.
            double a[3][4], e[3][4], g[4], gains[3][4];
            for (int h = 0; h < 2; ++h)
            {
                const int32_t x = pending[j + h];
                std::memcpy (g + 2 * h, demand.data + x, 2 * sizeof (double));
                for (int b = 0; b < 3; ++b)
                {
                    std::memcpy (a[b] + 2 * h, magnitude[b].data + x, 2 * sizeof (double));
                    std::memcpy (e[b] + 2 * h, envelope[b].data + x, 2 * sizeof (double));
                }
            }
            avx2::solveFour (a, e, g, gains);
            for (int h = 0; h < 2; ++h)
                for (int b = 0; b < 3; ++b)
                    std::memcpy (bandGain[b].data + pending[j + h], gains[b] + 2 * h, 2 * sizeof (double));
        }
#endif
    for (; j < count; ++j)
    {
        const int32_t x = pending[j];
        const DoublePair a[3] = { loadPair (magnitude[0].data + x), loadPair (magnitude[1].data + x),
                                  loadPair (magnitude[2].data + x) };
        const DoublePair e[3] = { loadPair (envelope[0].data + x), loadPair (envelope[1].data + x),
                                  loadPair (envelope[2].data + x) };
        DoublePair solved[3];
        solveBands (a, e, loadPair (demand.data + x), solved);
        for (int b = 0; b < 3; ++b)
            storeFrame (bandGain[b].data + x, solved[b]);
    }

    if (v < values)
    {
        const double a[3] = { magnitude[0].data[v], magnitude[1].data[v], magnitude[2].data[v] };
        const double e[3] = { envelope[0].data[v], envelope[1].data[v], envelope[2].data[v] };
        double solved[3];
        solveBands (a, e, demand.data[v], solved);
        for (int b = 0; b < 3; ++b)
            bandGain[b].data[v] = solved[b];
    }
}
} // namespace

void solveBlock (const SampleBlock (&magnitude)[3], const SampleBlock (&envelope)[3], const SampleBlock& demand,
                 SampleBlock (&bandGain)[3]) noexcept
{
    solveValues<2> (magnitude, envelope, demand, bandGain);
}

void solveBlock (const MonoSampleBlock (&magnitude)[3], const MonoSampleBlock (&envelope)[3],
                 const MonoSampleBlock& demand, MonoSampleBlock (&bandGain)[3]) noexcept
{
    solveValues<1> (magnitude, envelope, demand, bandGain);
}
} // namespace vantel::peak_limiter_steps
