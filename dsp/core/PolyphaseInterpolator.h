#pragma once
#include "dsp/core/FirDesign.h"
#include "dsp/core/TapList.h"

#include <cstdint>
#include <vector>

namespace vantel
{
/** Interpolator by a factor L (4 or 8) in one polyphase stage: each low-rate input frame gives
    L output frames, output L·i + p from branch p of the kernel (taps p, p + L, p + 2L, ... times
    the gain L). Branch 0 of a kernel whose centre falls on it is a pure delay and costs one
    multiplication. The 4x form evaluates branches 1 to 3 together from an interleaved table,
    reading each history frame once. Stereo form (interleaved frames) or mono form by init call. */
struct PolyphaseInterpolator
{
    std::vector<TapList> branches;  // L tap lists
    double* history = nullptr;      // 2 × historyLength + 32 frames; live area 32 frames in
    uint32_t historyLength = 0;     // ceil(K / L)
    uint32_t writeIndex = 0;        // newest frame, from the live start; counts down
    bool branchZeroIsDelay = false; // branch 0 is its middle tap alone
    double centreGain = 0.0;        // that middle tap
    uint32_t kernelLength = 0;      // K
    TapList interleaved;            // 4x only: branches 1..3, four taps of each in turn
    TapList pairInterleaved;        // stereo 4x: the interleaved table doubled, for the wide kernel
    std::vector<TapList> pairBranches;  // stereo 8x: each branch doubled, for the wide kernel
    int32_t channels = 0;           // 2 for the stereo form, 1 for the mono form

    PolyphaseInterpolator() = default;
    ~PolyphaseInterpolator();
    PolyphaseInterpolator (const PolyphaseInterpolator&) = delete;
    PolyphaseInterpolator& operator= (const PolyphaseInterpolator&) = delete;

    /** Stereo 4x stage with the seven-term Blackman-Harris kernel of
        ((requestedLength + 6) rounded down to a multiple of 8) + 1 taps. */
    void initStereo4x (uint32_t requestedLength);
    /** Mono 4x stage: a kernel of K + 2·trim taps designed with `window`, trimmed to
        K = ((requestedLength − 2·trim + 6) rounded down to a multiple of 8) + 1 taps. */
    void initMono4x (uint32_t requestedLength, SincWindow window, uint32_t trim);
    /** 8x stages from a seven-term Blackman-Harris kernel of `length` taps, without an
        interleaved table. */
    void initStereo8x (uint32_t length);
    void initMono8x (uint32_t length);

    /** count low-rate frames in, L·count frames out. */
    void upsampleStereo (const double* in, double* out, int count) noexcept;
    void upsampleMono (const double* in, double* out, int count) noexcept;

    /** The factor L. */
    uint32_t factor() const noexcept { return static_cast<uint32_t> (branches.size()); }

    /** Clears the live history and the write index; the taps stay. */
    void reset() noexcept;

private:
    void build (const double* kernel, uint32_t length, uint32_t factor, bool withInterleaved, int lanes);
    template <int Lanes> void upsample (const double* in, double* out, int count) noexcept;
};
} // namespace vantel
