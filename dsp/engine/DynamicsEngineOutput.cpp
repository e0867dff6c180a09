#include "dsp/engine/DynamicsEngine.h"

#include "dsp/core/VectorOps.h"

namespace vantel
{
// The engine's output stage: drive, output limiting, level matching, auto pad, delta, the meter
// feed, the bypass crossfade and dither, in signal order.

void DynamicsEngine::setOutputSampleRate (double sampleRate)
{
    for (auto& limiter : outputLimiters)
        limiter.setSampleRate (sampleRate);
    // "Insane" interpolates in double precision, the other qualities in single precision: the two
    // interpolators keep separate histories, so a limiter that changes between them starts clean.
    for (auto& limiter : outputLimiters)
    {
        if ((quality == qualityInsane) != (limiter.quality == qualityInsane))
            limiter.reset();
        limiter.quality = quality;
    }
    outputStage.setSampleRate (sampleRate);
}

uint32_t DynamicsEngine::outputLimiterLatency() const noexcept { return outputLimiters[0].latency(); }

void DynamicsEngine::resetOutput()
{
    outputLimiters[0].reset();
    outputLimiters[1].reset();
    outputStage.reset (bypassParam);
}

double DynamicsEngine::deltaCompensationGain() const noexcept
{
    // The level change a module makes to a signal it does not limit. The chain takes the dry
    // signal after the input gain, so the mix gives gain x (wet + dry); with a dry factor of
    // exactly 0 the mix is skipped and only the gain counts. The compressor mixes its dry
    // signal into its gains instead (a gain of 1 becomes scale + offset), the same for both lanes.
    double g = outputDriveGain;
    for (uint32_t slot = 0; slot < moduleSlotCount; ++slot)
    {
        const ModuleSettings& m = chain.modules[slot];
        if (! m.enabled)
            continue;
        g *= m.dryGain == 0.0 ? m.gain : m.gain * (m.wetGain + m.dryGain);
        if (slot == ModuleChain::compressorSlot)
            g *= chain.compressors[0].outputScale + chain.compressors[0].outputOffset;
    }
    return g;
}

namespace
{
    // Delta listening: sets the processed block aside for the meter, then leaves in `main` the
    // difference between the gain-compensated output and the input.
    template <int lanes, typename Block>
    void formDelta (Block& main, const Block& totalDry, Block& processed, double gain) noexcept
    {
        processed = main;
        for (int32_t i = 0; i < lanes * main.count; ++i)
            main.data[i] = main.data[i] / gain - totalDry.data[i];
    }
} // namespace

void DynamicsEngine::processOutputStereo (SampleBlock& main, SampleBlock& chainDry, SampleBlock& totalDry,
                                          bool hostBypassed, bool editorOpen) noexcept
{
    // The bypass signal waits for the output limiter's look-ahead, like the processed one.
    if (! lowLatency)
        outputLookaheadDelay.delayBlock (chainDry);

    const int32_t frames = main.count;
    const CrossfadeRamp& bypass = outputStage.bypassRamp;
    const bool fullyBypassed = bypass.off && bypass.position == 0;
    SampleBlock processed;
    const SampleBlock* meterSignal = &main;
    if (! fullyBypassed)
    {
        vec::multiplyScalar (main.data, outputDriveGain, main.data, static_cast<size_t> (2 * frames));
        for (int32_t i = 0; i < frames; ++i)
            main.data[2 * i] = outputLimiters[0].processSample (main.data[2 * i]);
        for (int32_t i = 0; i < frames; ++i)
            main.data[2 * i + 1] = outputLimiters[1].processSample (main.data[2 * i + 1]);

        outputStage.measure (main, totalDry, ! bypassParam && ! hostBypassed);
        if (outputStage.deltaEnabled)
        {
            formDelta<2> (main, totalDry, processed, deltaCompensationGain());
            meterSignal = &processed;
        }
    }

    if (editorOpen && meterActive)
        for (int32_t i = 0; i < meterSignal->count; ++i)
            analyser.processStereoSample (meterSignal->data[2 * i], meterSignal->data[2 * i + 1]);

    // With auto pad on, the bypass signal is brought to the loudness of the processed one.
    if (outputStage.autoPadEnabled && ! hostBypassed)
        vec::multiplyScalar (chainDry.data, outputStage.levelMatchGain, chainDry.data, static_cast<size_t> (2 * chainDry.count));

    outputStage.bypassRamp.crossfade (main, chainDry);
    main.count = chainDry.count;
    outputStage.applyPad (main);
    outputStage.applyDither (main);
}

void DynamicsEngine::processOutputChannel (MonoSampleBlock& main, MonoSampleBlock& chainDry, MonoSampleBlock& totalDry,
                                           bool hostBypassed, bool editorOpen) noexcept
{
    if (! lowLatency)
        outputLookaheadDelayMono.delayBlock (chainDry);

    const int32_t frames = main.count;
    const CrossfadeRamp& bypass = outputStage.channelBypassRamp;
    const bool fullyBypassed = bypass.off && bypass.position == 0;
    MonoSampleBlock processed;
    const MonoSampleBlock* meterSignal = &main;
    if (! fullyBypassed)
    {
        vec::multiplyScalar (main.data, outputDriveGain, main.data, static_cast<size_t> (frames));
        for (int32_t i = 0; i < frames; ++i)
            main.data[i] = outputLimiters[0].processSample (main.data[i]);

        outputStage.measure (main, totalDry, ! bypassParam && ! hostBypassed);
        if (outputStage.deltaEnabled)
        {
            formDelta<1> (main, totalDry, processed, deltaCompensationGain());
            meterSignal = &processed;
        }
    }

    // The meters measure what is output: one channel on a mono bus; on a stereo bus ("Mono"
    // channels) the same signal in both channels, which counts twice in the loudness.
    if (editorOpen && meterActive)
    {
        if (monoBusActive)
            for (int32_t i = 0; i < meterSignal->count; ++i)
                analyser.processMonoSample (meterSignal->data[i]);
        else
            for (int32_t i = 0; i < meterSignal->count; ++i)
                analyser.processStereoSample (meterSignal->data[i], meterSignal->data[i]);
    }

    if (outputStage.autoPadEnabled && ! hostBypassed)
        vec::multiplyScalar (chainDry.data, outputStage.levelMatchGainMono, chainDry.data, static_cast<size_t> (chainDry.count));

    outputStage.channelBypassRamp.crossfade (main, chainDry);
    main.count = chainDry.count;
    outputStage.applyPad (main);
    outputStage.applyDither (main);
}

} // namespace vantel
