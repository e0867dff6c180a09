/*
 * Holds the AVX2 bodies of the resampler dot products; without __AVX2__ at compile time the file
 * is empty. Each four-wide register of doubles holds, per group of four taps, either four mono
 * products or two stereo frames times doubled taps, so every accumulator carries four partial sums
 * that storePairwiseSum or pairwiseSum reduce as (acc0 + acc1) + (acc2 + acc3). The folded kernels
 * run the shared tap loop in stereoSums or monoSums through a callable that returns position m's
 * frame register at an offset. The plain dot products write their own loop so that later positions
 * can reuse registers loaded for earlier ones.
 */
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
    // For stereo, each half of acc01 holds one partial sum for both lanes ([L R | L R]), so adding
    // the halves gives acc0 + acc1 per lane; acc23 gives acc2 + acc3 the same way, and the sum of
    // the two is stored as one frame.
    const __m128d s01 = _mm_add_pd (_mm256_castpd256_pd128 (acc01), _mm256_extractf128_pd (acc01, 1));
    const __m128d s23 = _mm_add_pd (_mm256_castpd256_pd128 (acc23), _mm256_extractf128_pd (acc23, 1));
    _mm_storeu_pd (out, _mm_add_pd (s01, s23));
}

/** (acc0 + acc1) + (acc2 + acc3) of one register [acc0 acc1 acc2 acc3]. */
inline double pairwiseSum (__m256d acc) noexcept
{
    // hadd gives [acc0 + acc1, acc2 + acc3]; the high element is then added to the low one, which
    // keeps the pairwise order.
    const __m128d sums = _mm_hadd_pd (_mm256_castpd256_pd128 (acc), _mm256_extractf128_pd (acc, 1));
    return _mm_cvtsd_f64 (_mm_add_sd (sums, _mm_unpackhi_pd (sums, sums)));
}

/** x + y for the four values from each: the frames that share the taps of a symmetric kernel. */
inline __m256d foldedFrames (const double* x, const double* y) noexcept
{
    // The pair is summed before any tap multiplies it, so each shared tap costs one product.
    return _mm256_add_pd (_mm256_loadu_pd (x), _mm256_loadu_pd (y));
}

/** The stereo kernels' loop: per position m the four partial sums per lane of the doubled taps
    times frames (m, j), the register of frames (or folded frame pairs) for the values from j on;
    acc01 = [acc0 | acc1] and acc23 = [acc2 | acc3] per lane. */
template <int Positions, typename Frames>
inline void stereoSums (const double* pairTaps, uint32_t count, Frames frames, __m256d (&acc01)[Positions],
                        __m256d (&acc23)[Positions]) noexcept
{
#pragma GCC unroll 4
    for (int m = 0; m < Positions; ++m)
        acc01[m] = acc23[m] = _mm256_setzero_pd();
    // Each pass takes four taps (eight doubled values in two registers) against four frames (eight
    // doubles), hence the offset j = 2k; the loop reads whole groups, so count must be a multiple
    // of 4.
    for (uint32_t k = 0; k < count; k += 4)
    {
        const __m256d t01 = _mm256_loadu_pd (pairTaps + 2 * k);
        const __m256d t23 = _mm256_loadu_pd (pairTaps + 2 * k + 4);
#pragma GCC unroll 4
        for (int m = 0; m < Positions; ++m)
        {
            // Separate multiply and add, in tap order, so each accumulator rounds at every step.
            acc01[m] = _mm256_add_pd (acc01[m], _mm256_mul_pd (t01, frames (m, 2 * k)));
            acc23[m] = _mm256_add_pd (acc23[m], _mm256_mul_pd (t23, frames (m, 2 * k + 4)));
        }
    }
}

/** The mono kernels' loop: per position m the four partial sums [acc0 acc1 acc2 acc3] of the taps
    times frames (m, k), as stereoSums. */
template <int Positions, typename Frames>
inline void monoSums (const double* taps, uint32_t count, Frames frames, __m256d (&acc)[Positions]) noexcept
{
#pragma GCC unroll 8
    for (int m = 0; m < Positions; ++m)
        acc[m] = _mm256_setzero_pd();
    for (uint32_t k = 0; k < count; k += 4)
    {
        const __m256d t = _mm256_loadu_pd (taps + k);
#pragma GCC unroll 8
        for (int m = 0; m < Positions; ++m)
            acc[m] = _mm256_add_pd (acc[m], _mm256_mul_pd (t, frames (m, k)));
    }
}
} // namespace

