#pragma once
// The meters' per-frame steps run the two channels side by side, left in the low lane. Each
// operation is the scalar one per lane, so every channel's values are bit for bit those of the
// scalar steps. The packed values are loaded and stored whole, never as single halves, so that
// the next frame's load of what this frame stored is forwarded from the store.
//
// Each meter steps over a run of frames with its state in locals, so that nothing of it goes
// through memory between frames, and saves the state at the end of the run: a run of one frame
// is the per-frame call.
#include "dsp/core/SlidingWindowSum.h"
#include "dsp/core/StereoPair.h"
#include "dsp/metering/KWeightingFilter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
 #include <emmintrin.h>
#endif

namespace vantel
{
/** Hold counters of the two channels (left, right). */
struct CounterPair
{
    int32_t left;
    int32_t right;
};

namespace meterlanes
{
static_assert (offsetof (StereoPair, right) == offsetof (StereoPair, left) + sizeof (double));
static_assert (offsetof (SlidingWindowSum, sumRight) == offsetof (SlidingWindowSum, sumLeft) + sizeof (double));
static_assert (offsetof (KWeightingFilter, x1Right) == offsetof (KWeightingFilter, x1Left) + sizeof (double));
static_assert (offsetof (KWeightingFilter, x2Right) == offsetof (KWeightingFilter, x2Left) + sizeof (double));
static_assert (offsetof (KWeightingFilter, y1Right) == offsetof (KWeightingFilter, y1Left) + sizeof (double));
static_assert (offsetof (KWeightingFilter, y2Right) == offsetof (KWeightingFilter, y2Left) + sizeof (double));

/** The held value follows any rise at once and, once the hold has run out, drops straight to the
    current magnitude. */
inline void holdStep (double& held, int32_t& counter, int32_t holdLength, double magnitude) noexcept
{
    if (magnitude > held)
    {
        held = magnitude;
        counter = holdLength;
        return;
    }
    const int32_t before = counter--;
    if (before <= 1)
    {
        held = magnitude;
        counter = holdLength;
    }
}

#if defined(__SSE2__)
struct Pair
{
    __m128d v;

    static Pair load (const double* p) noexcept { return { _mm_loadu_pd (p) }; }
    static Pair of (double left, double right) noexcept { return { _mm_set_pd (right, left) }; }
    static Pair all (double x) noexcept { return { _mm_set1_pd (x) }; }
    void store (double* p) const noexcept { _mm_storeu_pd (p, v); }
    double left() const noexcept { return _mm_cvtsd_f64 (v); }
    double right() const noexcept { return _mm_cvtsd_f64 (_mm_unpackhi_pd (v, v)); }
};

inline Pair operator+ (Pair a, Pair b) noexcept { return { _mm_add_pd (a.v, b.v) }; }
inline Pair operator- (Pair a, Pair b) noexcept { return { _mm_sub_pd (a.v, b.v) }; }
inline Pair operator* (Pair a, Pair b) noexcept { return { _mm_mul_pd (a.v, b.v) }; }
inline Pair operator/ (Pair a, Pair b) noexcept { return { _mm_div_pd (a.v, b.v) }; }
/** std::max (a, b), NaN and signed zeros included: MAXPD gives its second operand unless the
    first is greater. */
inline Pair maxOf (Pair a, Pair b) noexcept { return { _mm_max_pd (b.v, a.v) }; }
inline Pair absOf (Pair a) noexcept { return { _mm_andnot_pd (_mm_set1_pd (-0.0), a.v) }; }

/** Both channels' hold counters as doubles, one per lane: whole numbers far below 2^53, so
    counting down by subtracting 1 and comparing with 2 are exact, and the renewal mask of the
    held values serves the counters as it is. */
struct HoldCounters
{
    __m128d v;

