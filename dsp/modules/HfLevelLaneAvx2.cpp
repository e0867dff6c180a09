#if defined(__AVX2__)
// Compiled with AVX2 enabled (see dsp/CMakeLists.txt); nothing here runs unless the processor
// has AVX2.
#include "dsp/core/EngineConstants.h"
#include "dsp/modules/HfLevelLane.h"

#include <immintrin.h>

#include <cstdint>
#include <cstring>

namespace vantel::avx2
{
namespace
{
typedef double Quad __attribute__ ((vector_size (32)));
typedef int64_t QuadMask __attribute__ ((vector_size (32)));

Quad all (double x) noexcept { return Quad { x, x, x, x }; }
bool anyOf (QuadMask m) noexcept { return _mm256_movemask_pd ((__m256d) m) != 0; }
bool everyOf (QuadMask m) noexcept { return _mm256_movemask_pd ((__m256d) m) == 0xf; }

/** SoftKneeCurve::gain on four values: its steps in its order, each value taking the answer of
    the branch the one-value gain takes. The ceiling's and the knee's formulas run only when a
    value takes them. */
Quad kneeGain (const SoftKneeCurve& curve, Quad x) noexcept
{
    const Quad a = (Quad) ((QuadMask) x & QuadMask { INT64_MAX, INT64_MAX, INT64_MAX, INT64_MAX });
    const QuadMask below = a < all (curve.kneeStart);
    const QuadMask above = a > all (curve.kneeEnd);
    const QuadMask atStart = a == all (curve.kneeStart);
    if (everyOf (below | (~above & atStart)))
        return all (1.0);
    Quad ceilingGain = all (1.0);
    if (anyOf (~below & above))
        ceilingGain = all (curve.ceiling) / a;
    Quad kneeGain = all (1.0);
    if (anyOf (~below & ~above & ~atStart))
    {
        const Quad s = x > all (0.0) ? all (curve.kneeStart) : all (-curve.kneeStart);
        const Quad m = (x - s) / all (curve.kneeWidth);
        const Quad m2 = m * m;
        const Quad m4 = m2 * m2;
        const Quad m6 = m4 * m2;
        const Quad m8 = m4 * m4;
        const Quad m10 = m8 * m2;
        const Quad y = s + curve.kneeWidth * m * (1.0 + kneeK1 * m4 + kneeK2 * m6 + kneeK3 * m8 + kneeK4 * m10);
        kneeGain = y / x;
    }
    return below ? all (1.0) : above ? ceilingGain : atStart ? all (1.0) : kneeGain;
}
} // namespace

int32_t hfRootGains (const SoftKneeCurve& curve, double* values, int32_t count) noexcept
{
    int32_t k = 0;
    for (; k + 4 <= count; k += 4)
    {
        __m256d v = _mm256_loadu_pd (values + k);
        // vmaxpd answers its second operand where either is a NaN and for two zeros, as
        // std::max (v, 0.0) answers v; vsqrtpd rounds as sqrtsd does.
        v = _mm256_sqrt_pd (_mm256_max_pd (_mm256_setzero_pd(), v));
        _mm256_storeu_pd (values + k, (__m256d) kneeGain (curve, (Quad) v));
    }
    // The compiler leaves the upper halves dirty; the SSE code that follows would pay for that
    // on every instruction.
    _mm256_zeroupper();
    return k;
}
} // namespace vantel::avx2
#endif
