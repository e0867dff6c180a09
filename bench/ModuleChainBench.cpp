#include "ModuleBench.h"

#include "dsp/modules/ModuleChain.h"

#include <memory>

// The module chain on stereo blocks of 32 frames of full-scale noise at a 192 kHz chain rate
// (quality Precise): the compressor alone in each of its five modes, then all four modules.
// Counter "xRealTime": seconds of audio processed per second, the multiple of real time.
namespace
{
/** A chain at the bench rate with both compressor lanes in `mode`, compressing the noise. */
std::unique_ptr<vantel::ModuleChain> makeBenchChain (int32_t mode)
{
    auto chain = std::make_unique<vantel::ModuleChain>();
    chain->prepare (vantel::qualityPrecise, modulebench::chainRate);
    for (auto& compressor : chain->compressors)
    {
        compressor.mode = mode;
        compressor.setTimeConstants (0.005, 0.1);
        compressor.setThresholdRatio (0.25, 4.0);
    }
    return chain;
}

void chainCompressor (benchmark::State& state)
{
    auto chain = makeBenchChain (static_cast<int32_t> (state.range (0)));
    chain->modules[vantel::ModuleChain::compressorSlot].enabled = true;
    chain->reset();
    modulebench::runOnNoise (state, [&] (vantel::SampleBlock& block, vantel::SampleBlock&) { chain->processStereo (block); });
}

void chainAllModules (benchmark::State& state)
{
    auto chain = makeBenchChain (vantel::CompressorState::modeAlpha);
    chain->peakLimiter.setThreshold (-6.0, 0.0, false);
    for (auto& m : chain->modules)
        m.enabled = true;
    chain->reset();
    modulebench::runOnNoise (state, [&] (vantel::SampleBlock& block, vantel::SampleBlock&) { chain->processStereo (block); });
}
} // namespace

BENCHMARK (chainCompressor)->DenseRange (0, 4)->ArgName ("mode");
BENCHMARK (chainAllModules);