    static HoldCounters load (const CounterPair& c) noexcept
    {
        return { _mm_cvtepi32_pd (_mm_loadl_epi64 (reinterpret_cast<const __m128i*> (&c))) };
    }
    void store (CounterPair& c) const noexcept { _mm_storel_epi64 (reinterpret_cast<__m128i*> (&c), _mm_cvttpd_epi32 (v)); }
};

/** holdStep on both channels: a channel renews where its magnitude rises above the held value or
    its counter was at 1 or below, and counts down otherwise. */
inline void holdStep (Pair& held, HoldCounters& counters, int32_t holdLength, Pair magnitude) noexcept
{
    const __m128d renew = _mm_or_pd (_mm_cmpgt_pd (magnitude.v, held.v), _mm_cmplt_pd (counters.v, _mm_set1_pd (2.0)));
    held.v = _mm_or_pd (_mm_and_pd (renew, magnitude.v), _mm_andnot_pd (renew, held.v));
    counters.v = _mm_or_pd (_mm_and_pd (renew, _mm_set1_pd (double (holdLength))),
                            _mm_andnot_pd (renew, _mm_sub_pd (counters.v, _mm_set1_pd (1.0))));
}
#else
struct Pair
{
    double l, r;

    static Pair load (const double* p) noexcept { return { p[0], p[1] }; }
    static Pair of (double left, double right) noexcept { return { left, right }; }
    static Pair all (double x) noexcept { return { x, x }; }
    void store (double* p) const noexcept
    {
        p[0] = l;
        p[1] = r;
    }
    double left() const noexcept { return l; }
    double right() const noexcept { return r; }
};

inline Pair operator+ (Pair a, Pair b) noexcept { return { a.l + b.l, a.r + b.r }; }
inline Pair operator- (Pair a, Pair b) noexcept { return { a.l - b.l, a.r - b.r }; }
inline Pair operator* (Pair a, Pair b) noexcept { return { a.l * b.l, a.r * b.r }; }
inline Pair operator/ (Pair a, Pair b) noexcept { return { a.l / b.l, a.r / b.r }; }
inline Pair maxOf (Pair a, Pair b) noexcept { return { std::max (a.l, b.l), std::max (a.r, b.r) }; }
inline Pair absOf (Pair a) noexcept { return { std::abs (a.l), std::abs (a.r) }; }

struct HoldCounters
{
    CounterPair c;

    static HoldCounters load (const CounterPair& c) noexcept { return { c }; }
    void store (CounterPair& out) const noexcept { out = c; }
};

inline void holdStep (Pair& held, HoldCounters& counters, int32_t holdLength, Pair magnitude) noexcept
{
    holdStep (held.l, counters.c.left, holdLength, magnitude.l);
    holdStep (held.r, counters.c.right, holdLength, magnitude.r);
}
#endif

inline Pair load (const StereoPair& p) noexcept { return Pair::load (&p.left); }
inline void store (StereoPair& p, Pair x) noexcept { x.store (&p.left); }

/** A window's ring as a run of pushes uses it, its position and arrays held locally. */
struct RingCursor
{
    double* left;
    double* right;
    int64_t position;
    uint32_t length;

    explicit RingCursor (const SlidingWindowSum& w) noexcept
        : left (w.left), right (w.right), position (w.position), length (w.length)
    {
    }

    /** SlidingWindowSum::push of a packed pair onto the sums `sums` (kept by the caller): the same
        additions and subtractions in the same order. Gives the sums after the push. */
    Pair push (Pair sums, Pair x) noexcept
    {
        if (length == 0)
            return sums;
        const Pair oldest = Pair::of (left[position], right[position]);
        left[position] = x.left();
        right[position] = x.right();
        position = SlidingWindowSum::nextPosition (position, length);
        return (sums + x) - oldest;
    }
};

/** One K-weighting section on both channels, its coefficients and states held in locals over a
    run of frames: KWeightingFilter::process, packed. */
struct FilterSteps
{
    KWeightingFilter& f;
    Pair b0, b1, b2, a1, a2;
    Pair x1, x2, y1, y2;

    explicit FilterSteps (KWeightingFilter& filter) noexcept
        : f (filter), b0 (Pair::all (f.b0)), b1 (Pair::all (f.b1)), b2 (Pair::all (f.b2)), a1 (Pair::all (f.a1)),
          a2 (Pair::all (f.a2)), x1 (Pair::load (&f.x1Left)), x2 (Pair::load (&f.x2Left)),
          y1 (Pair::load (&f.y1Left)), y2 (Pair::load (&f.y2Left))
    {
    }

    Pair step (Pair x) noexcept
    {
        const Pair y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }

    void save() const noexcept
    {
        x1.store (&f.x1Left);
        x2.store (&f.x2Left);
        y1.store (&f.y1Left);
        y2.store (&f.y2Left);
    }
};
} // namespace meterlanes
} // namespace vantel
