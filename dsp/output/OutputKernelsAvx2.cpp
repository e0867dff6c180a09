#if defined(__AVX2__)
// Compiled with AVX2 enabled (see dsp/CMakeLists.txt); nothing here runs unless the processor
// has AVX2.
#include "dsp/output/OutputKernels.h"

#include "dsp/output/OutputKernelSteps.h"

#include <immintrin.h>

namespace vantel::output_kernels::avx2
{
namespace
{
    /** Two histories' groups of four single-precision values in one register: the older history
        in the low half, the next newer one (one input lower in memory) in the high half; each tap
        group serves both halves. */
    struct FloatQuadPair
    {
        using Sample = float;
        using Vector = __m256;
        static constexpr int historiesPerVector = 2;
        static constexpr int vectorsPerGroup = 1;

        static Vector zero() noexcept { return _mm256_setzero_ps(); }
        static Vector history (const float* h, uint32_t k) noexcept
        {
            return _mm256_insertf128_ps (_mm256_castps128_ps256 (_mm_loadu_ps (h + k)), _mm_loadu_ps (h - 1 + k), 1);
        }
        static Vector taps (const float* t, uint32_t k) noexcept
        {
            return _mm256_broadcast_ps (reinterpret_cast<const __m128*> (t + k));
        }
        static Vector multiplyAdd (Vector sum, Vector h, Vector t) noexcept
        {
            return _mm256_add_ps (sum, _mm256_mul_ps (h, t));
        }

        static void storeTotals (const Vector (&sums)[1], double (*out)[4], int phase) noexcept
        {
            float lane[8];
            _mm256_storeu_ps (lane, sums[0]);
            out[0][phase] = pairwiseTotal (lane);
            out[1][phase] = pairwiseTotal (lane + 4);
        }
    };

    /** One history's group of four double-precision values in one register. */
    struct DoubleQuadWide
    {
        using Sample = double;
        using Vector = __m256d;
        static constexpr int historiesPerVector = 1;
        static constexpr int vectorsPerGroup = 1;

        static constexpr uint32_t width = 4;

        static Vector zero() noexcept { return _mm256_setzero_pd(); }
        static Vector broadcast (double x) noexcept { return _mm256_set1_pd (x); }
        static Vector load (const double* x) noexcept { return _mm256_loadu_pd (x); }
        static void store (double* x, Vector v) noexcept { _mm256_storeu_pd (x, v); }
        static Vector add (Vector a, Vector b) noexcept { return _mm256_add_pd (a, b); }
        static Vector subtract (Vector a, Vector b) noexcept { return _mm256_sub_pd (a, b); }
        static Vector multiply (Vector a, Vector b) noexcept { return _mm256_mul_pd (a, b); }
        static Vector lower (Vector a, Vector b) noexcept { return _mm256_min_pd (a, b); }

        static Vector history (const double* h, uint32_t k) noexcept { return load (h + k); }
        static Vector taps (const double* t, uint32_t k) noexcept { return load (t + k); }
        static Vector multiplyAdd (Vector sum, Vector h, Vector t) noexcept { return add (sum, multiply (h, t)); }

        static void storeTotals (const Vector (&sums)[1], double (*out)[4], int phase) noexcept
        {
            double lane[4];
            _mm256_storeu_pd (lane, sums[0]);
            out[0][phase] = pairwiseTotal (lane);
        }
    };
} // namespace

// Four histories side by side (two registers of two), six independent sums per tap group.
void threePhaseSums (const float* newest, uint32_t count, const float* const (&taps)[3], uint32_t groups,
                     double (*out)[4]) noexcept
{
    threePhaseRun<FloatQuadPair, 2, FloatQuad> (newest, count, taps, groups, out);
}

// Four histories side by side, twelve independent sums per tap group.
void threePhaseSums (const double* newest, uint32_t count, const double* const (&taps)[3], uint32_t groups,
                     double (*out)[4]) noexcept
{
    threePhaseRun<DoubleQuadWide, 4, DoubleQuadWide> (newest, count, taps, groups, out);
}

void lowerCurve (double* curve, const double* window, uint32_t count, double depth) noexcept
{
    lowerCurveBy<DoubleQuadWide> (curve, window, count, depth);
}
} // namespace vantel::output_kernels::avx2
#endif
