#if defined(__AVX2__)
// Compiled with AVX2 enabled (see dsp/CMakeLists.txt); nothing here runs unless the processor
// has AVX2. Everything here is local to this file, so that no shared inline code is compiled
// for AVX2 on the baseline's behalf.
#include "dsp/modules/LookaheadWindowPair.h"

#include <immintrin.h>

namespace vantel::lookahead_pair::avx2
{
namespace
{
__m256d loadHalves (const double* low, const double* high) noexcept
{
    return _mm256_insertf128_pd (_mm256_castpd128_pd256 (_mm_loadu_pd (low)), _mm_loadu_pd (high), 1);
}

void storeHalves (double* low, double* high, __m256d v) noexcept
{
    _mm_storeu_pd (low, _mm256_castpd256_pd128 (v));
    _mm_storeu_pd (high, _mm256_extractf128_pd (v, 1));
}

/** Two stereo windows' frames: two values each, side by side. */
struct StereoLanes
{
    static __m256d load (double* const (&p)[4], uint32_t i) noexcept { return loadHalves (p[0] + 2 * i, p[2] + 2 * i); }
    static void store (double* const (&p)[4], uint32_t i, __m256d v) noexcept { storeHalves (p[0] + 2 * i, p[2] + 2 * i, v); }
};

/** Four one-lane windows' values, lane 0 first; a lane that repeats another's window stores the
    same value after it. */
struct MonoLanes
{
    static __m256d load (double* const (&p)[4], uint32_t i) noexcept { return _mm256_setr_pd (p[0][i], p[1][i], p[2][i], p[3][i]); }
    static void store (double* const (&p)[4], uint32_t i, __m256d v) noexcept
    {
        const __m128d low = _mm256_castpd256_pd128 (v), high = _mm256_extractf128_pd (v, 1);
        _mm_storel_pd (p[0] + i, low);
        _mm_storeh_pd (p[1] + i, low);
        _mm_storel_pd (p[2] + i, high);
        _mm_storeh_pd (p[3] + i, high);
    }
};

/** lookahead_steps::MeanStage on four lanes. */
template <typename Lanes>
struct Mean
{
    __m256d recent, base, inverse;
    double* entries[4];
    uint32_t position, pushes, length;

    explicit Mean (const MeanLanes& m) noexcept
        : recent (_mm256_loadu_pd (m.recent)), base (_mm256_loadu_pd (m.base)), inverse (_mm256_loadu_pd (m.inverse)),
          entries { m.entries[0], m.entries[1], m.entries[2], m.entries[3] }, position (m.position), pushes (m.pushes),
          length (m.length)
    {
    }

    void keep (MeanLanes& m) const noexcept
    {
        _mm256_storeu_pd (m.recent, recent);
        _mm256_storeu_pd (m.base, base);
        m.position = position;
        m.pushes = pushes;
    }

    __m256d step (__m256d x) noexcept
    {
        recent = _mm256_add_pd (recent, x);
        base = _mm256_sub_pd (base, Lanes::load (entries, position));
        Lanes::store (entries, position, x);
        if (++position == length)
            position = 0;
        if (++pushes >= length)
        {
            pushes = 0;
            base = recent;
            recent = _mm256_setzero_pd();
        }
        return _mm256_mul_pd (inverse, _mm256_add_pd (base, recent));
    }
};

/** lookahead_steps::ReleaseStage on four lanes; a blend takes the place of the masks' and-or. */
struct Release
{
    __m256d x1, x2, y1, y2, b0, b1, b2, c1, c2;

    explicit Release (const ReleaseLanes& r) noexcept
        : x1 (_mm256_loadu_pd (r.x1)), x2 (_mm256_loadu_pd (r.x2)), y1 (_mm256_loadu_pd (r.y1)),
          y2 (_mm256_loadu_pd (r.y2)), b0 (_mm256_loadu_pd (r.b0)), b1 (_mm256_loadu_pd (r.b1)),
          b2 (_mm256_loadu_pd (r.b2)), c1 (_mm256_loadu_pd (r.c1)), c2 (_mm256_loadu_pd (r.c2))
    {
    }

    void keep (ReleaseLanes& r) const noexcept
    {
        _mm256_storeu_pd (r.x1, x1);
        _mm256_storeu_pd (r.x2, x2);
        _mm256_storeu_pd (r.y1, y1);
        _mm256_storeu_pd (r.y2, y2);
    }

    __m256d step (__m256d g) noexcept
    {
        const __m256d falling = _mm256_cmp_pd (g, y1, _CMP_LT_OS);
        __m256d y = _mm256_add_pd (_mm256_mul_pd (b0, g), _mm256_mul_pd (b1, x1));
        y = _mm256_add_pd (y, _mm256_mul_pd (b2, x2));
        y = _mm256_add_pd (y, _mm256_mul_pd (c1, y1));
        y = _mm256_add_pd (y, _mm256_mul_pd (c2, y2));
        const __m256d out = _mm256_blendv_pd (y, g, falling);
        x2 = _mm256_blendv_pd (x1, g, falling);
        x1 = g;
        y2 = _mm256_blendv_pd (y1, g, falling);
        y1 = out;
        return out;
    }
};
template <typename Lanes>
void smoothAndRelease (LaneStates& s, double* const (&gains)[4], int32_t n) noexcept
{
    Mean<Lanes> first (s.mean[0]), second (s.mean[1]);
    Release release (s.release);
    for (uint32_t i = 0; i < static_cast<uint32_t> (n); ++i)
        Lanes::store (gains, i, release.step (second.step (first.step (Lanes::load (gains, i)))));
    first.keep (s.mean[0]);
    second.keep (s.mean[1]);
    release.keep (s.release);
    // The SSE code that follows (the engine's and libm's) would pay for dirty upper halves on
    // every instruction.
    _mm256_zeroupper();
}
} // namespace

void smoothAndReleaseStereo (LaneStates& s, double* const (&gains)[4], int32_t n) noexcept
{
    smoothAndRelease<StereoLanes> (s, gains, n);
}

void smoothAndReleaseMono (LaneStates& s, double* const (&gains)[4], int32_t n) noexcept
{
    smoothAndRelease<MonoLanes> (s, gains, n);
}
} // namespace vantel::lookahead_pair::avx2
#endif
