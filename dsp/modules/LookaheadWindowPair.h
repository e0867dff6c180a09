#pragma once
// The moving averages and release filters of several lookahead windows side by side, four lanes
// in one AVX2 register, for the bands of the peak limiter, whose windows move in step: two stereo
// windows (the first in the low half), or up to four one-lane windows (one a lane). The AVX2 form
// (LookaheadWindowAvx2.cpp) runs only where the processor has it, chosen at run time; each lane
// takes the operations of the one-window steps in the same order, so the results are those of the
// windows one after the other, bit for bit.
#include <cstdint>

namespace vantel::lookahead_pair
{
/** One moving average of the windows: their sums lane by lane, each lane's entries (slot 0 of its
    lane; a stereo window's two lanes share its entries, interleaved), and the position, push
    count and length, which are the same in every window (the length not 0). */
struct MeanLanes
{
    double recent[4], base[4], inverse[4];
    double* entries[4];
    uint32_t position, pushes, length;
};

/** The release filters of the windows, lane by lane. */
struct ReleaseLanes
{
    double x1[4], x2[4], y1[4], y2[4];
    double b0[4], b1[4], b2[4], c1[4], c2[4];
};

struct LaneStates
{
    MeanLanes mean[2];  // the first and the second moving average
    ReleaseLanes release;
};

namespace avx2
{
/** n frames of the windows' held gains through the two moving averages and the release filter,
    in place, as lookahead_steps does for one window; the states move on. Two stereo windows:
    gains[0] and gains[2] hold their interleaved frames (gains[1] and gains[3] unused). One-lane
    windows: gains[l] holds lane l's values; a lane may repeat another's window, which then gets
    the same values written twice. */
void smoothAndReleaseStereo (LaneStates& s, double* const (&gains)[4], int32_t n) noexcept;
void smoothAndReleaseMono (LaneStates& s, double* const (&gains)[4], int32_t n) noexcept;
} // namespace avx2
} // namespace vantel::lookahead_pair
