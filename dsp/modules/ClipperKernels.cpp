#include "dsp/modules/ClipperKernels.h"

#include "dsp/core/SimdLevel.h"

namespace vantel::clipper
{
void clipFullBand (const SoftKneeCurve& curve, double threshold0, double threshold1, double* data, double* gains,
                   std::size_t count) noexcept
{
    std::size_t k = 0;
#if defined(VANTEL_HAVE_AVX2_KERNELS)
    if (simd::active() == simd::Level::avx2)
        k = avx2::clipFullBand (curve, threshold0, threshold1, data, gains, count);
#endif
    // Value by value: on SSE2 alone a pair's divisions cost what two single ones do, and the
    // branches of the single values cost less than the pair's masks.
    for (; k < count; ++k)
        clipValue (curve, (k & 1) != 0 ? threshold1 : threshold0, data[k], gains[k]);
}
} // namespace vantel::clipper
