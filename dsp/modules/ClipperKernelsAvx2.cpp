#if defined(__AVX2__)
// Compiled with AVX2 enabled (see dsp/CMakeLists.txt); nothing here runs unless the processor
// has AVX2.
#include "dsp/modules/ClipperKernels.h"

#include <immintrin.h>

namespace vantel::clipper::avx2
{
std::size_t clipFullBand (const SoftKneeCurve& curve, double threshold0, double threshold1, double* data, double* gains,
                          std::size_t count) noexcept
{
    typedef double DoubleQuad __attribute__ ((vector_size (32)));
    const double below0 = surelyBelowKnee (curve, threshold0), below1 = surelyBelowKnee (curve, threshold1);
    const std::size_t done = clipGroups (curve, DoubleQuad { threshold0, threshold1, threshold0, threshold1 },
                                         DoubleQuad { below0, below1, below0, below1 }, data, gains, count);
    // The SSE code that follows (the engine's and libm's) would pay for dirty upper halves on
    // every instruction.
    _mm256_zeroupper();
    return done;
}
} // namespace vantel::clipper::avx2
#endif
