#pragma once
// Wide forms of the resamplers' stereo dot products, compiled for AVX2 in a file of their own and
// called only where simd::active() allows it. Each gives bit-for-bit what the baseline form in
// ResamplerHistory.h gives: the same four partial sums per lane, each built by multiply then add
// in the same order (no fused multiply-add), added pairwise at the end. The taps come doubled
// ([t0 t0 t1 t1 t2 t2 ...]) so that one load serves both lanes.
#include <cstddef>
#include <cstdint>

namespace vantel::resampling::avx2
{
/** dotProduct<2> at `Positions` (2 or 4) frame positions with the same taps: position m from
    the frames at newest − m·spacing (in doubles) to out + m·outStride; `count` a multiple of 4,
    pairTaps holding 2 × count values. The kernel is bound by the adder's latency, each partial
    sum adding once per group of four taps, so more positions per pass keep more additions in
    flight. */
template <int Positions>
void dotProductsStereo (const double* pairTaps, const double* newest, std::ptrdiff_t spacing, uint32_t count,
                        double* out, std::ptrdiff_t outStride) noexcept;

/** The 4x decimator's dotProduct<2> at four outputs whose newest frames lie 4 frames apart,
    without the products of its zero phase: every tap at a multiple of 4 from the centre is an
    exact zero, so one of the four partial sums holds the centre's product alone and the other
    three never see a zero tap. Frame by frame from `first` (4·groups frames, each broadcast to
    the four outputs' products), the visited frames being the three after the zero phase in each
    group of four; `rows` holds for each visited frame f the doubled taps of f and f + 4 (outputs
    0 and 1), and the row 6 rows on serves outputs 2 and 3. Each partial sum adds its products in
    the order of the plain loop, the skipped ones being exact zeros on finite frames, and the zero
    phase's sum is 0 plus the centre's product, as in the plain loop; so the results are bit for
    bit dotProduct<2>'s. `centre` is output 0's frame at the centre tap; out[0 .. 8). */
void zeroPhaseFourStereo (const double* rows, uint32_t groups, const double* first, uint32_t zeroPhase,
                          double centreTap, const double* centre, double* out) noexcept;

/** The 4x interpolator's branches 1..3 on a stereo frame position: pairEntries is its
    interleaved table (per group of four history frames, four taps of each branch in turn) with
    every tap doubled, `rounded` a multiple of 4; the three results go to out[0 .. 6). */
void threeBranchStereo (const double* pairEntries, const double* frames, uint32_t rounded, double* out) noexcept;
} // namespace vantel::resampling::avx2
