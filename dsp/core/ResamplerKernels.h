#pragma once
// Wide forms of the resamplers' stereo dot products, compiled for AVX2 in a file of their own and
// called only where simd::active() allows it. Each gives bit-for-bit what the baseline form in
// ResamplerHistory.h gives: the same four partial sums per lane, each built by multiply then add
// in the same order (no fused multiply-add), added pairwise at the end. The taps come doubled
// ([t0 t0 t1 t1 t2 t2 ...]) so that one load serves both lanes.
#include <cstdint>

namespace vantel::resampling::avx2
{
/** dotProductTwice<2>: `count` a multiple of 4, pairTaps holding 2 × count values. */
void dotProductTwiceStereo (const double* pairTaps, const double* framesA, const double* framesB, uint32_t count,
                            double* outA, double* outB) noexcept;

/** The 4x interpolator's branches 1..3 on a stereo frame position: pairEntries is its
    interleaved table (per group of four history frames, four taps of each branch in turn) with
    every tap doubled, `rounded` a multiple of 4; the three results go to out[0 .. 6). */
void threeBranchStereo (const double* pairEntries, const double* frames, uint32_t rounded, double* out) noexcept;
} // namespace vantel::resampling::avx2
