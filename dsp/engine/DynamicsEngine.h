#pragma once
#include "dsp/core/CrossfadeRamp.h"
#include "dsp/core/DelayRing.h"
#include "dsp/core/EngineConstants.h"
#include "dsp/core/OversamplingStages.h"
#include "dsp/core/SampleBlock.h"
#include "dsp/metering/MeterAnalyser.h"
#include "dsp/modules/ModuleChain.h"
#include "dsp/output/OutputLimiter.h"
#include "dsp/output/OutputStage.h"

#include <cstdint>

namespace vantel
{
/** The whole audio engine: oversampling stages for every quality, the latency-matching delay
    lines and crossfades of the stereo road, and the latency pads that keep the reported latency
    fixed across "Eco", "Precise" and "Insane". Held by value inside the product processor,
    constructed in place, never copied or moved. Audio memory is allocated at construction and by
    prepare; processing allocates nothing.

    Calls from the product: construct; prepare then reset (after every host prepare and every
    quality change); per chunk of at most 32 frames processStereoBusChunk or
    processMonoBusChunk, which guard, pad and pick the road themselves; read `latency()` or
    `fixedLatency` for the latency report. */
struct DynamicsEngine
{
    /** 0 "Eco", 1 "Precise", 2 "Insane", 3 "Low Latency" (parameter `quality`). */
    int32_t quality = qualityPrecise;
    /** True when `quality` is none of Eco, Precise, Insane: factor 1, no output look-ahead. */
    bool lowLatency = false;

    PolyphaseStageGroup precise4x;  // "Precise" below 50 kHz, 689-tap kernel
    HalfbandStageGroup precise2x;   // "Precise" from 50 kHz to below 100 kHz, 47 taps
    PolyphaseStageGroup insane8x;   // "Insane" below 50 kHz, 1377-tap kernel
    PolyphaseStageGroup insane4x;   // "Insane" from 50 kHz to below 100 kHz, 97-tap kernel
    HalfbandStageGroup insane2x;    // "Insane" from 100 kHz, 33 taps
    HalfbandStageGroup eco2x;       // "Eco" below 50 kHz, 345 taps

    /** The stages of the current quality and rate for factors 8, 4 and 2. */
    ActivePolyphaseStages active8x;
    ActivePolyphaseStages active4x;
    ActiveHalfbandStages active2x;

    /** Oversampling factor of the chain: 1, 2, 4 or 8. */
    uint32_t oversampling = 1;
    /** The rate the auto-pad measuring window is counted in; no engine operation changes it. */
    double nominalRate = 44100.0;

    /** The chain latency is not a whole number of host samples: the align pad rounds it up. */
    bool alignPadActive = false;
    StereoDelayRing alignPadStereo;  // chain rate
    DelayRing alignPadMono;
    /** The chunk's input delayed by the resampling and chain latency (host rate). */
    StereoDelayRing chainDryDelayStereo;
    DelayRing chainDryDelayMono;
    /** Delay equal to the output limiter's latency (host rate). */
    StereoDelayRing outputLookaheadDelay;
    DelayRing outputLookaheadDelayMono;
    /** The chunk's input delayed by the whole engine latency (host rate). */
    StereoDelayRing totalDryDelayStereo;
    DelayRing totalDryDelayMono;

    /** Parameter `channels`: 0 "Mono", 1 "Stereo". */
    int32_t channels = 1;
    /** The main bus is mono (written by the product at each prepare, and by the bus-chunk step
        of every chunk); when not, the one-channel road's output goes to both channels of a
        stereo bus. */
    bool monoBusActive = false;

    /** The four modules, their order and settings. */
    ModuleChain chain;

    /** Parameter `outputDrive`, linear gain. */
    double outputDriveGain = 1.0;

    /** Ceiling limiters of the left and right output channel; the one-channel road uses the
        left one. */
    OutputLimiter outputLimiters[2];

    /** Sample peak, true peak and loudness of the output, fed by the output stage; always set up
        for the host rate, whatever the oversampling. */
    MeterAnalyser analyser;

