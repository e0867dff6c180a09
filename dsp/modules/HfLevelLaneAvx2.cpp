#if defined(__AVX2__)
// Compiled with AVX2 enabled (see dsp/CMakeLists.txt); nothing here runs unless the processor
// has AVX2.
#include "dsp/modules/HfLevelLane.h"

#include <immintrin.h>

#include <cstdint>

namespace vantel::avx2
{
int32_t hfRootGains (const SoftKneeCurve& curve, double* values, int32_t count) noexcept
{
    typedef double Quad __attribute__ ((vector_size (32)));
    // A copy the stores cannot alias: the curve's fields stay in registers across the loop.
    const SoftKneeCurve c = curve;
    int32_t k = 0;
    for (; k + 4 <= count; k += 4)
    {
        __m256d v = _mm256_loadu_pd (values + k);
        // vmaxpd answers its second operand where either is a NaN and for two zeros, as
        // std::max (v, 0.0) answers v; vsqrtpd rounds as sqrtsd does.
        v = _mm256_sqrt_pd (_mm256_max_pd (_mm256_setzero_pd(), v));
        _mm256_storeu_pd (values + k, (__m256d) c.gainsOf ((Quad) v));
    }
    // The compiler leaves the upper halves dirty; the SSE code that follows would pay for that
    // on every instruction.
    _mm256_zeroupper();
    return k;
}
} // namespace vantel::avx2
#endif
