#include "dsp/engine/DynamicsEngine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace vantel
{
namespace
{
// Kernel lengths of the oversampling stages.
constexpr uint32_t precise4xRequestedLength = 689;  // designs 689 taps
constexpr uint32_t precise2xLength = 47;
constexpr uint32_t insane8xLength = 1377;
constexpr uint32_t insane4xRequestedLength = 93;  // the 4x builder designs 97 taps
constexpr uint32_t insane4xLength = 97;
constexpr uint32_t insane2xLength = 33;
constexpr uint32_t eco2xLength = 345;

// Interpolators restore the level lost by zero-stuffing; decimators have unit gain.
constexpr double interpolatorGain2x = 2.0;
constexpr double decimatorGain = 1.0;

// Host rates at which the factor steps down.
constexpr double midRateThreshold = 50000.0;
constexpr double highRateThreshold = 100000.0;

// Modules-off fade time.
constexpr double modulesOffFadeSeconds = 0.2;

void buildHalfbandGroup (HalfbandStageGroup& g, uint32_t length)
{
    g.upStereo.initStereo (length, interpolatorGain2x);
    g.upMono.initMono (length, interpolatorGain2x);
    g.downStereo.initStereo (length, decimatorGain);
    g.downStereo.setUpDecimator();
    g.downMono.initMono (length, decimatorGain);
    g.downMono.setUpDecimator();
}

void buildFourTimesGroup (PolyphaseStageGroup& g, uint32_t requestedLength, uint32_t kernelLength)
{
    constexpr uint32_t factor = 4;
    g.upStereo.initStereo4x (requestedLength);
    g.upMono.initMono4x (requestedLength, SincWindow::BlackmanHarris7, 0);
    g.downStereo.initStereo (kernelLength, factor);
    g.downMono.initMono (kernelLength, factor);
}

void buildEightTimesGroup (PolyphaseStageGroup& g, uint32_t kernelLength)
{
    constexpr uint32_t factor = 8;
    g.upStereo.initStereo8x (kernelLength);
    g.upMono.initMono8x (kernelLength);
    g.downStereo.initStereo (kernelLength, factor);
    g.downMono.initMono (kernelLength, factor);
}

uint32_t roundedSamples (double seconds, double rate)
{
    return static_cast<uint32_t> (std::floor (seconds * rate + 0.5));
}
} // namespace

DynamicsEngine::DynamicsEngine()
{
    buildFourTimesGroup (precise4x, precise4xRequestedLength, precise4xRequestedLength);
    buildHalfbandGroup (precise2x, precise2xLength);
    buildEightTimesGroup (insane8x, insane8xLength);
    buildFourTimesGroup (insane4x, insane4xRequestedLength, insane4xLength);
    buildHalfbandGroup (insane2x, insane2xLength);
    buildHalfbandGroup (eco2x, eco2xLength);

    active8x.select (insane8x);
    active4x.select (precise4x);
    active2x.select (precise2x);
}

// Members are destroyed in reverse order of declaration: the latency pads first, the stages
// last, each freeing its own blocks once.
DynamicsEngine::~DynamicsEngine() = default;

void DynamicsEngine::prepareStages (double sampleRate)
{
    lowLatency = false;
    const bool low = sampleRate < midRateThreshold;
    const bool mid = ! low && sampleRate < highRateThreshold;
    switch (quality)
    {
        case qualityEco:
            oversampling = low ? 2 : 1;
            if (low)
                active2x.select (eco2x);
            break;
        case qualityPrecise:
            oversampling = low ? 4 : (mid ? 2 : 1);
            if (low)
                active4x.select (precise4x);
            else if (mid)
                active2x.select (precise2x);
            break;
        case qualityInsane:
            oversampling = low ? 8 : (mid ? 4 : 2);
            if (low)
                active8x.select (insane8x);
            else if (mid)
                active4x.select (insane4x);
            else
                active2x.select (insane2x);
            break;
        default:
            oversampling = 1;
            lowLatency = true;
            break;
    }

    prepareChain (sampleRate * oversampling);
    prepareOutput (sampleRate);
    analyser.prepare (sampleRate); // no change at the rate it already runs at

    // Latency-matching delays.
    const uint32_t chain = chainLatency();
    const uint32_t output = outputLimiterLatency();
    chainDryDelayStereo.resize (chain, 0.0, 0.0);
    chainDryDelayMono.resize (chain, 0.0);
    outputLookaheadDelay.resize (output, 0.0, 0.0);
    outputLookaheadDelayMono.resize (output, 0.0);
    const uint32_t total = lowLatency ? chain : chain + output;
    totalDryDelayStereo.resize (total, 0.0, 0.0);
    totalDryDelayMono.resize (total, 0.0);

    // The chain's latency counts whole host samples: when the module latency is not a multiple
    // of the factor, a pad at the chain rate makes up the rest so that the dry signal lines up.
    const uint32_t modules = moduleLatency();
    if (oversampling >= 2 && modules % oversampling != 0)
    {
        alignPadActive = true;
        const uint32_t pad = oversampling - modules % oversampling;
        alignPadStereo.resize (pad, 0.0, 0.0);
        alignPadMono.resize (pad, 0.0);
    }
    else
    {
        alignPadActive = false;
    }

    const uint32_t fade = roundedSamples (modulesOffFadeSeconds, sampleRate);
    modulesOffRamp.setLength (fade);
    channelModulesOffRamp.setLength (fade);
}

uint32_t DynamicsEngine::resamplingDelay() const noexcept
{
    switch (oversampling)
    {
        case 2:
            return active2x.downStereo->tapCount - 1;
        case 4:
            return (active4x.upStereo->kernelLength / 2 + active4x.downStereo->tapCount / 2) / 4;
        case 8:
            return (active8x.upStereo->kernelLength / 2 + active8x.downStereo->tapCount / 2) / 8;
        default:
            return 0;
    }
}

uint32_t DynamicsEngine::chainLatency() const noexcept
{
    const uint32_t modules = moduleLatency();
    const uint32_t hostSamples = modules / oversampling + (modules % oversampling != 0 ? 1 : 0);
    return hostSamples + resamplingDelay();
}

uint32_t DynamicsEngine::latency() const noexcept
{
    return lowLatency ? chainLatency() : chainLatency() + outputLimiterLatency();
}

void DynamicsEngine::prepare (double sampleRate)
{
    if (sampleRate != preparedRate)  // also true when either is NaN
    {
        fixedLatency = 0;
        // Measured on a separate engine so that this one keeps its quality and state.
        auto probe = std::make_unique<DynamicsEngine>();
        for (int32_t q : { qualityEco, qualityPrecise, qualityInsane })
        {
            probe->quality = q;
            probe->prepareStages (sampleRate);
            fixedLatency = std::max (fixedLatency, probe->latency());
        }
        preparedRate = sampleRate;
    }

    prepareStages (sampleRate);

    const uint32_t current = latency();
    // "Low Latency" is never padded, and its latency is the smallest; a pad is never negative.
    const uint32_t pad = fixedLatency > current ? fixedLatency - current : 0;
    if (pad != 0)
    {
        latencyPadStereo.resize (pad, 0.0, 0.0);
        latencyPadMono.resize (pad, 0.0);
        latencyPadActive = true;
    }
    else
    {
        latencyPadActive = false;
    }
}

void DynamicsEngine::reset()
{
    active8x.reset();
    active4x.reset();
    active2x.reset();

    chainDryDelayStereo.reset();
    chainDryDelayMono.reset();
    outputLookaheadDelay.reset();
    outputLookaheadDelayMono.reset();
    totalDryDelayStereo.reset();
    totalDryDelayMono.reset();
    alignPadStereo.reset();
    alignPadMono.reset();

    resetChain();
    resetOutput();

    // Every fade ends at its target: a reset never starts one.
    const bool anyOn = anyModuleEnabled();
    modulesOffRamp.off = ! anyOn;
    channelModulesOffRamp.off = ! anyOn;
    modulesOffRamp.position = anyOn ? modulesOffRamp.length : 0;
    channelModulesOffRamp.position = anyOn ? channelModulesOffRamp.length : 0;
}

void DynamicsEngine::clearLatencyPads() noexcept
{
    latencyPadStereo.reset();
    latencyPadMono.reset();
}

void DynamicsEngine::processStereo (SampleBlock& block, bool hostBypassed, bool editorOpen) noexcept
{
    // The dry signals come out of their delays straight into their own blocks.
    SampleBlock totalDry;
    totalDryDelayStereo.delayBlock (block, totalDry);
    SampleBlock chainDry;
    chainDryDelayStereo.delayBlock (block, chainDry);

    const bool allModulesOff = modulesOffRamp.off;
    if (oversampling > 1 && allModulesOff && modulesOffRamp.position == 0)
    {
        // Nothing to hear from the chain: skip the resampling and the modules.
        std::copy_n (chainDry.data, 2 * chainDry.count, block.data);
    }
    else
    {
        if (oversampling > 1)
            processChainOversampledStereo (block);
        else
            processChainStereo (block);  // at factor 1 the align pad is never active
        modulesOffRamp.crossfade (block, chainDry);
    }

    processOutputStereo (block, chainDry, totalDry, hostBypassed, editorOpen);
}

void DynamicsEngine::processChainOversampledStereo (SampleBlock& block) noexcept
{
    constexpr int maxFactor = 8;
    double upsampled[2 * maxFactor * maxChunkFrames];
    const int n = block.count;
    const int factor = static_cast<int> (oversampling);
    upsampleStereo (block.data, upsampled, n);

    // The chain sees blocks of the host block's length, `factor` of them in time order.
    SampleBlock sub;
    sub.count = n;
    for (int s = 0; s < factor; ++s)
    {
        double* part = upsampled + 2 * s * n;
        std::memcpy (sub.data, part, sizeof (double) * 2 * n);
        processChainStereo (sub);
        // The align pad delivers straight into the chunk.
        if (alignPadActive)
            alignPadStereo.delayBlock (sub.data, part, n);
        else
            std::memcpy (part, sub.data, sizeof (double) * 2 * n);
    }

    downsampleStereo (upsampled, block.data, n);
}

void DynamicsEngine::upsampleStereo (const double* in, double* out, int n) noexcept
{
    withActiveStages ([&] (auto& stages) { stages.upStereo->upsampleStereo (in, out, n); });
}

void DynamicsEngine::upsampleMono (const double* in, double* out, int n) noexcept
{
    withActiveStages ([&] (auto& stages) { stages.upMono->upsampleMono (in, out, n); });
}

void DynamicsEngine::downsampleStereo (const double* in, double* out, int n) noexcept
{
    withActiveStages ([&] (auto& stages) { stages.downStereo->downsampleStereo (in, out, n); });
}

void DynamicsEngine::downsampleMono (const double* in, double* out, int n) noexcept
{
    withActiveStages ([&] (auto& stages) { stages.downMono->downsampleMono (in, out, n); });
}
} // namespace vantel