template <int Positions>
void dotProductsStereo (const double* pairTaps, const double* newest, uint32_t count, double* out,
                        std::ptrdiff_t outStride) noexcept
{
    // Positions 0 and 1 load their two registers per group of four taps; position m + 2 takes
    // position m's second register of the group before and its first of this one.
    constexpr int loaded = Positions < 2 ? Positions : 2;
    __m256d acc01[Positions], acc23[Positions], before[loaded];
#pragma GCC unroll 4
    for (int m = 0; m < Positions; ++m)
        acc01[m] = acc23[m] = _mm256_setzero_pd();
#pragma GCC unroll 2
    // Before the first group, position m + 2's first register lies two frames below position m's
    // start, at newest − 2m − 4; with two positions `before` is zeroed and never read.
    for (int m = 0; m < loaded; ++m)
        before[m] = Positions > 2 ? _mm256_loadu_pd (newest - 2 * m - 4) : _mm256_setzero_pd();
    for (uint32_t k = 0; k < count; k += 4)
    {
        const __m256d t01 = _mm256_loadu_pd (pairTaps + 2 * k);
        const __m256d t23 = _mm256_loadu_pd (pairTaps + 2 * k + 4);
#pragma GCC unroll 2
        for (int m = 0; m < loaded; ++m)
        {
            // Position m's frames start m frames (2m doubles) below newest and move up two doubles
            // per tap.
            const double* x = newest - 2 * m + 2 * k;
            const __m256d x01 = _mm256_loadu_pd (x), x23 = _mm256_loadu_pd (x + 4);
            acc01[m] = _mm256_add_pd (acc01[m], _mm256_mul_pd (t01, x01));
            acc23[m] = _mm256_add_pd (acc23[m], _mm256_mul_pd (t23, x23));
            if constexpr (Positions > 2)
            {
                // With four positions, position 2 at group k needs the doubles from newest − 4 +
                // 2k, which are position 0's x23 from group k − 4, and then the doubles from
                // newest + 2k, which are position 0's x01 from this group; each group therefore
                // loads four frame registers instead of eight.
                acc01[m + 2] = _mm256_add_pd (acc01[m + 2], _mm256_mul_pd (t01, before[m]));
                acc23[m + 2] = _mm256_add_pd (acc23[m + 2], _mm256_mul_pd (t23, x01));
            }
            // Carried into the next group as position m + 2's first register.
            before[m] = x23;
        }
    }
#pragma GCC unroll 4
    for (int m = 0; m < Positions; ++m)
        storePairwiseSum (acc01[m], acc23[m], out + m * outStride);
}

template void dotProductsStereo<2> (const double*, const double*, uint32_t, double*, std::ptrdiff_t) noexcept;
template void dotProductsStereo<4> (const double*, const double*, uint32_t, double*, std::ptrdiff_t) noexcept;

template <int Positions>
void foldedDotProductsStereo (const double* pairTaps, const double* newest, const double* oldest, std::ptrdiff_t spacing,
                              uint32_t count, double centreTap, const double* centre, std::ptrdiff_t centreSpacing,
                              double* out, std::ptrdiff_t outStride) noexcept
{
    __m256d acc01[Positions], acc23[Positions];
    // For position m at double offset j, the lambda returns the sum of a frame on the newest side
    // and its mirror in the reversed copy; both pointers advance by j, while spacing moves each
    // position's pair apart in opposite directions.
    stereoSums (pairTaps, count, [=] (int m, uint32_t j) { return foldedFrames (newest - m * spacing + j, oldest + m * spacing + j); },
                acc01, acc23);
    const __m128d t = _mm_set1_pd (centreTap);
#pragma GCC unroll 4
    for (int m = 0; m < Positions; ++m)
    {
        const __m128d s01 = _mm_add_pd (_mm256_castpd256_pd128 (acc01[m]), _mm256_extractf128_pd (acc01[m], 1));
        const __m128d s23 = _mm_add_pd (_mm256_castpd256_pd128 (acc23[m]), _mm256_extractf128_pd (acc23[m], 1));
        // The centre frame has no mirror: it is multiplied by its tap and added only after the
        // reduction, giving ((acc0 + acc1) + (acc2 + acc3)) + centreTap × centre per lane.
        const __m128d c = _mm_mul_pd (t, _mm_loadu_pd (centre - m * centreSpacing));
        _mm_storeu_pd (out + m * outStride, _mm_add_pd (_mm_add_pd (s01, s23), c));
    }
}

