#include "dsp/modules/PeakLimiterBandSolve.h"

#include "dsp/core/SimdLevel.h"


namespace vantel::peak_limiter_steps
{
namespace
{
template <int L, typename Block>
void solveValues (const Block (&magnitude)[3], const Block (&envelope)[3], const Block& demand, Block (&bandGain)[3]) noexcept
{
    using namespace peak_limiter_frames;
    const int32_t values = L * demand.count;
    // A demand of unity asks nothing of the bands (most values): unity gains, no solve. Every
    // value is first given its demand as gains; the others wait in `pending` to be solved
    // together, as many as a register holds. Of a stereo frame mostly one lane alone asks for
    // reduction, so values rather than frames fill the registers.
    constexpr int widest = 4;
    int32_t pending[L * blockCapacityFrames + widest];
    int32_t count = 0;
    int32_t v = 0;
    for (; v + 1 < values; v += 2)
    {
        const DoublePair g = loadPair (demand.data + v);
        for (int b = 0; b < 3; ++b)
            storeFrame (bandGain[b].data + v, g);
        pending[count] = v;
        count += g[0] != 1.0;
        pending[count] = v + 1;
        count += g[1] != 1.0;
    }
    if (v < values)
    {
        for (int b = 0; b < 3; ++b)
            bandGain[b].data[v] = demand.data[v];
        pending[count] = v;
        count += demand.data[v] != 1.0;
    }
    if (count == 0)
        return;
    // A last group not filled repeats its last value, which is solved again to the same gains.
    for (int h = 0; h < widest; ++h)
        pending[count + h] = pending[count - 1];

    const double* const a[3] = { magnitude[0].data, magnitude[1].data, magnitude[2].data };
    const double* const e[3] = { envelope[0].data, envelope[1].data, envelope[2].data };
    double* const gains[3] = { bandGain[0].data, bandGain[1].data, bandGain[2].data };
    int32_t j = 0;
#if defined(VANTEL_HAVE_AVX2_KERNELS)
    // Four at once: the solve is a chain of divisions, and four values in one chain take the
    // time of two.
    if (simd::active() == simd::Level::avx2)
        for (; j < count; j += 4)
            avx2::solveFour (a, e, demand.data, pending + j, gains);
#endif
    for (; j < count; j += 2)
        solveAt<DoublePair, 2> (a, e, demand.data, pending + j, gains);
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
