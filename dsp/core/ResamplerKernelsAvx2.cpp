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

/** (acc0 + acc1) + (acc2 + acc3) per value, the four partial sums given by phase from the zero
    phase on: s0 is the zero phase's sum, s1 the next phase's (mod 4), and so on. */
inline __m256d phaseOrderSum (uint32_t zeroPhase, __m256d s0, __m256d s1, __m256d s2, __m256d s3) noexcept
{
    __m256d acc[4];
    acc[zeroPhase] = s0;
    acc[(zeroPhase + 1) & 3] = s1;
    acc[(zeroPhase + 2) & 3] = s2;
    acc[(zeroPhase + 3) & 3] = s3;
    return _mm256_add_pd (_mm256_add_pd (acc[0], acc[1]), _mm256_add_pd (acc[2], acc[3]));
}

/** (acc0 + acc1) + (acc2 + acc3) of one register [acc0 acc1 acc2 acc3]. */
inline double pairwiseSum (__m256d acc) noexcept
{
    const __m128d sums = _mm_hadd_pd (_mm256_castpd256_pd128 (acc), _mm256_extractf128_pd (acc, 1));
    return _mm_cvtsd_f64 (_mm_add_sd (sums, _mm_unpackhi_pd (sums, sums)));
}

inline __m256d multiplyAdd (__m256d acc, __m256d taps, const double* x) noexcept
{
    return _mm256_add_pd (acc, _mm256_mul_pd (taps, _mm256_loadu_pd (x)));
}

/** acc + taps × x with the taps loaded from `taps`. */
inline __m256d addTapProduct (__m256d acc, const double* taps, __m256d x) noexcept
{
    return _mm256_add_pd (acc, _mm256_mul_pd (_mm256_loadu_pd (taps), x));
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

template <int Lanes>
void zeroPhaseOutputs (const double* rows, uint32_t groups, const double* first, uint32_t zeroPhase, double centreTap,
                       const double* centre, double* out) noexcept
{
    // Two registers of outputs ([0 | 1] and [2 | 3] stereo, [0 1 2 3] and [4 5 6 7] mono), each
    // with its sums of the three visited phases.
    constexpr int second = 4 * 3 * (4 / Lanes);  // the second register's rows, 6 or 12 rows on
    const auto frame = [] (const double* x) {
        if constexpr (Lanes == 2)
            return _mm256_broadcast_pd (reinterpret_cast<const __m128d*> (x));
        else
            return _mm256_broadcast_sd (x);
    };
    __m256d p1 = _mm256_setzero_pd(), p2 = _mm256_setzero_pd(), p3 = _mm256_setzero_pd();
    __m256d q1 = _mm256_setzero_pd(), q2 = _mm256_setzero_pd(), q3 = _mm256_setzero_pd();
    const double* x = first;
    const double* r = rows;
    for (uint32_t g = 0; g < groups; ++g, x += 4 * Lanes, r += 12)
    {
        const __m256d x1 = frame (x), x2 = frame (x + Lanes), x3 = frame (x + 2 * Lanes);
        p1 = addTapProduct (p1, r, x1);
        q1 = addTapProduct (q1, r + second, x1);
        p2 = addTapProduct (p2, r + 4, x2);
        q2 = addTapProduct (q2, r + second + 4, x2);
        p3 = addTapProduct (p3, r + 8, x3);
        q3 = addTapProduct (q3, r + second + 8, x3);
    }
    // The zero phase: 0 plus the centre's product for each output (output m reaches the centre
    // tap 4·m frames newer).
    double centres[8];
    for (int j = 0; j < 8; ++j)
        centres[j] = centre[-(j / Lanes) * 4 * Lanes + j % Lanes];
    const __m256d t = _mm256_set1_pd (centreTap);
    const __m256d p0 = _mm256_add_pd (_mm256_setzero_pd(), _mm256_mul_pd (t, _mm256_loadu_pd (centres)));
    const __m256d q0 = _mm256_add_pd (_mm256_setzero_pd(), _mm256_mul_pd (t, _mm256_loadu_pd (centres + 4)));
    _mm256_storeu_pd (out, phaseOrderSum (zeroPhase, p0, p1, p2, p3));
    _mm256_storeu_pd (out + 4, phaseOrderSum (zeroPhase, q0, q1, q2, q3));
}

template void zeroPhaseOutputs<1> (const double*, uint32_t, const double*, uint32_t, double, const double*, double*) noexcept;
template void zeroPhaseOutputs<2> (const double*, uint32_t, const double*, uint32_t, double, const double*, double*) noexcept;

template <int Positions>
void dotProductsMono (const double* taps, const double* newest, std::ptrdiff_t spacing, uint32_t count, double* out,
                      std::ptrdiff_t outStride) noexcept
{
    __m256d acc[Positions];
#pragma GCC unroll 8
    for (int m = 0; m < Positions; ++m)
        acc[m] = _mm256_setzero_pd();
    for (uint32_t k = 0; k < count; k += 4)
    {
        const __m256d t = _mm256_loadu_pd (taps + k);
#pragma GCC unroll 8
        for (int m = 0; m < Positions; ++m)
            acc[m] = multiplyAdd (acc[m], t, newest - m * spacing + k);
    }
#pragma GCC unroll 8
    for (int m = 0; m < Positions; ++m)
        out[m * outStride] = pairwiseSum (acc[m]);
}

template void dotProductsMono<4> (const double*, const double*, std::ptrdiff_t, uint32_t, double*, std::ptrdiff_t) noexcept;
template void dotProductsMono<8> (const double*, const double*, std::ptrdiff_t, uint32_t, double*, std::ptrdiff_t) noexcept;

void threeBranchTwiceMono (const double* entries, const double* frames, uint32_t rounded, double* out,
                           double* outNext) noexcept
{
    __m256d a = _mm256_setzero_pd(), b = _mm256_setzero_pd(), c = _mm256_setzero_pd();
    __m256d p = _mm256_setzero_pd(), q = _mm256_setzero_pd(), r = _mm256_setzero_pd();
    const double* e = entries;
    for (uint32_t k = 0; k < rounded; k += 4, e += 12)
    {
        const __m256d x = _mm256_loadu_pd (frames + k), y = _mm256_loadu_pd (frames - 1 + k);
        const __m256d t1 = _mm256_loadu_pd (e), t2 = _mm256_loadu_pd (e + 4), t3 = _mm256_loadu_pd (e + 8);
        a = _mm256_add_pd (a, _mm256_mul_pd (t1, x));
        p = _mm256_add_pd (p, _mm256_mul_pd (t1, y));
        b = _mm256_add_pd (b, _mm256_mul_pd (t2, x));
        q = _mm256_add_pd (q, _mm256_mul_pd (t2, y));
        c = _mm256_add_pd (c, _mm256_mul_pd (t3, x));
        r = _mm256_add_pd (r, _mm256_mul_pd (t3, y));
    }
    out[0] = pairwiseSum (a);
    out[1] = pairwiseSum (b);
    out[2] = pairwiseSum (c);
    outNext[0] = pairwiseSum (p);
    outNext[1] = pairwiseSum (q);
    outNext[2] = pairwiseSum (r);
}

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