template void foldedDotProductsStereo<2> (const double*, const double*, const double*, std::ptrdiff_t, uint32_t, double,
                                          const double*, std::ptrdiff_t, double*, std::ptrdiff_t) noexcept;
template void foldedDotProductsStereo<4> (const double*, const double*, const double*, std::ptrdiff_t, uint32_t, double,
                                          const double*, std::ptrdiff_t, double*, std::ptrdiff_t) noexcept;

template <int Positions>
void foldedDotProductsMono (const double* taps, const double* newest, const double* oldest, std::ptrdiff_t spacing,
                            uint32_t count, double centreTap, const double* centre, std::ptrdiff_t centreSpacing,
                            double* out, std::ptrdiff_t outStride) noexcept
{
    __m256d acc[Positions];
    // As in the stereo form, but k counts samples, so each group of four taps reads four doubles
    // from each side.
    monoSums (taps, count, [=] (int m, uint32_t k) { return foldedFrames (newest - m * spacing + k, oldest + m * spacing + k); }, acc);
#pragma GCC unroll 8
    for (int m = 0; m < Positions; ++m)
        out[m * outStride] = pairwiseSum (acc[m]) + centreTap * centre[-m * centreSpacing];
}

template void foldedDotProductsMono<4> (const double*, const double*, const double*, std::ptrdiff_t, uint32_t, double,
                                        const double*, std::ptrdiff_t, double*, std::ptrdiff_t) noexcept;
template void foldedDotProductsMono<8> (const double*, const double*, const double*, std::ptrdiff_t, uint32_t, double,
                                        const double*, std::ptrdiff_t, double*, std::ptrdiff_t) noexcept;

template <int Positions>
void dotProductsMono (const double* taps, const double* newest, uint32_t count, double* out,
                      std::ptrdiff_t outStride) noexcept
{
    // Positions 0 to 3 load their register per group of four taps; position m + 4 takes
    // position m's of the group before.
    constexpr int loaded = Positions < 4 ? Positions : 4;
    __m256d acc[Positions], before[loaded];
#pragma GCC unroll 8
    for (int m = 0; m < Positions; ++m)
        acc[m] = _mm256_setzero_pd();
#pragma GCC unroll 4
    for (int m = 0; m < loaded; ++m)
        before[m] = Positions > 4 ? _mm256_loadu_pd (newest - m - 4) : _mm256_setzero_pd();
    for (uint32_t k = 0; k < count; k += 4)
    {
        const __m256d t = _mm256_loadu_pd (taps + k);
#pragma GCC unroll 4
        for (int m = 0; m < loaded; ++m)
        {
            const __m256d x = _mm256_loadu_pd (newest - m + k);
            acc[m] = _mm256_add_pd (acc[m], _mm256_mul_pd (t, x));
            if constexpr (Positions > 4)
                acc[m + 4] = _mm256_add_pd (acc[m + 4], _mm256_mul_pd (t, before[m]));
            before[m] = x;
        }
    }
#pragma GCC unroll 8
    for (int m = 0; m < Positions; ++m)
        out[m * outStride] = pairwiseSum (acc[m]);
}

template void dotProductsMono<4> (const double*, const double*, uint32_t, double*, std::ptrdiff_t) noexcept;
template void dotProductsMono<8> (const double*, const double*, uint32_t, double*, std::ptrdiff_t) noexcept;

void threeBranchTwiceMono (const double* entries, const double* frames, uint32_t rounded, double* out,
                           double* outNext) noexcept
{
    __m256d a = _mm256_setzero_pd(), b = _mm256_setzero_pd(), c = _mm256_setzero_pd();
    __m256d p = _mm256_setzero_pd(), q = _mm256_setzero_pd(), r = _mm256_setzero_pd();
    const double* e = entries;
    // Each group of four samples takes twelve entries, four taps for each of branches 1, 2 and 3.
    // Every tap register serves both positions: x at frames + k and y one sample lower.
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
    // a, b and c reduce into out, and p, q and r into outNext, one value per branch.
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
    // Each group of four stereo frames takes 24 entries: per branch, two registers of doubled taps
    // (eight values) matched to the frames' two registers.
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
    // Each branch's result is one stereo frame, so the three land at out, out + 2 and out + 4.
    storePairwiseSum (a01, a23, out);
    storePairwiseSum (b01, b23, out + 2);
    storePairwiseSum (c01, c23, out + 4);
}
} // namespace vantel::resampling::avx2
#endif
