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

    /** Four double-precision lanes in one register. */
    struct Avx2Doubles
    {
        using Vector = __m256d;
        static constexpr uint32_t width = 4;

        static Vector zero() noexcept { return _mm256_setzero_pd(); }
        static Vector broadcast (double x) noexcept { return _mm256_set1_pd (x); }
        static Vector load (const double* x) noexcept { return _mm256_loadu_pd (x); }
        static void store (double* x, Vector v) noexcept { _mm256_storeu_pd (x, v); }
        static Vector add (Vector a, Vector b) noexcept { return _mm256_add_pd (a, b); }
        static Vector subtract (Vector a, Vector b) noexcept { return _mm256_sub_pd (a, b); }
        static Vector multiply (Vector a, Vector b) noexcept { return _mm256_mul_pd (a, b); }
        /** vminpd: a where a < b, else b (b also where either is not a number). */
        static Vector lower (Vector a, Vector b) noexcept { return _mm256_min_pd (a, b); }
        /** vmaxpd: a where a > b, else b (b also where either is not a number). */
        static Vector upper (Vector a, Vector b) noexcept { return _mm256_max_pd (a, b); }
        static Vector squareRoot (Vector a) noexcept { return _mm256_sqrt_pd (a); }
        /** All bits of a lane set where its magnitude is below `limit`, none elsewhere. */
        static Vector below (Vector magnitude, Vector limit) noexcept { return _mm256_cmp_pd (magnitude, limit, _CMP_LT_OQ); }
        static Vector bitAnd (Vector a, Vector b) noexcept { return _mm256_and_pd (a, b); }
        static Vector bitAndNot (Vector a, Vector b) noexcept { return _mm256_andnot_pd (a, b); }
    };

    /** One history's group of four double-precision values in one register. */
    struct DoubleQuadWide : Avx2Doubles
    {
        using Sample = double;
        static constexpr int historiesPerVector = 1;
        static constexpr int vectorsPerGroup = 1;

        static Vector history (const double* h, uint32_t k) noexcept { return load (h + k); }
        static Vector taps (const double* t, uint32_t k) noexcept { return load (t + k); }
        static Vector multiplyAdd (Vector sum, Vector h, Vector t) noexcept { return add (sum, multiply (h, t)); }

        static void storeTotals (const Vector (&sums)[1], double (*out)[4], int phase) noexcept
        {
            double lane[4];
            store (lane, sums[0]);
            out[0][phase] = pairwiseTotal (lane);
        }
    };
} // namespace

// Six histories side by side (three registers of two), nine independent sums per tap group.
void threePhaseSums (const float* newest, uint32_t count, const float* const (&taps)[3], uint32_t groups,
                     double (*out)[4]) noexcept
{
    threePhaseRun<FloatQuadPair, 3, FloatQuad> (newest, count, taps, groups, out);
}

// Three histories side by side, nine independent sums per tap group: with the three histories'
// and the taps' registers that fills the sixteen registers without spilling a sum, which four
// histories did.
void threePhaseSums (const double* newest, uint32_t count, const double* const (&taps)[3], uint32_t groups,
                     double (*out)[4]) noexcept
{
    threePhaseRun<DoubleQuadWide, 3, DoubleQuadWide> (newest, count, taps, groups, out);
}

void lowerCurve (double* curve, const double* window, uint32_t count, double depth) noexcept
{
    lowerCurveBy<Avx2Doubles> (curve, window, count, depth);
}

namespace
{
    /** The frames of two stereo blocks in one register: the first block's in the low half. */
    struct StereoPairFrames
    {
        double* a;
        double* b;
        __m256d load (uint32_t i) const noexcept
        {
            return _mm256_insertf128_pd (_mm256_castpd128_pd256 (_mm_loadu_pd (a + 2 * i)), _mm_loadu_pd (b + 2 * i), 1);
        }
        void store (uint32_t i, __m256d v) const noexcept
        {
            _mm_storeu_pd (a + 2 * i, _mm256_castpd256_pd128 (v));
            _mm_storeu_pd (b + 2 * i, _mm256_extractf128_pd (v, 1));
        }
    };
} // namespace

// Two stereo blocks in one register; anything else in two-lane registers.
void followLanes (FollowerLane* lanes, double* a, double* b, uint32_t lanesEach, uint32_t count) noexcept
{
    if (lanesEach == 2 && b != nullptr)
        return followBy<Avx2Doubles> (lanes, { StereoPairFrames { a, b } }, count);
    followInPairs (lanes, a, b, lanesEach, count);
}

} // namespace vantel::output_kernels::avx2
#endif
