#pragma once
#include <array>
#include <cstdint>
#include <vector>

namespace vantel
{
/** The four-phase interpolator of the output limiter's true-peak path, in double or single
    precision. Unlike the oversampling stages it is driven from inside the limiter's own loop,
    and the limiter reads its history and phase kernels directly (to find the delayed sample and
    to measure how much of a phase sum a gain dip reaches), so both are kept as plain arrays.

    The history holds the last `historyLength` inputs in mirrored storage, newest first: entry k
    (k steps older than the newest) is history[position + k]. When the position has no room left
    for the inputs to come, the live half is copied to the upper half, so a dot product never
    wraps. Inputs come one at a time or in runs (up to a chunk of the engine); after a run, the
    history as it stood after each of its inputs is still in place, so that the phases of the
    whole run can be computed in one pass. */
template <typename Sample>
struct TruePeakInterpolator
{
    /** Input samples remembered: the taps of the longest phase. */
    static constexpr uint32_t historyLength = 193;
    /** Storage per phase: the longest phase rounded up to whole groups of four taps, zero-padded
        so that the dot products run over whole groups. */
    static constexpr uint32_t paddedTaps = (historyLength + 3) / 4 * 4;
    /** Most inputs in one run. */
    static constexpr uint32_t maxRun = 32;
    /** Interpolation factor: phases at 0, 1/4, 1/2 and 3/4 of a sample. */
    static constexpr uint32_t phaseCount = 4;
    /** Taps smaller than this count as zero when deciding whether phase 0 is a pure delay. */
    static constexpr double pureDelayTolerance = 1e-10;

    std::vector<Sample> history = std::vector<Sample> (2 * historyLength + paddedTaps - historyLength, Sample (0));
    uint32_t position = historyLength;
    /** phase[p][k] = kernel[p + 4k] * 4, zero past the phase's own tap count. */
    std::array<std::array<Sample, paddedTaps>, phaseCount> phase {};
    std::array<uint32_t, phaseCount> tapCount {};
    bool phaseZeroIsDelay = false;
    /** The middle tap of phase 0, used alone when phase 0 is a pure delay. */
    Sample centreGain = 0;

    /** Splits a designed low-pass kernel (cut-off at the input Nyquist frequency, at 4x rate)
        into the four phases, with gain 4 to restore the level lost by zero-stuffing. A phase
        of odd tap count whose last tap is exactly 0 drops that tap. */
    void build (const Sample* kernel, uint32_t kernelLength);

    /** Zeroes the history and sets the position back to its start. */
    void reset();

    /** Takes the next input sample. */
    void push (Sample x);

    /** Takes the inputs x[0], x[stride], ... x[(count - 1) * stride], oldest first (count at
        most maxRun), converted to the interpolator's precision. */
    void push (const double* x, uint32_t stride, uint32_t count);

    /** The input of `age` calls ago (0 = the newest); `age` < historyLength. */
    Sample at (uint32_t age) const { return history[position + age]; }

    /** The interpolated values of the four phases for each of the last `count` inputs (at most
        those of the last push), oldest first: out[i] is for the history as it stood after input
        i. Phase 0 is the input of 96 inputs before, phases 1 to 3 lie 1/4, 1/2 and 3/4 of the
        way from it towards the next newer input. */
    void phaseValues (uint32_t count, double (*out)[phaseCount]) const noexcept;

private:
    /** Moves the live half up when fewer than `count` slots are left below the position. */
    void makeRoom (uint32_t count);
};

extern template struct TruePeakInterpolator<double>;
extern template struct TruePeakInterpolator<float>;

} // namespace vantel
