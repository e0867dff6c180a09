#if defined(__AVX2__)
// Compiled with AVX2 enabled (see dsp/CMakeLists.txt); nothing here runs unless the processor
// has AVX2.
#include "dsp/modules/PeakLimiterBandSolve.h"

#include <cstring>
#include <immintrin.h>

namespace vantel::peak_limiter_steps::avx2
{
void solveFour (const double (&a)[3][4], const double (&envelope)[3][4], const double (&g)[4],
                double (&gains)[3][4]) noexcept
{
    using peak_limiter_frames::DoubleQuad;
    const auto quad = [] (const double (&x)[4]) {
        DoubleQuad q;
        std::memcpy (&q, x, sizeof q);
        return q;
    };
    const DoubleQuad a4[3] = { quad (a[0]), quad (a[1]), quad (a[2]) };
    const DoubleQuad e4[3] = { quad (envelope[0]), quad (envelope[1]), quad (envelope[2]) };
    DoubleQuad solved[3];
    solveBands (a4, e4, quad (g), solved);
    std::memcpy (gains, solved, sizeof solved);
    // The compiler leaves the upper halves dirty across the solve's own call; the SSE code that
    // follows (the engine's and libm's) would pay for that on every instruction.
    _mm256_zeroupper();
}
} // namespace vantel::peak_limiter_steps::avx2
#endif
