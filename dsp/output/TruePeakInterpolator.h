#pragma once
#include <array>
#include <cstdint>
#include <vector>

namespace vantel
{
/** The four-phase interpolator of the output limiter's true-peak path, in double or single
    precision. Unlike the oversampling stages it is driven one sample at a time, and the limiter
    reads its history and phase kernels directly (to find the delayed sample and to measure how
    much of a phase sum a gain dip reaches), so both are kept as plain arrays.

    The history holds the last `historyLength` inputs in mirrored storage, newest first: entry k
    (k steps older than the newest) is history[position + k]. When the position reaches 0 the live
    half is copied to the upper half, so a dot product never wraps. */
template <typename Sample>
struct TruePeakInterpolator
{
    /** Input samples remembered: the taps of the longest phase. */
    static constexpr uint32_t historyLength = 193;
    /** Storage per phase: the longest phase rounded up to whole groups of four taps, zero-padded
        so that the dot products run over whole groups. */
    static constexpr uint32_t paddedTaps = (historyLength + 3) / 4 * 4;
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

    /** The input of `age` calls ago (0 = the newest); `age` < historyLength. */
    Sample at (uint32_t age) const { return history[position + age]; }

    /** The interpolated values of the four phases for the current history: phase 0 is the input
        of 96 calls ago, phases 1 to 3 lie 1/4, 1/2 and 3/4 of the way from it towards the next
        newer input. */
    void phaseValues (Sample (&out)[phaseCount]) const noexcept;
};

extern template struct TruePeakInterpolator<double>;
extern template struct TruePeakInterpolator<float>;

} // namespace vantel
