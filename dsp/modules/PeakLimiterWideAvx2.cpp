#if defined(__AVX2__)
// Compiled with AVX2 enabled (see dsp/CMakeLists.txt); nothing here runs unless the processor
// has AVX2.
#include "dsp/modules/PeakLimiterWide.h"
#include "dsp/modules/StereoLanesAvx2.h"

#include <immintrin.h>

namespace vantel::peak_limiter_steps::avx2
{
namespace
{
using namespace stereo_lanes;

/** Third-order sections with coefficients and histories held across a block: one stereo
    section (V a pair) or two side by side (a quad, the first section's lanes in the low half).
    Instantiated on this file's own record, so no other file's copy is compiled for AVX2. */
template <typename V>
struct Sections
{
    V b0, b1, b2, b3, c1, c2, c3;
    V x1, x2, x3, y1, y2, y3;

    V step (V x) noexcept { return thirdOrderStep (*this, x, x1, x2, x3, y1, y2, y3); }
};

template <typename V, typename... Section>
Sections<V> load (const Section&... s) noexcept
{
    const auto of = [] (const auto&... m) { return lanesOf<V> (m...); };
    return { of (s.b0...), of (s.b1...), of (s.b2...), of (s.b3...), of (s.c1...), of (s.c2...), of (s.c3...),
             of (s.x1...), of (s.x2...), of (s.x3...), of (s.y1...), of (s.y2...), of (s.y3...) };
}

template <typename V, typename... Section>
void store (const Sections<V>& r, Section&... s) noexcept
{
    keep (r.x1, s.x1...);
    keep (r.x2, s.x2...);
    keep (r.x3, s.x3...);
    keep (r.y1, s.y1...);
    keep (r.y2, s.y2...);
    keep (r.y3, s.y3...);
}

/** Each section's two lanes replaced by (left + right) * 0.5, the sum taken in that order. */
Quad laneMeans (Quad y) noexcept
{
    const __m256d sums = _mm256_add_pd ((__m256d) y, _mm256_permute_pd ((__m256d) y, 0b0101));
    return (Quad) _mm256_movedup_pd (sums) * quadOf (0.5, 0.5);
}
Pair laneMeans (Pair y) noexcept
{
    const __m128d sums = _mm_add_pd ((__m128d) y, _mm_permute_pd ((__m128d) y, 0b01));
    return (Pair) _mm_movedup_pd (sums) * pairOf (0.5);
}
} // namespace

void smoothEnvelopes (StereoThirdOrderSection (&smoother)[3], double inverseFocus, bool linked,
                      const SampleBlock (&magnitude)[3], SampleBlock (&envelope)[3]) noexcept
{
    auto lowMid = load<Quad> (smoother[0], smoother[1]);
    auto high = load<Pair> (smoother[2]);
    const __m128d scale = _mm_set1_pd (inverseFocus);
    for (int32_t i = 0; i < magnitude[0].count; ++i)
    {
        const int32_t v = 2 * i;
        const __m128d mid = _mm_mul_pd (_mm_loadu_pd (magnitude[1].data + v), scale);
        Quad y = lowMid.step ((Quad) _mm256_insertf128_pd (_mm256_castpd128_pd256 (_mm_loadu_pd (magnitude[0].data + v)), mid, 1));
        Pair z = high.step ((Pair) _mm_loadu_pd (magnitude[2].data + v));
        if (linked)
        {
            y = laneMeans (y);
            z = laneMeans (z);
        }
        _mm_storeu_pd (envelope[0].data + v, _mm256_castpd256_pd128 ((__m256d) y));
        _mm_storeu_pd (envelope[1].data + v, _mm256_extractf128_pd ((__m256d) y, 1));
        _mm_storeu_pd (envelope[2].data + v, (__m128d) z);
    }
    store (lowMid, smoother[0], smoother[1]);
    store (high, smoother[2]);
    _mm256_zeroupper();
}
} // namespace vantel::peak_limiter_steps::avx2
#endif
