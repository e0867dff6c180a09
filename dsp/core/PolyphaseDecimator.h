#pragma once
#include "dsp/core/TapList.h"

#include <cstdint>

namespace vantel
{
/** Decimator by a factor L (4 or 8) in one stage: the full low-pass kernel (gain 1) evaluated
    once per output, over the high-rate history, at the first frame of each group of L.
    Stereo form (interleaved frames) or mono form by init call. */
struct PolyphaseDecimator
{
    double* taps = nullptr;       // the kernel; an exact zero last tap of an odd kernel dropped
    uint32_t tapCount = 0;
    double* history = nullptr;    // 2 × historyLength + 32 frames; live area 32 frames in
    uint32_t historyLength = 0;   // K
    uint32_t writeIndex = 0;      // newest frame, from the live start; counts down
    uint32_t factor = 0;          // L
    int32_t channels = 0;         // 2 for the stereo form, 1 for the mono form
    TapList pairTaps;             // stereo form: the taps doubled, for the wide kernel
    TapList zeroPhaseRows;        // 4x on the wide kernel: per visited frame the taps of four values
    int32_t firstFrame = 0;       // the frame the zero-phase kernel starts at (from the newest)
    uint32_t rowGroups = 0;       // its groups of four frames
    uint32_t zeroPhase = 0;       // the tap phase (mod 4) that is zero but for the centre
    uint32_t centreTap = 0;       // that centre's tap index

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

    /** Clears the live history and the write index; the taps stay. */
    void reset() noexcept;

private:
    void build (double* kernel, uint32_t length, uint32_t decimationFactor, int lanes);
    void buildZeroPhaseRows();
    template <int Lanes> void downsample (const double* in, double* out, int count) noexcept;
};
} // namespace vantel
