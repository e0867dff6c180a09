#pragma once

#include "dsp/core/EngineConstants.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>

#if defined(__AVX__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vantel
{
/** Static saturation curve: unity gain below the knee, an odd polynomial knee that bends smoothly
    into a hard ceiling, and ceiling / |x| above it. Stateless; all fields are linear amplitudes
    and are written together by set(). */
struct SoftKneeCurve
{
    double ceiling = 1.0;
    double kneeRatio = 1.0; ///< kneeStart / ceiling; kept for the owners, not read by the curve
    double kneeStart = 1.0;
    double kneeEnd = 1.0;
    double kneeWidth = 0.0;

    /** Sets the curve for a ceiling and a knee start given as a fraction of the ceiling. */
    void set (double newCeiling, double newKneeRatio) noexcept;

    /** Linear gain for one input value (inline: it runs per sample in several modules). */
    double gain (double x) const noexcept
    {
        const double a = std::fabs (x);
        if (a < kneeStart)
            return 1.0;
        if (a > kneeEnd)
            return ceiling / a;
        // The knee starts at exactly unity; answering here also keeps a zero-width knee (or a zero
        // knee start with x = 0) from dividing zero by zero.
        if (a == kneeStart)
            return 1.0;
        return kneeGain (x, x > 0.0 ? kneeStart : -kneeStart);
    }

    /** Linear gains for two input values (the two lanes of a frame, or two values of one lane). */
    std::pair<double, double> gains (double x0, double x1) const noexcept { return { gain (x0), gain (x1) }; }

    /** gain() of the values side by side in V (two or four doubles of GCC's or Clang's vector
        extension), each bit for bit the value's own gain(): the three answers are computed with
        gain()'s operations in its order, and masks pick among them as gain()'s branches pick, in
        the order the branches test (NaN, signed zeros and a zero-width knee included). An answer
        no value takes is not computed: none when every value is below the knee (most of the
        time), and the division above the knee only when a value is there. */
    template <typename V>
    V gainsOf (V x) const noexcept
    {
        using Mask = decltype (x < x);
        constexpr V one = splat<V> (1.0);
        const V a = (V) ((Mask) x & INT64_MAX);
        const Mask below = a < kneeStart;
        if (everywhere (below))
            return one;
        const Mask above = a > kneeEnd;
        const Mask atStart = a == kneeStart;

        V g = one;
        if (! everywhere (below | above | atStart))  // a value in the knee (or NaN)
            g = atStart ? one : kneeGain (x, x > 0.0 ? splat<V> (kneeStart) : splat<V> (-kneeStart));
        if (lanesHolding (above) != 0)
            g = above ? ceiling / a : g;
        return below ? one : g;
    }

    /** Whether a comparison of values side by side holds in every one of them. */
    template <typename Mask>
    static bool everywhere (Mask m) noexcept
    {
        return lanesHolding (m) == allLanes<Mask>;
    }

private:
    /** The gain inside the knee for x (a double or values side by side), s the knee start with
        the sign of x. */
    template <typename T>
    T kneeGain (T x, T s) const noexcept
    {
        const T m = (x - s) / kneeWidth;
        const T m2 = m * m;
        const T m4 = m2 * m2;
        const T m6 = m4 * m2;
        const T m8 = m4 * m4;
        const T m10 = m8 * m2;
        const T y = s + kneeWidth * m * (1.0 + kneeK1 * m4 + kneeK2 * m6 + kneeK3 * m8 + kneeK4 * m10);
        return y / x;
    }

    template <typename V>
    static constexpr V splat (double v) noexcept
    {
        if constexpr (sizeof (V) == 2 * sizeof (double))
            return V { v, v };
        else
            return V { v, v, v, v };
    }

    /** The values where a comparison holds, one bit each. */
    template <typename Mask>
    static constexpr int allLanes = (1 << (sizeof (Mask) / sizeof (int64_t))) - 1;

    template <typename Mask>
    static int lanesHolding (Mask m) noexcept
    {
#if defined(__AVX__)
        if constexpr (sizeof (Mask) == 32)
            return _mm256_movemask_pd ((__m256d) m);
#endif
#if defined(__SSE2__)
        if constexpr (sizeof (Mask) == 16)
            return _mm_movemask_pd ((__m128d) m);
#endif
        int bits = 0;
        for (std::size_t i = 0; i < sizeof (Mask) / sizeof (int64_t); ++i)
            bits |= m[i] != 0 ? 1 << i : 0;
        return bits;
    }
};
} // namespace vantel
