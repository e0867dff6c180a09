#pragma once
#include "dsp/core/BiquadFilter.h"
#include "dsp/core/CrossfadeRamp.h"
#include "dsp/core/EngineConstants.h"
#include "dsp/core/SampleBlock.h"
#include "dsp/output/DitherNoise.h"
#include "dsp/output/WeightedRmsFollower.h"

#include <cstdint>

namespace vantel
{
/** The state of the engine's output stage that is not a limiter or a delay line: the bypass
    and auto-pad crossfades, the auto-pad measurement, the level matching that keeps the bypass
    signal as loud as the processed one, delta listening and the dither. The engine's output
    roads (DynamicsEngine::processOutputStereo and its one-channel twin) call these operations in
    signal order around the drive and the output limiters. Runs at the host rate. */
struct OutputStage
{
    /** Fade to and from the bypass signal, 0.2 s; its `off` flag is the chunk's effective
        bypass (the bypass parameter or the host's bypass), written by the road before each call. */
    CrossfadeRamp bypassRamp { 1600, 1600, false };
    CrossfadeRamp channelBypassRamp { 1600, 1600, false };

    /** Parameter `autoPad`. */
    bool autoPadEnabled = false;
    /** Pad applied to the output when auto pad is on: brings the input peak to -10 dB, never up. */
    double autoPadGain = padTarget;
    /** Fade of the pad, 0.5 s; its `off` flag is not `autoPadEnabled`. */
    CrossfadeRamp padRamp { 1600, 0, true };
    CrossfadeRamp channelPadRamp { 1600, 0, true };
    /** Linear input peaks of the previous and the current measuring interval. */
    double padPeakPrevious = 0.0;
    double padPeakCurrent = 0.0;
    /** Chunks counted in the current interval, and the interval length in chunks. */
    uint32_t padBlockCount = 0;
    uint32_t padBlockLimit = 0;
    /** Host samples of auto-pad measuring left. */
    int32_t padMeasureRemaining = 0;
    /** The peak the pad gain was last derived from; kept with the product state. */
    double padSignalPeak = 0.0;

    /** Level matching: weighted RMS of the input (reference) and of the processed output. */
    WeightedRmsFollower referenceFollower;
    WeightedRmsFollower outputFollower;
    WeightedRmsFollowerMono referenceFollowerMono;
    WeightedRmsFollowerMono outputFollowerMono;
    /** 1/3 Hz critically damped smoothing of the output/reference ratio. */
    BiquadFilter matchGainSmoother;
    BiquadFilter matchGainSmootherMono;
    /** Smoothed loudness ratio processed / reference. */
    double levelMatchGain = 1.0;
    double levelMatchGainMono = 1.0;

    /** Parameter `delta`: listen to the difference between output and input. */
    bool deltaEnabled = false;
    /** Parameter `dithering`: 16-bit triangular dither on the output. */
    bool ditherEnabled = false;
    /** The two uniform generators whose sum is the triangular dither. */
    DitherNoise ditherNoise[2];

    /** Seeds the dither generators from the process-wide counter. */
    OutputStage() noexcept;

    /** Ramp lengths, the auto-pad interval and the level-matching filters for the host rate;
        filter states are kept, each ramp is left at the end its `off` flag points to. */
    void prepare (double rate) noexcept;

    /** Clears the signal state: bypass ramps at the end `bypassParam` points to, pad ramps at
        the end of their flags, auto-pad measuring stopped, level followers cleared. The settled
        level-matching ratio, the pad gain and the pad peaks are kept. */
    void reset (bool bypassParam) noexcept;

    /** The `autoPad` parameter handler. Switching on derives the pad gain from the largest
        known input peak; without one, the pad starts at -10 dB and measures for ten seconds
        at the engine's nominal rate. */
    void setAutoPad (bool enabled, double nominalRate) noexcept;

    /** The measurements of a chunk that was not fully bypassed: level matching (unless the
        bypass is on, `matchLevel` false) and the auto-pad peak. */
    void measure (const SampleBlock& output, const SampleBlock& reference, bool matchLevel) noexcept;
    void measure (const MonoSampleBlock& output, const MonoSampleBlock& reference, bool matchLevel) noexcept;

    /** Updates `levelMatchGain` from the chunk's processed output and its reference input. */
    void matchLevels (const SampleBlock& output, const SampleBlock& reference) noexcept;
    void matchLevels (const MonoSampleBlock& output, const MonoSampleBlock& reference) noexcept;

    /** Tracks the input peak of the chunk and, while measuring, adapts the pad gain. */
    void measurePad (const SampleBlock& reference) noexcept;
    void measurePad (const MonoSampleBlock& reference) noexcept;

    /** Applies the auto pad, fading it in or out with `padRamp`. */
    void applyPad (SampleBlock& block) noexcept;
    void applyPad (MonoSampleBlock& block) noexcept;

    /** Adds the dither when it is enabled and the chunk is not digital silence. */
    void applyDither (SampleBlock& block) noexcept;
    void applyDither (MonoSampleBlock& block) noexcept;

private:
    void measurePeak (double peak, int32_t frames) noexcept;
    void ditherSamples (double* samples, int32_t count) noexcept;
};

} // namespace vantel
