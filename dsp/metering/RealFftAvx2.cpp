/*
 * Builds the AVX2 vector form and the three fft_avx2 entry points over the shared Transform
 * template. SSE serves as the narrow form for the passes and merge blocks that two vectors cannot
 * fill. Each 256-bit register holds two four-float vectors lying pairOffset floats apart. Loads
 * and stores join and split the 128-bit halves, while the arithmetic treats both halves alike.
 */
#if defined(__AVX2__)
// Compiled with AVX2 enabled (see dsp/CMakeLists.txt); nothing here runs unless the processor
// has AVX2.
#include "dsp/metering/RealFftPasses.h"

#include <immintrin.h>

namespace vantel
{
namespace
{
/** Two neighbouring four-float vectors in one AVX register: the low half at p, the high half
    `pairOffset` floats on. Each operation is the four-float one on both halves. */
struct Avx2Lanes
{
    struct Vec
    {
        __m256 v;
    };

    static constexpr int width = 2;

    VANTEL_FFT_INLINE static Vec load (const float* p, int pairOffset) noexcept
    {
        // Two aligned 128-bit loads: both p and p + pairOffset must be 16-byte aligned.
        return { _mm256_insertf128_ps (_mm256_castps128_ps256 (_mm_load_ps (p)), _mm_load_ps (p + pairOffset), 1) };
    }
    VANTEL_FFT_INLINE static void store (float* p, int pairOffset, Vec v) noexcept
    {
        _mm_store_ps (p, _mm256_castps256_ps128 (v.v));
        _mm_store_ps (p + pairOffset, _mm256_extractf128_ps (v.v, 1));
    }
    VANTEL_FFT_INLINE static Vec splat (float f) noexcept { return { _mm256_set1_ps (f) }; }
    VANTEL_FFT_INLINE static Vec zero() noexcept { return { _mm256_setzero_ps() }; }
    VANTEL_FFT_INLINE static Vec add (Vec a, Vec b) noexcept { return { _mm256_add_ps (a.v, b.v) }; }
    VANTEL_FFT_INLINE static Vec sub (Vec a, Vec b) noexcept { return { _mm256_sub_ps (a.v, b.v) }; }
    VANTEL_FFT_INLINE static Vec mul (Vec a, Vec b) noexcept { return { _mm256_mul_ps (a.v, b.v) }; }
    // Flips only the sign bit, as SseLanes does, so zeros change sign the same way in both forms.
    VANTEL_FFT_INLINE static Vec neg (Vec a) noexcept { return { _mm256_xor_ps (a.v, _mm256_set1_ps (-0.0f)) }; }
    /** The four-float transpose in each half. */
    VANTEL_FFT_INLINE static void transpose (Vec& a, Vec& b, Vec& c, Vec& d) noexcept
    {
        // Unpack and shuffle act within each 128-bit half, so each half is transposed on its own
        // and the halves never mix.
        const __m256 ab01 = _mm256_unpacklo_ps (a.v, b.v), ab23 = _mm256_unpackhi_ps (a.v, b.v);
        const __m256 cd01 = _mm256_unpacklo_ps (c.v, d.v), cd23 = _mm256_unpackhi_ps (c.v, d.v);
        a.v = _mm256_shuffle_ps (ab01, cd01, _MM_SHUFFLE (1, 0, 1, 0));
        b.v = _mm256_shuffle_ps (ab01, cd01, _MM_SHUFFLE (3, 2, 3, 2));
        c.v = _mm256_shuffle_ps (ab23, cd23, _MM_SHUFFLE (1, 0, 1, 0));
        d.v = _mm256_shuffle_ps (ab23, cd23, _MM_SHUFFLE (3, 2, 3, 2));
    }
};

VANTEL_FFT_LANE_OPERATORS (Avx2Lanes)

using Avx2Transform = Transform<Avx2Lanes, SseLanes>;
} // namespace

void fft_avx2::transform (const RealFft& s, const float* input, float* output, float* work, bool isForward) noexcept
{
    // `work` arrives non-null: RealFft::transform supplies stack scratch before calling here.
    Avx2Transform::run (s, input, output, work, isForward);
}

void fft_avx2::transformLanePair (const RealFft& s, const float* input, float* spectrumA, float* spectrumB,
                                  float* work) noexcept
{
    Avx2Transform::forwardLanePair (s, input, spectrumA, spectrumB, work);
}

void fft_avx2::multiplySpectra (const RealFft& s, const float* a, const float* b, float* output, float scale) noexcept
{
    Avx2Transform::multiply (s, a, b, output, scale);
}
} // namespace vantel
#endif
