/*
 * Computes the folded dot products of a symmetric kernel at several frame positions, taking for
 * each call either the AVX2 kernel for that many positions or a loop that calls the baseline
 * foldedDotProduct once per position. The wide path is tried only when it is compiled in and
 * wideFolded accepts the call; its output stride (2 for stereo, 1 for mono) matches the baseline's
 * out + m·Lanes, so both paths fill `out` the same way.
 */
#include "dsp/core/ResamplerKernels.h"

#include "dsp/core/ResamplerHistory.h"
#include "dsp/core/SimdLevel.h"

namespace vantel::resampling
{
namespace
{
#if defined(VANTEL_HAVE_AVX2_KERNELS)
/** The wide kernel for `positions`, if there is one; false otherwise. */
template <int Lanes>
bool wideFolded (int positions, const FoldedKernel& k, const double* newest, const double* oldest,
                 std::ptrdiff_t spacing, const double* centre, std::ptrdiff_t centreSpacing, double* out) noexcept
{
    // Checked on every call, so a limit lowered through simd::limitTo takes effect on the next
    // call.
    if (simd::active() != simd::Level::avx2)
        return false;
    if constexpr (Lanes == 2)
    {
        // Stereo needs the doubled taps; without them, or at any other position count, the caller
        // falls back to the loop.
        if (k.pairTaps == nullptr || (positions != 2 && positions != 4))
            return false;
        if (positions == 4)
            avx2::foldedDotProductsStereo<4> (k.pairTaps, newest, oldest, spacing, k.count, k.centreTap, centre, centreSpacing, out, 2);
        else
            avx2::foldedDotProductsStereo<2> (k.pairTaps, newest, oldest, spacing, k.count, k.centreTap, centre, centreSpacing, out, 2);
    }
    else
    {
        if (positions != 4 && positions != 8)
            return false;
        if (positions == 8)
            avx2::foldedDotProductsMono<8> (k.taps, newest, oldest, spacing, k.count, k.centreTap, centre, centreSpacing, out, 1);
        else
            avx2::foldedDotProductsMono<4> (k.taps, newest, oldest, spacing, k.count, k.centreTap, centre, centreSpacing, out, 1);
    }
    return true;
}
#endif
} // namespace

template <int Lanes>
void foldedDotProducts (int positions, const FoldedKernel& kernel, const double* newest, const double* oldest,
                        std::ptrdiff_t spacing, const double* centre, std::ptrdiff_t centreSpacing, double* out) noexcept
{
#if defined(VANTEL_HAVE_AVX2_KERNELS)
    if (wideFolded<Lanes> (positions, kernel, newest, oldest, spacing, centre, centreSpacing, out))
        return;
#endif
    // Position m: newest moves m·spacing down, oldest m·spacing up and the centre m·centreSpacing
    // down, and the output moves on m frames.
    for (int m = 0; m < positions; ++m)
        foldedDotProduct<Lanes> (kernel.taps, newest - m * spacing, oldest + m * spacing, kernel.count, kernel.centreTap,
                                 centre - m * centreSpacing, out + m * Lanes);
}

// Only these two lane counts are instantiated, since the template body lives in this file.
template void foldedDotProducts<1> (int, const FoldedKernel&, const double*, const double*, std::ptrdiff_t, const double*,
                                    std::ptrdiff_t, double*) noexcept;
template void foldedDotProducts<2> (int, const FoldedKernel&, const double*, const double*, std::ptrdiff_t, const double*,
                                    std::ptrdiff_t, double*) noexcept;
} // namespace vantel::resampling
