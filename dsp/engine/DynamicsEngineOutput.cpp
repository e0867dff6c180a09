#include "dsp/engine/DynamicsEngine.h"

#include "dsp/core/VectorOps.h"

namespace vantel
{
// The engine's output stage: drive, output limiting, level matching, auto pad, delta, the meter
// feed, the bypass crossfade and dither, in signal order.

void DynamicsEngine::prepareOutput (double sampleRate)
{
    for (auto& limiter : outputLimiters)
        limiter.prepare (sampleRate);
    // "Insane" interpolates in double precision, the other qualities in single precision: the two
    // interpolators keep separate histories, so a limiter that changes between them starts clean.
    for (auto& limiter : outputLimiters)
    {
        if ((quality == qualityInsane) != (limiter.quality == qualityInsane))
            limiter.reset();
        limiter.quality = quality;
    }
    outputStage.prepare (sampleRate);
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

    // Each lane through its own ceiling limiter: a stereo block's channels through the left and
    // the right one, the one channel of the one-channel road through the left one.
    template <int lanes, typename Block>
    void limitLanes (DynamicsEngine& e, Block& b) noexcept
    {
        for (int lane = 0; lane < lanes; ++lane)
            e.outputLimiters[lane].processBlock (b.data + lane, lanes, static_cast<uint32_t> (b.count));
    }

    // What sets the two output roads apart: their delay, bypass fade, level-matching gain and
    // meter feed.
    template <typename Block>
    struct OutputRoad;

    template <>
    struct OutputRoad<SampleBlock>
    {
        static constexpr int lanes = 2;
        static StereoDelayRing& lookaheadDelay (DynamicsEngine& e) noexcept { return e.outputLookaheadDelay; }
        static CrossfadeRamp& bypassRamp (OutputStage& s) noexcept { return s.bypassRamp; }
        static double levelMatchGain (const OutputStage& s) noexcept { return s.levelMatchGain; }

        static void feedMeter (DynamicsEngine& e, const SampleBlock& b) noexcept
        {
            e.analyser.processStereoFrames (b.data, b.data + 1, 2, b.count);
        }
    };

    template <>
    struct OutputRoad<MonoSampleBlock>
    {
        static constexpr int lanes = 1;
        static DelayRing& lookaheadDelay (DynamicsEngine& e) noexcept { return e.outputLookaheadDelayMono; }
        static CrossfadeRamp& bypassRamp (OutputStage& s) noexcept { return s.channelBypassRamp; }
        static double levelMatchGain (const OutputStage& s) noexcept { return s.levelMatchGainMono; }

        // The meters measure what is output: one channel on a mono bus; on a stereo bus ("Mono"
        // channels) the same signal in both channels, which counts twice in the loudness.
        static void feedMeter (DynamicsEngine& e, const MonoSampleBlock& b) noexcept
        {
            if (e.monoBusActive)
                e.analyser.processMonoFrames (b.data, b.count);
            else
                e.analyser.processStereoFrames (b.data, b.data, 1, b.count);
        }
    };

    /** The output road of either width, in signal order. */
    template <typename Block>
    void processOutputRoad (DynamicsEngine& e, Block& main, Block& chainDry, Block& totalDry, bool hostBypassed,
                            bool editorOpen) noexcept
    {
        using Road = OutputRoad<Block>;
        constexpr int lanes = Road::lanes;
        OutputStage& stage = e.outputStage;

        // The bypass signal waits for the output limiter's look-ahead, like the processed one.
        if (! e.lowLatency)
            Road::lookaheadDelay (e).delayBlock (chainDry);

        CrossfadeRamp& bypass = Road::bypassRamp (stage);
        const bool fullyBypassed = bypass.off && bypass.position == 0;
        Block processed;
        const Block* meterSignal = &main;
        if (! fullyBypassed)
        {
            vec::multiplyScalar (main.data, e.outputDriveGain, main.data, static_cast<size_t> (lanes * main.count));
            limitLanes<lanes> (e, main);

            stage.measure (main, totalDry, ! e.bypassParam && ! hostBypassed);
            if (stage.deltaEnabled)
            {
                formDelta<lanes> (main, totalDry, processed, e.deltaCompensationGain());
                meterSignal = &processed;
            }
        }

        if (editorOpen && e.meterActive)
            Road::feedMeter (e, *meterSignal);

        // With auto pad on, the bypass signal is brought to the loudness of the processed one.
        if (stage.autoPadEnabled && ! hostBypassed)
            vec::multiplyScalar (chainDry.data, Road::levelMatchGain (stage), chainDry.data,
                                 static_cast<size_t> (lanes * chainDry.count));

        bypass.crossfade (main, chainDry);
        main.count = chainDry.count;
        stage.applyPad (main);
        stage.applyDither (main);
    }
} // namespace

void DynamicsEngine::processOutputStereo (SampleBlock& main, SampleBlock& chainDry, SampleBlock& totalDry,
                                          bool hostBypassed, bool editorOpen) noexcept
{
    processOutputRoad (*this, main, chainDry, totalDry, hostBypassed, editorOpen);
}

void DynamicsEngine::processOutputChannel (MonoSampleBlock& main, MonoSampleBlock& chainDry, MonoSampleBlock& totalDry,
                                           bool hostBypassed, bool editorOpen) noexcept
{
    processOutputRoad (*this, main, chainDry, totalDry, hostBypassed, editorOpen);
}
} // namespace vantel
