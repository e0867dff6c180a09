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
/** dotProduct<2> at `Positions` (2 or 4) consecutive frame positions with the same taps:
    position m from the frame m newer than `newest` to out + m·outStride; `count` a multiple of 4,
    pairTaps holding 2 × count values. More positions per pass keep more additions in flight, and
    position m + 2 reads in each group of four taps the register position m read in the group
    before, so that four positions load half the frames' registers. */
template <int Positions>
void dotProductsStereo (const double* pairTaps, const double* newest, uint32_t count, double* out,
                        std::ptrdiff_t outStride) noexcept;

/** foldedDotProduct<2> at `Positions` (2 or 4) frame positions with the same taps: position m
    from the frames at newest − m·spacing and oldest + m·spacing (in doubles), its centre frame at
    centre − m·centreSpacing, to out + m·outStride; `count` a multiple of 4, pairTaps holding
    2 × count values. The mirrored frames come from a reversed copy of the history, so that both
    halves load in the same order and no lane needs moving. */
template <int Positions>
void foldedDotProductsStereo (const double* pairTaps, const double* newest, const double* oldest, std::ptrdiff_t spacing,
                              uint32_t count, double centreTap, const double* centre, std::ptrdiff_t centreSpacing,
                              double* out, std::ptrdiff_t outStride) noexcept;

/** foldedDotProduct<1> at `Positions` (4 or 8) frame positions, as foldedDotProductsStereo:
    each output's four partial sums share one register. */
template <int Positions>
void foldedDotProductsMono (const double* taps, const double* newest, const double* oldest, std::ptrdiff_t spacing,
                            uint32_t count, double centreTap, const double* centre, std::ptrdiff_t centreSpacing,
                            double* out, std::ptrdiff_t outStride) noexcept;

/** dotProduct<1> at `Positions` (4 or 8) consecutive sample positions with the same taps:
    position m from the sample m newer than `newest` to out[m·outStride]; `count` a multiple of 4.
    Each output's four partial sums share one register (one product per tap position), added
    pairwise at the end as the baseline form does; with eight positions, position m + 4 reads the
    register position m read in the group before. */
template <int Positions>
void dotProductsMono (const double* taps, const double* newest, uint32_t count, double* out,
                      std::ptrdiff_t outStride) noexcept;

/** The 4x interpolator's branches 1..3 of the mono form on two sample positions, `frames` and the
    newer sample below it: `entries` is its interleaved table, `rounded` a multiple of 4; the
    results go to out[0 .. 3) and outNext[0 .. 3). */
void threeBranchTwiceMono (const double* entries, const double* frames, uint32_t rounded, double* out,
                           double* outNext) noexcept;

/** The 4x interpolator's branches 1..3 on a stereo frame position: pairEntries is its
    interleaved table (per group of four history frames, four taps of each branch in turn) with
    every tap doubled, `rounded` a multiple of 4; the three results go to out[0 .. 6). */
void threeBranchStereo (const double* pairEntries, const double* frames, uint32_t rounded, double* out) noexcept;
} // namespace vantel::resampling::avx2

namespace vantel::resampling
{
/** The most frame positions one pass of the wide kernels takes: four stereo, eight mono (the
    mono form's sums are one register each), fewer where they would not fit `frames`. */
template <int Lanes>
constexpr int widePositions (int frames) noexcept
{
    return Lanes == 2 || frames < 8 ? 4 : 8;
}

/** avx2::dotProductsStereo on the doubled taps or avx2::dotProductsMono on the plain ones, at
    `positions` consecutive frame positions from `newest` on (stereo 2 or 4, mono 4 or 8). */
template <int Lanes>
inline void wideDotProducts (int positions, const double* taps, const double* pairTaps, const double* newest,
                             uint32_t count, double* out, std::ptrdiff_t outStride) noexcept
{
    if constexpr (Lanes == 2)
    {
        if (positions == 4)
            avx2::dotProductsStereo<4> (pairTaps, newest, count, out, outStride);
        else
            avx2::dotProductsStereo<2> (pairTaps, newest, count, out, outStride);
    }
    else if (positions == 8)
        avx2::dotProductsMono<8> (taps, newest, count, out, outStride);
    else
        avx2::dotProductsMono<4> (taps, newest, count, out, outStride);
}

/** A symmetric kernel in folded form: per pair of frames that share a tap that tap (a zero tail
    to `count`, a multiple of 4), the same doubled for the wide stereo kernel (or null), and the
    centre tap. */
struct FoldedKernel
{
    const double* taps;
    const double* pairTaps;
    uint32_t count;
    double centreTap;
};

/** foldedDotProduct<Lanes> at `positions` frame positions: position m from the frames at
    newest − m·spacing and oldest + m·spacing (in doubles) with its centre frame at
    centre − m·centreSpacing, to out + m·Lanes. On the wide kernel where the active instruction
    set has one for that many positions (stereo 2 or 4 with pairTaps, mono 4 or 8), else on the
    baseline form; the results are the same bit for bit. */
template <int Lanes>
void foldedDotProducts (int positions, const FoldedKernel& kernel, const double* newest, const double* oldest,
                        std::ptrdiff_t spacing, const double* centre, std::ptrdiff_t centreSpacing, double* out) noexcept;
} // namespace vantel::resampling
