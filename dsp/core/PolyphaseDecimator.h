#pragma once
#include "dsp/core/ResamplerHistory.h"
#include "dsp/core/TapList.h"

#include <cstdint>

namespace vantel
{
/** Decimator by a factor L (4 or 8) in one stage: the full low-pass kernel (gain 1) evaluated
    once per output, over the high-rate history, at the first frame of each group of L.
    The kernel is symmetric, so each output adds the two frames that share a tap before the
    multiplication (half the products); where every tap of one phase but the centre is an exact
    zero, the frames of that phase are left out of the folded sum and only the centre's is used.
    Stereo form (interleaved frames) or mono form by init call. */
struct PolyphaseDecimator
{
    uint32_t tapCount = 0;        // the kernel's length, an exact zero last tap of an odd kernel dropped
    uint32_t historyLength = 0;   // K, the frames one output reaches
    uint32_t factor = 0;          // L
    int32_t channels = 0;         // 2 for the stereo form, 1 for the mono form
    TapList foldedTaps;           // per pair of kept frames the mean of its two taps; zero tail to a multiple of 4
    TapList pairFoldedTaps;       // stereo form: the folded taps doubled, for the wide kernel
    uint32_t foldedCount = 0;     // folded taps rounded up to 4
    uint32_t skippedFrame = 0;    // the frame of each group left out of the folded sum (L when none)
    uint32_t keptSpan = 0;        // kept frames over the kernel's span
    double centreTap = 0.0;       // the middle tap (0 for an even kernel)
    uint32_t centreAge = 0;       // its frame, from the newest
    resampling::MirroredHistory kept;  // the kept frames, forwards and reversed
    int32_t keptWriteIndex = 0;   // newest kept frame, from the live start; counts down
    double* skipped = nullptr;    // the skipped frames, one per group, in a history block
    uint32_t skippedLength = 0;   // from each output's own to its centre's
    int32_t skippedWriteIndex = 0;

    PolyphaseDecimator() = default;
    ~PolyphaseDecimator();
    PolyphaseDecimator (const PolyphaseDecimator&) = delete;
    PolyphaseDecimator& operator= (const PolyphaseDecimator&) = delete;

    /** Stereo stage with the seven-term Blackman-Harris kernel of `length` taps, cut-off at
        1 / (2·factor) of the high rate. */
    void initStereo (uint32_t length, uint32_t decimationFactor);
    /** Mono stage; the same taps. */
    void initMono (uint32_t length, uint32_t decimationFactor);

    /** factor·count high-rate frames in, count frames out. */
    void downsampleStereo (const double* in, double* out, int count) noexcept;
    void downsampleMono (const double* in, double* out, int count) noexcept;

    /** Clears the live histories and the write indices; the taps stay. */
    void reset() noexcept;

private:
    void build (const double* kernel, uint32_t length, uint32_t decimationFactor, int lanes);
    template <int Lanes> void downsample (const double* in, double* out, int count) noexcept;
};
} // namespace vantel
