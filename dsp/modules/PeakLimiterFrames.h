#pragma once
// The peak limiter's per-frame arithmetic on whole frames: the lanes of a frame held as one value
// (a pair of doubles in an SSE2 register for two lanes, a plain double for one), the recursive
// sections run with their states in registers across a block, and the branch-free picks of
// std::min, std::max and std::clamp. Adds, multiplies and divisions of a pair are exactly the two
// lanes' own, and each pick selects exactly what the std function returns (NaN and signed zeros
// included), so the limiter's output does not depend on whether a step runs lane by lane or on
// whole frames. Included only by the limiter's steps. Needs GCC's or Clang's vector extension.
#include "dsp/core/BiquadFilter.h"
#include "dsp/core/DoublePair.h"
#include "dsp/core/FirstOrderSection.h"
#include "dsp/core/StereoPair.h"
#include "dsp/core/ThirdOrderSection.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

#if defined(__AVX2__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vantel::peak_limiter_frames
{
typedef int64_t MaskPair __attribute__ ((vector_size (16)));

/** The value that holds one frame of L lanes. */
template <int L>
using Frame = std::conditional_t<L == 2, DoublePair, double>;

#if defined(__AVX2__)
// Four values side by side, in the files compiled for AVX2 alone.
typedef double DoubleQuad __attribute__ ((vector_size (32)));
typedef int64_t MaskQuad __attribute__ ((vector_size (32)));
#endif

template <typename V>
V all (double x) noexcept
{
    if constexpr (std::is_same_v<V, double>)
        return x;
    else if constexpr (sizeof (V) == 2 * sizeof (double))
        return V { x, x };
    else
        return V { x, x, x, x };
}

template <int L>
Frame<L> loadFrame (const double* p) noexcept
{
    if constexpr (L == 2)
        return loadPair (p);
    else
        return *p;
}

inline void storeFrame (double* p, double v) noexcept { *p = v; }
inline void storeFrame (double* p, DoublePair v) noexcept { std::memcpy (p, &v, sizeof v); }

inline double frameOf (double v) noexcept { return v; }
inline DoublePair frameOf (const StereoPair& p) noexcept { return DoublePair { p.left, p.right }; }
inline void keep (double& state, double v) noexcept { state = v; }
inline void keep (StereoPair& state, DoublePair v) noexcept { state = { v[0], v[1] }; }

/** Whether any lane of a condition holds. */
inline bool anyOf (bool m) noexcept { return m; }
inline bool anyOf (MaskPair m) noexcept
{
#if defined(__SSE2__)
    return _mm_movemask_pd ((__m128d) m) != 0;
#else
    return (m[0] | m[1]) != 0;
#endif
}

/** Whether every lane of a condition holds. */
inline bool allOf (bool m) noexcept { return m; }
inline bool allOf (MaskPair m) noexcept
{
#if defined(__SSE2__)
    return _mm_movemask_pd ((__m128d) m) == 3;
#else
    return (m[0] & m[1]) != 0;
#endif
}

// Conditions combined lane by lane, and the pick of a combined condition. Written with the
// instructions themselves: GCC turns &&, || and ! of vector conditions, and a pick by a
// condition it did not compare itself, into a detour through the integer registers lane by lane.

/** a and b. */
inline bool both (bool a, bool b) noexcept { return a && b; }
/** a and not b. */
inline bool butNot (bool a, bool b) noexcept { return a && ! b; }
/** x where m holds, else y. */
inline double pick (bool m, double x, double y) noexcept { return m ? x : y; }
#if defined(__SSE2__)
inline MaskPair both (MaskPair a, MaskPair b) noexcept { return (MaskPair) _mm_and_pd ((__m128d) a, (__m128d) b); }
inline MaskPair butNot (MaskPair a, MaskPair b) noexcept { return (MaskPair) _mm_andnot_pd ((__m128d) b, (__m128d) a); }
inline DoublePair pick (MaskPair m, DoublePair x, DoublePair y) noexcept
{
    return (DoublePair) _mm_or_pd (_mm_and_pd ((__m128d) m, (__m128d) x), _mm_andnot_pd ((__m128d) m, (__m128d) y));
}
#else
inline MaskPair both (MaskPair a, MaskPair b) noexcept { return a & b; }
inline MaskPair butNot (MaskPair a, MaskPair b) noexcept { return a & ~b; }
inline DoublePair pick (MaskPair m, DoublePair x, DoublePair y) noexcept { return m ? x : y; }
#endif

/** std::fabs, lane by lane: the sign bit cleared. */
inline double magnitudeOf (double v) noexcept { return std::fabs (v); }
inline DoublePair magnitudeOf (DoublePair v) noexcept
{
    return (DoublePair) ((MaskPair) v & MaskPair { INT64_MAX, INT64_MAX });
}

#if defined(__AVX2__)
inline bool anyOf (MaskQuad m) noexcept { return _mm256_movemask_pd ((__m256d) m) != 0; }
inline MaskQuad both (MaskQuad a, MaskQuad b) noexcept { return (MaskQuad) _mm256_and_pd ((__m256d) a, (__m256d) b); }
inline MaskQuad butNot (MaskQuad a, MaskQuad b) noexcept { return (MaskQuad) _mm256_andnot_pd ((__m256d) b, (__m256d) a); }
inline DoubleQuad pick (MaskQuad m, DoubleQuad x, DoubleQuad y) noexcept
{
    return (DoubleQuad) _mm256_blendv_pd ((__m256d) y, (__m256d) x, (__m256d) m);
}
inline DoubleQuad magnitudeOf (DoubleQuad v) noexcept
{
    return (DoubleQuad) ((MaskQuad) v & MaskQuad { INT64_MAX, INT64_MAX, INT64_MAX, INT64_MAX });
}
#endif

/** std::min (a, b): b only where b < a. */
template <typename V>
V lowerOf (V a, V b) noexcept
{
    return b < a ? b : a;
}

/** std::max (a, b): b only where a < b. */
template <typename V>
V higherOf (V a, V b) noexcept
{
    return a < b ? b : a;
}

/** std::clamp (v, lo, hi). */
template <typename V>
V clampTo (V v, double lo, double hi) noexcept
{
    const V low = all<V> (lo), high = all<V> (hi);
    return v < low ? low : (high < v ? high : v);
}

// ----------------------------------------------------------------------------------------------
// Recursive sections with coefficients and states in registers: loaded from a section before a
// block, stepped once per frame, the states written back after it.

/** A recursive section of order N (1 to 3): y = b0·x + b1·x1 + .. + bN·xN + c1·y1 + .. + cN·yN,
    summed in that order, as the sections themselves sum. */
template <typename V, int N>
struct SectionInRegisters
{
    V b[N + 1], c[N], x[N], y[N];

    V step (V in) noexcept
    {
        V out = b[0] * in;
        for (int k = 0; k < N; ++k)
            out = out + b[k + 1] * x[k];
        for (int k = 0; k < N; ++k)
            out = out + c[k] * y[k];
        for (int k = N - 1; k > 0; --k)
        {
            x[k] = x[k - 1];
            y[k] = y[k - 1];
        }
        x[0] = in;
        y[0] = out;
        return out;
    }
};

template <int N, typename Section, typename V = decltype (frameOf (Section {}.x1))>
SectionInRegisters<V, N> sectionInRegisters (const Section& s) noexcept
{
    SectionInRegisters<V, N> r;
    r.b[0] = all<V> (s.b0);
    r.b[1] = all<V> (s.b1);
    r.c[0] = all<V> (s.c1);
    r.x[0] = frameOf (s.x1);
    r.y[0] = frameOf (s.y1);
    if constexpr (N >= 2)
    {
        r.b[2] = all<V> (s.b2);
        r.c[1] = all<V> (s.c2);
        r.x[1] = frameOf (s.x2);
        r.y[1] = frameOf (s.y2);
    }
    if constexpr (N >= 3)
    {
        r.b[3] = all<V> (s.b3);
        r.c[2] = all<V> (s.c3);
        r.x[2] = frameOf (s.x3);
        r.y[2] = frameOf (s.y3);
    }
    return r;
}

inline auto inRegisters (const FirstOrderSection& s) noexcept { return sectionInRegisters<1> (s); }
inline auto inRegisters (const StereoFirstOrderSection& s) noexcept { return sectionInRegisters<1> (s); }
inline auto inRegisters (const BiquadFilter& s) noexcept { return sectionInRegisters<2> (s); }
inline auto inRegisters (const StereoBiquad& s) noexcept { return sectionInRegisters<2> (s); }
inline auto inRegisters (const ThirdOrderSection& s) noexcept { return sectionInRegisters<3> (s); }
inline auto inRegisters (const StereoThirdOrderSection& s) noexcept { return sectionInRegisters<3> (s); }

template <typename Section, typename V, int N>
void keepStates (Section& s, const SectionInRegisters<V, N>& r) noexcept
{
    keep (s.x1, r.x[0]);
    keep (s.y1, r.y[0]);
    if constexpr (N >= 2)
    {
        keep (s.x2, r.x[1]);
        keep (s.y2, r.y[1]);
    }
    if constexpr (N >= 3)
    {
        keep (s.x3, r.x[2]);
        keep (s.y3, r.y[2]);
    }
}
} // namespace vantel::peak_limiter_frames
