#pragma once
#include "dsp/core/DoublePair.h"

#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Element-wise operations on double arrays, used on interleaved blocks (2n values for n stereo
// frames). Two values a step in one register: the same product or sum per value as one at a
// time, so the results do not depend on the pairing. Inline, as the blocks are short and the
// calls many. dst may be either source.
namespace vantel::vec
{
namespace detail
{
/** dst[i] = op (a[i], b[i]), two values a step where the compiler has pairs. */
template <typename Op>
inline void eachValue (const double* a, const double* b, double* dst, std::size_t count, Op op) noexcept
{
    std::size_t i = 0;
#if defined(__GNUC__)
    for (; i + 2 <= count; i += 2)
    {
        const DoublePair r = op (loadPair (a + i), loadPair (b + i));
        std::memcpy (dst + i, &r, sizeof (r));
    }
#endif
    for (; i < count; ++i)
        dst[i] = op (a[i], b[i]);
}
} // namespace detail

/** dst[i] = a[i] * b[i] */
inline void multiply (const double* a, const double* b, double* dst, std::size_t count) noexcept
{
    detail::eachValue (a, b, dst, count, [] (auto x, auto y) { return x * y; });
}

/** dst[i] = a[i] * scalar */
inline void multiplyScalar (const double* a, double scalar, double* dst, std::size_t count) noexcept
{
    detail::eachValue (a, a, dst, count, [scalar] (auto x, auto) { return x * scalar; });
}

/** dst[2i] = a[2i] * lane0, dst[2i + 1] = a[2i + 1] * lane1 over `frames` interleaved frames */
inline void multiplyLanes (const double* a, double lane0, double lane1, double* dst, std::size_t frames) noexcept
{
#if defined(__GNUC__)
    const DoublePair gains { lane0, lane1 };
    for (std::size_t i = 0; i < frames; ++i)
    {
        const DoublePair r = loadPair (a + 2 * i) * gains;
        std::memcpy (dst + 2 * i, &r, sizeof (r));
    }
#else
    for (std::size_t i = 0; i < frames; ++i)
    {
        dst[2 * i] = a[2 * i] * lane0;
        dst[2 * i + 1] = a[2 * i + 1] * lane1;
    }
#endif
}

/** lane0[i] = frames[2i], lane1[i] = frames[2i + 1] over `count` interleaved frames: the two
    lanes of a stereo block apart. */
inline void splitLanes (const double* frames, double* lane0, double* lane1, std::size_t count) noexcept
{
    std::size_t i = 0;
#if defined(__SSE2__)
    for (; i + 2 <= count; i += 2)
    {
        const __m128d a = _mm_loadu_pd (frames + 2 * i), b = _mm_loadu_pd (frames + 2 * i + 2);
        _mm_storeu_pd (lane0 + i, _mm_unpacklo_pd (a, b));
        _mm_storeu_pd (lane1 + i, _mm_unpackhi_pd (a, b));
    }
#endif
    for (; i < count; ++i)
    {
        lane0[i] = frames[2 * i];
        lane1[i] = frames[2 * i + 1];
    }
}

/** frames[2i] = lane0[i], frames[2i + 1] = lane1[i] over `count` frames: two lanes into one
    interleaved block. */
inline void joinLanes (const double* lane0, const double* lane1, double* frames, std::size_t count) noexcept
{
    std::size_t i = 0;
#if defined(__SSE2__)
    for (; i + 2 <= count; i += 2)
    {
        const __m128d a = _mm_loadu_pd (lane0 + i), b = _mm_loadu_pd (lane1 + i);
        _mm_storeu_pd (frames + 2 * i, _mm_unpacklo_pd (a, b));
        _mm_storeu_pd (frames + 2 * i + 2, _mm_unpackhi_pd (a, b));
    }
#endif
    for (; i < count; ++i)
    {
        frames[2 * i] = lane0[i];
        frames[2 * i + 1] = lane1[i];
    }
}

/** dst[i] = a[i] + b[i] */
inline void add (const double* a, const double* b, double* dst, std::size_t count) noexcept
{
    detail::eachValue (a, b, dst, count, [] (auto x, auto y) { return x + y; });
}

/** dst[i] = a[i] - b[i] */
inline void subtract (const double* a, const double* b, double* dst, std::size_t count) noexcept
{
    detail::eachValue (a, b, dst, count, [] (auto x, auto y) { return x - y; });
}
} // namespace vantel::vec