    /** Parameters `meterEnabled` and `meterVisible` both on. */
    bool meterActive = false;
    /** Parameter `bypass`. */
    bool bypassParam = false;
    /** Fade between the chain's output and the dry signal when the last module is switched off
        or the first on. Its `off` flag is `allModulesOff` (stereo road) and
        `channelAllModulesOff` (one-channel road). */
    CrossfadeRamp modulesOffRamp { initialRampLength, initialRampLength, false };
    CrossfadeRamp channelModulesOffRamp { initialRampLength, initialRampLength, false };

    /** Bypass and auto-pad fades, level matching, delta and dither of the output stage. Per
        chunk processStereoBusChunk sets `outputStage.bypassRamp.off` (the stereo road's
        effective bypass: `bypassParam` or the host's bypass) before the stereo road. */
    OutputStage outputStage;

    /** Pads that bring every quality but "Low Latency" to `fixedLatency` (host rate); the
        bus-chunk steps run every chunk through them. The engine owns and frees them. */
    StereoDelayRing latencyPadStereo;
    DelayRing latencyPadMono;
    /** The pad length is not 0. */
    bool latencyPadActive = false;
    /** Host rate of the last prepare; 0 before the first. */
    double preparedRate = 0.0;
    /** Latency reported for "Eco", "Precise" and "Insane", host samples. */
    uint32_t fixedLatency = 0;

    /** Builds every stage at quality "Precise" and 44100 Hz; the engine needs a prepare before
        it processes audio. */
    DynamicsEngine();
    ~DynamicsEngine();
    DynamicsEngine (const DynamicsEngine&) = delete;
    DynamicsEngine& operator= (const DynamicsEngine&) = delete;

    /** Sets up the engine for a host rate: factor, stages, delays, ramps and latency pads. On a
        new rate it measures `fixedLatency`, the largest latency of Eco, Precise and Insane, with
        a temporary engine. Allocates. */
    void prepare (double sampleRate);

    /** The rate setup used by prepare: factor and active stages for `quality`, the rates of the
        later stages, delay lengths, align pad and ramp lengths. */
    void prepareStages (double sampleRate);

    /** Latency of the current quality in host samples: the chain latency, plus the output
        limiter's unless `lowLatency`. */
    uint32_t latency() const noexcept;

    /** Host samples that one up-sampling and one down-sampling add at the current factor. */
    uint32_t resamplingDelay() const noexcept;

    /** Resampling delay plus the module latency rounded up to whole host samples. */
    uint32_t chainLatency() const noexcept;

    /** Clears all signal state (stage histories, delay contents, fades at their targets);
        settings, coefficients and lengths stay. Leaves the latency pads alone. */
    void reset();

    /** Zeroes the contents of both latency pads and sets their positions to 0. The product calls
        it after each prepare and quality change, so that no stale audio from before plays out of
        either pad, the mono bus's included. */
    void clearLatencyPads() noexcept;

    /** Input guard of both roads, the first of the bus-chunk steps on every chunk: zeroes the
        whole block when any of its samples is NaN or has a magnitude of 100000 or more
        (infinities included), so that no filter, ring or meter takes up a value it would never
        recover from. Returns true when it zeroed the block. */
    static bool guardChunk (SampleBlock& block) noexcept;
    static bool guardChunk (MonoSampleBlock& block) noexcept;

    /** Runs a guarded chunk through the latency pad of its bus, so that every quality but
        "Low Latency" reaches `fixedLatency`; the bus-chunk steps call it after the guard, before
        the road. Does nothing in "Low Latency" or when the current quality needs no pad. */
    void applyLatencyPad (SampleBlock& block) noexcept;
    void applyLatencyPad (MonoSampleBlock& block) noexcept;

    /** The one-channel road (a mono bus, or `channels` "Mono"): one chunk (1 to 32 samples) in
        place, through the mono stages, the chain's one-channel processing and the one-channel
        output stage. It sets its own modules-off and bypass flags from the settings. */
    void processPerChannel (MonoSampleBlock& block, bool hostBypassed, bool editorOpen) noexcept;

