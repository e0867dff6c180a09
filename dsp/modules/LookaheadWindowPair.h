#pragma once
// Two stereo lookahead windows' moving averages and release filters side by side, four lanes in
// one AVX2 register (the first window in the low half), for the bands of the peak limiter, whose
// windows move in step. The AVX2 form (LookaheadWindowAvx2.cpp) runs only where the processor has
// it, chosen at run time; each lane takes the operations of the two-lane steps in the same order,
// so the results are those of the windows one after the other, bit for bit.
#include <cstdint>

namespace vantel::lookahead_pair
{
/** One moving average of both windows: their sums lane by lane, each window's entries, and the
    position, push count and length, which are the same in both (the length not 0). */
struct MeanLanes
{
    double recent[4], base[4], inverse[4];
    double* entries[2];
    uint32_t position, pushes, length;
};

/** The release filters of both windows, lane by lane. */
struct ReleaseLanes
{
    double x1[4], x2[4], y1[4], y2[4];
    double b0[4], b1[4], b2[4], c1[4], c2[4];
};

struct PairStates
{
    MeanLanes mean[2];  // the first and the second moving average
    ReleaseLanes release;
};

namespace avx2
{
/** n frames of both windows' held gains (interleaved lanes, in place) through the two moving
    averages and the release filter, as lookahead_steps does for one window; the states move on. */
void smoothAndRelease (PairStates& s, double* gains0, double* gains1, int32_t n) noexcept;
} // namespace avx2
} // namespace vantel::lookahead_pair
