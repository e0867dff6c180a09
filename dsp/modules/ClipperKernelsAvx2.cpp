#if defined(__AVX2__)
// Compiled with AVX2 enabled (see dsp/CMakeLists.txt); nothing here runs unless the processor
// has AVX2.
#include "dsp/modules/ClipperKernels.h"

#include <immintrin.h>

namespace vantel::clipper::avx2
{
std::size_t clipFullBand (FullBand form, const SoftKneeCurve& curve, double threshold0, double threshold1, const double* x,
                          double* out, double* gains, std::size_t count) noexcept
{
    typedef double DoubleQuad __attribute__ ((vector_size (32)));
    const double below0 = surelyBelowKnee (curve, threshold0), below1 = surelyBelowKnee (curve, threshold1);
    const DoubleQuad threshold { threshold0, threshold1, threshold0, threshold1 };
    const DoubleQuad below { below0, below1, below0, below1 };
    std::size_t done = 0;
    switch (form)
    {
        case FullBand::alone: done = clipGroups<FullBand::alone> (curve, threshold, below, x, out, gains, count); break;
        case FullBand::ofMagnitude: done = clipGroups<FullBand::ofMagnitude> (curve, threshold, below, x, out, gains, count); break;
        case FullBand::ofValue: done = clipGroups<FullBand::ofValue> (curve, threshold, below, x, out, gains, count); break;
    }
    // The SSE code that follows (the engine's and libm's) would pay for dirty upper halves on
    // every instruction.
    _mm256_zeroupper();
    return done;
}
} // namespace vantel::clipper::avx2
#endif
