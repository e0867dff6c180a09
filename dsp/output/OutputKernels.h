#pragma once
// The output stage's inner loops, in a baseline form (SSE2) and a wide form compiled for AVX2 in
// a file of its own (OutputKernelsAvx2.cpp). The functions at namespace level pick one by
// simd::active(). Every form gives bit-for-bit the results of the plain per-value loops: the same
// operations in the same order for each value, multiply then add (no fused multiply-add).
#include "dsp/core/BiquadFilter.h"

#include <cstdint>

namespace vantel::output_kernels
{
/** Phases 1 to 3 of the true-peak interpolator for a run of `count` histories, each one input
    newer than the one before: history i (0 the oldest) starts at newest + (count - 1 - i), newest
    value first. `taps` are the three phases' taps, zero-padded to `groups` groups of four. Each
    phase value is that of its history alone: four lane sums, lane j adding h[4g + j] * taps[4g + j]
    for g = 0, 1, ... in turn, then (lane 0 + lane 1) + (lane 2 + lane 3), in the precision of
    the samples. Several histories run side by side only so that their sums, each a chain of
    dependent additions, overlap in the processor. Writes out[i][1], out[i][2] and out[i][3]. */
void threePhaseSums (const float* newest, uint32_t count, const float* const (&taps)[3], uint32_t groups,
                     double (*out)[4]) noexcept;
void threePhaseSums (const double* newest, uint32_t count, const double* const (&taps)[3], uint32_t groups,
                     double (*out)[4]) noexcept;

/** Writes a gain dip into the gain curve: each curve[i] becomes the dip's gain
    1 - window[i] + depth * window[i] where that is lower (the lower of the two as `dip < curve ?
    dip : curve` picks it). */
void lowerCurve (double* curve, const double* window, uint32_t count, double depth) noexcept;

/** One lane of a weighted RMS follower (WeightedRmsFollower.h): its three sections, coefficients
    and state, in signal order. */
struct FollowerLane
{
    BiquadFilter shelf, highPass, rmsLowPass;
};

/** The weighted RMS step of one block or of two of the same length side by side, `count`
    frames: `a` and `b` (null for one block) hold `lanesEach` interleaved channels (1 or 2), whose
    lanes are lanes[0 .. lanesEach) for `a` and the next `lanesEach` for `b`. A value that is not
    finite is taken as 0; each is weighted by the shelf and the high-pass, squared, smoothed by
    the low-pass and replaced by the square root of the smoothed value (of 0 where that is below
    0). The lanes' states advance. */
void followLanes (FollowerLane* lanes, double* a, double* b, uint32_t lanesEach, uint32_t count) noexcept;

namespace sse2
{
    void threePhaseSums (const float* newest, uint32_t count, const float* const (&taps)[3], uint32_t groups,
                         double (*out)[4]) noexcept;
    void threePhaseSums (const double* newest, uint32_t count, const double* const (&taps)[3], uint32_t groups,
                         double (*out)[4]) noexcept;
    void lowerCurve (double* curve, const double* window, uint32_t count, double depth) noexcept;
    void followLanes (FollowerLane* lanes, double* a, double* b, uint32_t lanesEach, uint32_t count) noexcept;
} // namespace sse2

namespace avx2
{
    void threePhaseSums (const float* newest, uint32_t count, const float* const (&taps)[3], uint32_t groups,
                         double (*out)[4]) noexcept;
    void threePhaseSums (const double* newest, uint32_t count, const double* const (&taps)[3], uint32_t groups,
                         double (*out)[4]) noexcept;
    void lowerCurve (double* curve, const double* window, uint32_t count, double depth) noexcept;
    void followLanes (FollowerLane* lanes, double* a, double* b, uint32_t lanesEach, uint32_t count) noexcept;
} // namespace avx2
} // namespace vantel::output_kernels
