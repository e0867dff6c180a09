#pragma once
// Stereo pairs packed into AVX2 registers, for the recurrences that run one two-lane record (a
// pair) or two side by side (a quad, the first record's lanes in the low half). Include it only
// from files compiled for AVX2 (the ...Avx2.cpp files): its inline functions are compiled with
// AVX2 wherever they are used, so no baseline file may hold a copy of them.
#if !defined(__AVX2__)
#error "StereoLanesAvx2.h is for files compiled for AVX2 only"
#endif
#include "dsp/core/StereoPair.h"

namespace vantel::stereo_lanes
{
typedef double Pair __attribute__ ((vector_size (16)));
typedef double Quad __attribute__ ((vector_size (32)));

inline Quad quadOf (double a, double b) noexcept { return Quad { a, a, b, b }; }
inline Quad quadOf (const StereoPair& a, const StereoPair& b) noexcept { return Quad { a.left, a.right, b.left, b.right }; }
inline Pair pairOf (double a) noexcept { return Pair { a, a }; }
inline Pair pairOf (const StereoPair& a) noexcept { return Pair { a.left, a.right }; }

/** A field of two records (V a quad) or of one (a pair), each value on both of its record's lanes. */
template <typename V, typename... Field>
inline V lanesOf (const Field&... m) noexcept
{
    if constexpr (sizeof (V) == sizeof (Quad))
        return quadOf (m...);
    else
        return pairOf (m...);
}

/** The lanes back into the records' fields. */
inline void keep (const Quad& v, StereoPair& a, StereoPair& b) noexcept
{
    a = { v[0], v[1] };
    b = { v[2], v[3] };
}
inline void keep (const Pair& v, StereoPair& a) noexcept { a = { v[0], v[1] }; }
} // namespace vantel::stereo_lanes
