#if defined(__AVX2__)
// Compiled with AVX2 enabled (see dsp/CMakeLists.txt); nothing here runs unless the processor
// has AVX2.
#include "dsp/modules/PeakLimiterBandSolve.h"

#include <immintrin.h>

namespace vantel::peak_limiter_steps::avx2
{
void solveFour (const double* const (&magnitude)[3], const double* const (&envelope)[3], const double* demand,
                const int32_t* index, double* const (&bandGain)[3]) noexcept
{
    solveAt<peak_limiter_frames::DoubleQuad, 4> (magnitude, envelope, demand, index, bandGain);
    // The compiler leaves the upper halves dirty across the solve's own call; the SSE code that
    // follows (the engine's and libm's) would pay for that on every instruction.
    _mm256_zeroupper();
}
} // namespace vantel::peak_limiter_steps::avx2
#endif
