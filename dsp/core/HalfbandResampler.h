#pragma once
#include "dsp/core/DelayRing.h"
#include "dsp/core/TapList.h"

#include <cstdint>

namespace vantel
{
/** 2x interpolator or decimator with a half-band windowed-sinc kernel (seven-term
    Blackman-Harris, cut-off at the low rate's Nyquist frequency). Only the branch that does not
    hold the centre tap is a real FIR; the other branch is the centre tap alone, a delayed copy.
    One record serves both roles, in a stereo form (interleaved left/right frames) or a mono form,
    chosen by the init call. An interpolator carries gain 2 to restore the level lost by
    zero-stuffing; a decimator has gain 1. */
struct HalfbandResampler
{
    double* kernel = nullptr;     // the designed kernel of N taps (owned)
    double* taps = nullptr;       // off-centre branch taps × gain, zero tail to a multiple of 8
    uint32_t tapCount = 0;
    double* history = nullptr;    // 2 × historyLength + 32 frames; live area 32 frames in
    uint32_t historyLength = 0;   // N / 2 + 1
    int32_t writeIndex = 0;       // newest frame, from the live start; counts down
    double centreGain = 0.0;      // kernel[N / 2] × gain
    StereoDelayRing evenDelay;    // decimator, stereo form: delays the first sample of each pair
    DelayRing evenDelayMono;      // decimator, mono form: the same for one channel
    double evenCentreGain = 0.0;  // decimator: copy of centreGain
    int32_t channels = 0;         // 2 for the stereo form, 1 for the mono form
    TapList pairTaps;             // stereo form: the taps doubled, for the wide kernel

    HalfbandResampler() = default;
    ~HalfbandResampler();
    HalfbandResampler (const HalfbandResampler&) = delete;
    HalfbandResampler& operator= (const HalfbandResampler&) = delete;

    /** Builds the stereo form for an odd kernel length with the given gain (2 to interpolate,
        1 to decimate). A decimator's owner then calls setUpDecimator. */
    void initStereo (uint32_t kernelLength, double gain);
    /** Builds the mono form; as initStereo. */
    void initMono (uint32_t kernelLength, double gain);

    /** Readies the decimator role: copies centreGain to evenCentreGain and sizes the even-sample
        delay to ((tapCount + 1) / 2) − 1 frames of zeros. */
    void setUpDecimator();

    /** count low-rate frames in, 2·count frames out (stereo: interleaved pairs). */
    void upsampleStereo (const double* in, double* out, int count) noexcept;
    void upsampleMono (const double* in, double* out, int count) noexcept;

    /** 2·count high-rate frames in, count frames out. */
    void downsampleStereo (const double* in, double* out, int count) noexcept;
    void downsampleMono (const double* in, double* out, int count) noexcept;

    /** Clears the live history, the write index and the even-sample delay; the taps stay. */
    void reset() noexcept;

private:
    void build (uint32_t kernelLength, double gain, int lanes);
    template <int Lanes> void upsample (const double* in, double* out, int count) noexcept;
    template <int Lanes, typename Ring> void downsample (Ring& delay, const double* in, double* out, int count) noexcept;
};
} // namespace vantel
