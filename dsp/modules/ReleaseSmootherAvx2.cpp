#if defined(__AVX2__)
// Compiled with AVX2 enabled (see dsp/CMakeLists.txt); nothing here runs unless the processor
// has AVX2.
#include "dsp/core/EngineConstants.h"
#include "dsp/core/ThirdOrderSection.h"
#include "dsp/modules/ReleaseSmoother.h"
#include "dsp/modules/StereoLanesAvx2.h"

#include <immintrin.h>

namespace vantel::release_paths::avx2
{
namespace
{
using namespace stereo_lanes;

/** One release path, or two side by side (V a quad: the first path's two lanes in the low half),
    with coefficients and histories held across the block: the pre-smoother, then the release
    low-pass for a recovering gain. */
template <typename V>
struct Paths
{
    V b0, b1, b2, b3, c1, c2, c3;  // pre-smoother
    V lb0, lb1, lc1;               // release low-pass
    V x1, x2, x3, y1, y2, y3;      // pre-smoother histories
    V h, o;                        // release low-pass input and output

    V step (V x) noexcept
    {
        // Instantiated on this file's own record, so no other file's copy is compiled for AVX2.
        const V v = thirdOrderStep (*this, x, x1, x2, x3, y1, y2, y3);
        // More reduction is taken at once; only a recovering gain goes through the low-pass.
        const V y = v < o ? v : lb0 * v + lb1 * h + lc1 * o;
        h = v;
        o = y;
        return y;
    }
};

/** The paths' coefficients and histories, for two paths (V a quad) or one (a pair). */
template <typename V, typename... Path>
Paths<V> load (const Path&... p) noexcept
{
    const auto of = [] (const auto&... m) { return lanesOf<V> (m...); };
    return { of (p.preSmoother.b0...), of (p.preSmoother.b1...), of (p.preSmoother.b2...), of (p.preSmoother.b3...),
             of (p.preSmoother.c1...), of (p.preSmoother.c2...), of (p.preSmoother.c3...), of (p.b0...),
             of (p.b1...),            of (p.c1...),            of (p.preSmoother.x1...), of (p.preSmoother.x2...),
             of (p.preSmoother.x3...), of (p.preSmoother.y1...), of (p.preSmoother.y2...), of (p.preSmoother.y3...),
             of (p.x1...),            of (p.y1...) };
}

template <typename V, typename... Path>
void store (const Paths<V>& r, Path&... p) noexcept
{
    keep (r.x1, p.preSmoother.x1...);
    keep (r.x2, p.preSmoother.x2...);
    keep (r.x3, p.preSmoother.x3...);
    keep (r.y1, p.preSmoother.y1...);
    keep (r.y2, p.preSmoother.y2...);
    keep (r.y3, p.preSmoother.y3...);
    keep (r.h, p.x1...);
    keep (r.o, p.y1...);
}
} // namespace

void runThree (ReleaseSmoother* paths, const double* db, double (*arg)[2 * blockCapacityFrames], int32_t n) noexcept
{
    // Paths 0 and 1 in one register, path 2 in a pair: two chains of operations per frame
    // instead of three, and the histories of all three nearly fit the registers.
    auto both = load<Quad> (paths[0], paths[1]);
    auto last = load<Pair> (paths[2]);
    const Quad factor4 = quadOf (dbToGainFactor, dbToGainFactor);
    const Pair factor2 = pairOf (dbToGainFactor);
    for (int32_t i = 0; i < n; ++i)
    {
        const __m128d x = _mm_loadu_pd (db + 2 * i);
        const Quad y = both.step ((Quad) _mm256_broadcast_pd (reinterpret_cast<const __m128d*> (db + 2 * i))) * factor4;
        const Pair z = last.step ((Pair) x) * factor2;
        _mm_storeu_pd (arg[0] + 2 * i, _mm256_castpd256_pd128 ((__m256d) y));
        _mm_storeu_pd (arg[1] + 2 * i, _mm256_extractf128_pd ((__m256d) y, 1));
        _mm_storeu_pd (arg[2] + 2 * i, (__m128d) z);
    }
    store (both, paths[0], paths[1]);
    store (last, paths[2]);
    _mm256_zeroupper();
}
} // namespace vantel::release_paths::avx2
#endif
