#if defined(__AVX2__)
// Compiled with AVX2 enabled (see dsp/CMakeLists.txt); nothing here runs unless the processor
// has AVX2.
#include "dsp/core/ResamplerKernels.h"

#include <immintrin.h>

namespace vantel::resampling::avx2
{
namespace
{
/** (acc0 + acc1) + (acc2 + acc3) per lane, where lo01 = [acc0 | acc1] and lo23 = [acc2 | acc3]. */
inline void storePairwiseSum (__m256d acc01, __m256d acc23, double* out) noexcept
{
    const __m128d s01 = _mm_add_pd (_mm256_castpd256_pd128 (acc01), _mm256_extractf128_pd (acc01, 1));
    const __m128d s23 = _mm_add_pd (_mm256_castpd256_pd128 (acc23), _mm256_extractf128_pd (acc23, 1));
    _mm_storeu_pd (out, _mm_add_pd (s01, s23));
}

inline __m256d multiplyAdd (__m256d acc, __m256d taps, const double* x) noexcept
{
    return _mm256_add_pd (acc, _mm256_mul_pd (taps, _mm256_loadu_pd (x)));
}
} // namespace

template <int Positions>
void dotProductsStereo (const double* pairTaps, const double* newest, std::ptrdiff_t spacing, uint32_t count,
                        double* out, std::ptrdiff_t outStride) noexcept
{
    __m256d acc01[Positions], acc23[Positions];
#pragma GCC unroll 4
    for (int m = 0; m < Positions; ++m)
        acc01[m] = acc23[m] = _mm256_setzero_pd();
    for (uint32_t k = 0; k < count; k += 4)
    {
        const __m256d t01 = _mm256_loadu_pd (pairTaps + 2 * k);
        const __m256d t23 = _mm256_loadu_pd (pairTaps + 2 * k + 4);
#pragma GCC unroll 4
        for (int m = 0; m < Positions; ++m)
        {
            const double* x = newest - m * spacing + 2 * k;
            acc01[m] = multiplyAdd (acc01[m], t01, x);
            acc23[m] = multiplyAdd (acc23[m], t23, x + 4);
        }
    }
#pragma GCC unroll 4
    for (int m = 0; m < Positions; ++m)
        storePairwiseSum (acc01[m], acc23[m], out + m * outStride);
}

template void dotProductsStereo<2> (const double*, const double*, std::ptrdiff_t, uint32_t, double*, std::ptrdiff_t) noexcept;
template void dotProductsStereo<4> (const double*, const double*, std::ptrdiff_t, uint32_t, double*, std::ptrdiff_t) noexcept;

void threeBranchStereo (const double* pairEntries, const double* frames, uint32_t rounded, double* out) noexcept
{
    __m256d a01 = _mm256_setzero_pd(), a23 = _mm256_setzero_pd();
    __m256d b01 = _mm256_setzero_pd(), b23 = _mm256_setzero_pd();
    __m256d c01 = _mm256_setzero_pd(), c23 = _mm256_setzero_pd();
    const double* e = pairEntries;
    for (uint32_t k = 0; k < rounded; k += 4, e += 24)
    {
        const __m256d x01 = _mm256_loadu_pd (frames + 2 * k);
        const __m256d x23 = _mm256_loadu_pd (frames + 2 * k + 4);
        a01 = _mm256_add_pd (a01, _mm256_mul_pd (_mm256_loadu_pd (e), x01));
        a23 = _mm256_add_pd (a23, _mm256_mul_pd (_mm256_loadu_pd (e + 4), x23));
        b01 = _mm256_add_pd (b01, _mm256_mul_pd (_mm256_loadu_pd (e + 8), x01));
        b23 = _mm256_add_pd (b23, _mm256_mul_pd (_mm256_loadu_pd (e + 12), x23));
        c01 = _mm256_add_pd (c01, _mm256_mul_pd (_mm256_loadu_pd (e + 16), x01));
        c23 = _mm256_add_pd (c23, _mm256_mul_pd (_mm256_loadu_pd (e + 20), x23));
    }
    storePairwiseSum (a01, a23, out);
    storePairwiseSum (b01, b23, out + 2);
    storePairwiseSum (c01, c23, out + 4);
}
} // namespace vantel::resampling::avx2
#endif
