#include "dsp/modules/ClipperKernels.h"

#include "dsp/core/SimdLevel.h"

namespace vantel::clipper
{
namespace
{
template <FullBand form>
void clipValues (const SoftKneeCurve& curve, double threshold0, double threshold1, const double* x, double* out,
                 double* gains, std::size_t from, std::size_t count) noexcept
{
    for (std::size_t k = from; k < count; ++k)
        clipValue<form> (curve, (k & 1) != 0 ? threshold1 : threshold0, x[k], out[k], gains[k]);
}
} // namespace

void clipFullBand (FullBand form, const SoftKneeCurve& curve, double threshold0, double threshold1, const double* x,
                   double* out, double* gains, std::size_t count) noexcept
{
    std::size_t k = 0;
#if defined(VANTEL_HAVE_AVX2_KERNELS)
    if (simd::active() == simd::Level::avx2)
        k = avx2::clipFullBand (form, curve, threshold0, threshold1, x, out, gains, count);
#endif
    // Value by value: on SSE2 alone a pair's divisions cost what two single ones do, and the
    // branches of the single values cost less than the pair's masks.
    switch (form)
    {
        case FullBand::alone: return clipValues<FullBand::alone> (curve, threshold0, threshold1, x, out, gains, k, count);
        case FullBand::ofMagnitude: return clipValues<FullBand::ofMagnitude> (curve, threshold0, threshold1, x, out, gains, k, count);
        case FullBand::ofValue: return clipValues<FullBand::ofValue> (curve, threshold0, threshold1, x, out, gains, k, count);
    }
}
} // namespace vantel::clipper