    /** The stereo road: one chunk (1 to 32 frames) in place. It expects the chunk guarded and
        padded and `modulesOffRamp.off` and `outputStage.bypassRamp.off` set, as
        processStereoBusChunk does before it. */
    void processStereo (SampleBlock& block, bool hostBypassed, bool editorOpen) noexcept;

    /** The product's whole step for one chunk (1 to 32 frames) of a stereo main bus, in place:
        the input guard, the latency pad, the stereo road's modules-off and bypass flags, then the
        road `channels` chooses ("Mono": the left input through the one-channel road, to both
        outputs). The product's processing loop and the tests' engine loop both run it. */
    void processStereoBusChunk (SampleBlock& block, bool hostBypassed, bool editorOpen) noexcept;

    /** The same for one chunk of a mono main bus: guard, pad, the one-channel road. */
    void processMonoBusChunk (MonoSampleBlock& block, bool hostBypassed, bool editorOpen) noexcept;

    /** The output stage of the stereo road: `main` is the chunk after the chain and
        down-sampling, `chainDry` the input delayed by the chain latency, `totalDry` the input
        delayed by the whole engine latency. */
    void processOutputStereo (SampleBlock& main, SampleBlock& chainDry, SampleBlock& totalDry,
                              bool hostBypassed, bool editorOpen) noexcept;

    /** The output stage of the one-channel road, as processOutputStereo for one channel (left
        output limiter, `outputStage.channelBypassRamp` and `channelPadRamp`). */
    void processOutputChannel (MonoSampleBlock& main, MonoSampleBlock& chainDry, MonoSampleBlock& totalDry,
                               bool hostBypassed, bool editorOpen) noexcept;

    /** The active interpolator of the current factor: n host frames to factor·n chain-rate
        frames (stereo: interleaved pairs). Only for factors 2, 4 and 8. */
    void upsampleStereo (const double* in, double* out, int n) noexcept;
    void upsampleMono (const double* in, double* out, int n) noexcept;
    /** The active decimator of the current factor: factor·n chain-rate frames to n. */
    void downsampleStereo (const double* in, double* out, int n) noexcept;
    void downsampleMono (const double* in, double* out, int n) noexcept;

    // Places of the later stages. Each forwards to the stage once it has joined the engine;
    // until then it passes the block through or reports nothing.

    /** The module chain's rate setup for `quality` at the chain rate. */
    void prepareChain (double chainRate);
    /** S: the sum of the module latencies, frames at the chain rate. */
    uint32_t moduleLatency() const noexcept;
    /** The chain on one stereo block at the chain rate. */
    void processChainStereo (SampleBlock& block) noexcept;
    /** Clears the chain's signal state. */
    void resetChain();
    /** At least one of the four modules is switched on. */
    bool anyModuleEnabled() const noexcept;

    /** The output limiters', meter analyser's and output stage's rate setup for the host rate. */
    void prepareOutput (double sampleRate);
    /** O: the output limiter's latency, host samples. */
    uint32_t outputLimiterLatency() const noexcept;
    /** Clears the output limiters and puts the output stage's fades at their targets. */
    void resetOutput();
    /** Gain by which delta listening divides the output before subtracting the input: the
        level change of everything but the limiting, that is the drive times, over the
        switched-on modules, input gain × (wet gain + dry gain) (the input gain alone when the
        dry gain is 0), and the compressor's own dry mix. */
    double deltaCompensationGain() const noexcept;

private:
    /** Construction length and position of the modules-off ramps, samples. */
    static constexpr uint32_t initialRampLength = 1600;

    void processChainOversampledStereo (SampleBlock& block) noexcept;

    /** Calls `action` with the active stage set of the current factor; nothing at factor 1. */
    template <typename Action>
    void withActiveStages (Action action) noexcept
    {
        switch (oversampling)
        {
            case 2: action (active2x); break;
            case 4: action (active4x); break;
            case 8: action (active8x); break;
            default: break;
        }
    }
};
} // namespace vantel
