#pragma once
#include "dsp/core/DoublePair.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vantel
{
/** The HF limiter's detector values of one frame, one per lane, in one register where the
    compiler has pairs: the detector's steps are written once over this type and give per lane
    exactly the operations of a single lane. `V` is the frame's values; the functions load and
    store a frame of interleaved values and do the detector's two choices per lane. */
template <int L>
struct HfLaneValues;

template <>
struct HfLaneValues<1>
{
    using V = double;
    static V load (const double* p) noexcept { return *p; }
    static void store (double* p, V v) noexcept { *p = v; }
    static V all (double x) noexcept { return x; }
    /** b > m ? b : m: a later value replaces m only when strictly greater (never a NaN). */
    static V greater (V m, V b) noexcept { return b > m ? b : m; }
    /** x / d, or 0 where d is 0. */
    static V quotientOrZero (V x, V d) noexcept { return d != 0.0 ? x / d : 0.0; }
    /** The square root of x, or of 0 where x is negative (a NaN stays). */
    static V rootOfPositive (V x) noexcept { return std::sqrt (std::max (x, 0.0)); }
};

#if defined(__GNUC__)
template <>
struct HfLaneValues<2>
{
    using V = DoublePair;
    static V load (const double* p) noexcept { return loadPair (p); }
    static void store (double* p, V v) noexcept { std::memcpy (p, &v, sizeof (V)); }
    static V all (double x) noexcept { return V { x, x }; }
    // The conditional on pairs chooses per lane, from a comparison per lane.
    static V greater (V m, V b) noexcept { return b > m ? b : m; }
    static V quotientOrZero (V x, V d) noexcept
    {
        const V zero {};
        const V safe = d != zero ? d : all (1.0);  // keeps the unused division finite
        return d != zero ? x / safe : zero;
    }
#if defined(__SSE2__)
    // maxpd answers its second operand where either is a NaN, and also for two zeros of either
    // sign: with 0 first that is x, as std::max (x, 0.0) answers. sqrtpd rounds as sqrtsd does.
    static V rootOfPositive (V x) noexcept { return _mm_sqrt_pd (_mm_max_pd (_mm_setzero_pd(), x)); }
#else
    static V rootOfPositive (V x) noexcept { return V { HfLaneValues<1>::rootOfPositive (x[0]), HfLaneValues<1>::rootOfPositive (x[1]) }; }
#endif
};
#else
/** Plain form: the two lanes one after the other. */
struct HfLanePair
{
    double lane[2];
};
inline HfLanePair operator+ (HfLanePair a, HfLanePair b) noexcept { return { { a.lane[0] + b.lane[0], a.lane[1] + b.lane[1] } }; }
inline HfLanePair operator- (HfLanePair a, HfLanePair b) noexcept { return { { a.lane[0] - b.lane[0], a.lane[1] - b.lane[1] } }; }
inline HfLanePair operator* (HfLanePair a, HfLanePair b) noexcept { return { { a.lane[0] * b.lane[0], a.lane[1] * b.lane[1] } }; }
inline HfLanePair operator* (double a, HfLanePair b) noexcept { return { { a * b.lane[0], a * b.lane[1] } }; }
inline HfLanePair operator/ (HfLanePair a, HfLanePair b) noexcept { return { { a.lane[0] / b.lane[0], a.lane[1] / b.lane[1] } }; }

template <>
struct HfLaneValues<2>
{
    using V = HfLanePair;
    using One = HfLaneValues<1>;
    static V load (const double* p) noexcept { return { { p[0], p[1] } }; }
    static void store (double* p, V v) noexcept { std::memcpy (p, v.lane, sizeof (v.lane)); }
    static V all (double x) noexcept { return { { x, x } }; }
    static V greater (V m, V b) noexcept { return { { One::greater (m.lane[0], b.lane[0]), One::greater (m.lane[1], b.lane[1]) } }; }
    static V quotientOrZero (V x, V d) noexcept
    {
        return { { One::quotientOrZero (x.lane[0], d.lane[0]), One::quotientOrZero (x.lane[1], d.lane[1]) } };
    }
    static V rootOfPositive (V x) noexcept { return { { One::rootOfPositive (x.lane[0]), One::rootOfPositive (x.lane[1]) } }; }
};
#endif
} // namespace vantel
