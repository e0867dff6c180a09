#pragma once
// One frame of one or two lanes (lane 0 first) held in an SSE2 register, for the recurrences that
// run lane by lane: each operation is the scalar one on every lane (ADDPD/ADDSD and their kin
// round exactly as the scalar operators do), so a loop on frames gives the scalar loop's results
// bit for bit. A plain form keeps other compilers and targets on the same arithmetic.
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vantel
{
#if defined(__SSE2__)
template <int Lanes>
struct LaneFrame
{
    static_assert (Lanes == 1 || Lanes == 2, "one or two lanes");
    __m128d v;

    static LaneFrame load (const double* p) noexcept { return { Lanes == 2 ? _mm_loadu_pd (p) : _mm_load_sd (p) }; }
    static LaneFrame all (double x) noexcept { return { _mm_set1_pd (x) }; }
    void store (double* p) const noexcept
    {
        if constexpr (Lanes == 2)
            _mm_storeu_pd (p, v);
        else
            _mm_store_sd (p, v);
    }

    // One lane works on the low element only, so the unused one never holds a value that could
    // slow the arithmetic down.
    friend LaneFrame operator+ (LaneFrame a, LaneFrame b) noexcept
    {
        return { Lanes == 2 ? _mm_add_pd (a.v, b.v) : _mm_add_sd (a.v, b.v) };
    }
    friend LaneFrame operator- (LaneFrame a, LaneFrame b) noexcept
    {
        return { Lanes == 2 ? _mm_sub_pd (a.v, b.v) : _mm_sub_sd (a.v, b.v) };
    }
    friend LaneFrame operator* (LaneFrame a, LaneFrame b) noexcept
    {
        return { Lanes == 2 ? _mm_mul_pd (a.v, b.v) : _mm_mul_sd (a.v, b.v) };
    }

    /** Lane-wise a < b (false where either is NaN), as a mask for choose. */
    static LaneFrame less (LaneFrame a, LaneFrame b) noexcept
    {
        return { Lanes == 2 ? _mm_cmplt_pd (a.v, b.v) : _mm_cmplt_sd (a.v, b.v) };
    }
    /** Whether any lane of a mask from less is set. */
    bool any() const noexcept { return (_mm_movemask_pd (v) & (Lanes == 2 ? 3 : 1)) != 0; }
    /** Lane-wise mask ? a : b, for a mask from less. */
    static LaneFrame choose (LaneFrame mask, LaneFrame a, LaneFrame b) noexcept
    {
        return { _mm_or_pd (_mm_and_pd (mask.v, a.v), _mm_andnot_pd (mask.v, b.v)) };
    }

    /** b < a ? b : a, without branches: MINPD gives exactly that, NaN and signed zeros included. */
    static LaneFrame pick (LaneFrame a, LaneFrame b) noexcept { return { _mm_min_pd (b.v, a.v) }; }
    /** A later-first pick: v replaces tail unless tail is lower or v is NaN. */
    static LaneFrame pickFromBehind (LaneFrame tail, LaneFrame v) noexcept
    {
        const __m128d vIsNan = _mm_cmpunord_pd (v.v, v.v);
        return { _mm_or_pd (_mm_and_pd (vIsNan, tail.v), _mm_andnot_pd (vIsNan, _mm_min_pd (tail.v, v.v))) };
    }
};
#else
template <int Lanes>
struct LaneFrame
{
    static_assert (Lanes == 1 || Lanes == 2, "one or two lanes");
    double v[Lanes];

    static LaneFrame load (const double* p) noexcept
    {
        LaneFrame f;
        for (int l = 0; l < Lanes; ++l)
            f.v[l] = p[l];
        return f;
    }
    static LaneFrame all (double x) noexcept
    {
        LaneFrame f;
        for (double& e : f.v)
            e = x;
        return f;
    }
    void store (double* p) const noexcept
    {
        for (int l = 0; l < Lanes; ++l)
            p[l] = v[l];
    }
    template <typename Op>
    static LaneFrame each (LaneFrame a, LaneFrame b, Op op) noexcept
    {
        LaneFrame f;
        for (int l = 0; l < Lanes; ++l)
            f.v[l] = op (a.v[l], b.v[l]);
        return f;
    }

    friend LaneFrame operator+ (LaneFrame a, LaneFrame b) noexcept { return each (a, b, [] (double x, double y) { return x + y; }); }
    friend LaneFrame operator- (LaneFrame a, LaneFrame b) noexcept { return each (a, b, [] (double x, double y) { return x - y; }); }
    friend LaneFrame operator* (LaneFrame a, LaneFrame b) noexcept { return each (a, b, [] (double x, double y) { return x * y; }); }

    // The mask holds 1.0 where the comparison holds, 0.0 elsewhere.
    static LaneFrame less (LaneFrame a, LaneFrame b) noexcept
    {
        return each (a, b, [] (double x, double y) { return x < y ? 1.0 : 0.0; });
    }
    bool any() const noexcept
    {
        for (double e : v)
            if (e != 0.0)
                return true;
        return false;
    }
    static LaneFrame choose (LaneFrame mask, LaneFrame a, LaneFrame b) noexcept
    {
        LaneFrame f;
        for (int l = 0; l < Lanes; ++l)
            f.v[l] = mask.v[l] != 0.0 ? a.v[l] : b.v[l];
        return f;
    }

    static LaneFrame pick (LaneFrame a, LaneFrame b) noexcept
    {
        return each (a, b, [] (double x, double y) { return y < x ? y : x; });
    }
    static LaneFrame pickFromBehind (LaneFrame tail, LaneFrame v) noexcept
    {
        return each (tail, v, [] (double t, double x) { return (t < x || x != x) ? t : x; });
    }
};
#endif
} // namespace vantel
