#pragma once
// Whole-engine helpers shared by the engine's tests and benches: an engine prepared like the
// product prepares it, the settings of the "Default" factory preset written the way the
// product's parameter handler writes them (the product tests check that they give the product's
// own output bit for bit), and a loop over chunks that runs the engine's bus step, the one the
// product runs on every chunk.
#include "dsp/engine/DynamicsEngine.h"
#include "dsp/core/EngineConstants.h"
#include "dsp/modules/LevelMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace enginetest
{
using vantel::DynamicsEngine;

constexpr int32_t eco = vantel::qualityEco;
constexpr int32_t precise = vantel::qualityPrecise;
constexpr int32_t insane = vantel::qualityInsane;
constexpr int32_t lowLatency = vantel::qualityLowLatency;
constexpr int32_t allQualities[] = { eco, precise, insane, lowLatency };

using vantel::dbToGain;

inline std::string label (int32_t quality, double rate)
{
    static const char* const names[] = { "Eco", "Precise", "Insane", "Low Latency" };
    return std::string (quality >= 0 && quality < 4 ? names[quality] : "other") + " at "
           + std::to_string (static_cast<int> (rate)) + " Hz";
}

/** The "Default" factory preset: all four modules on in order row 3 (compressor, HF limiter,
    clipper, peak limiter); compressor "Zirra" at 0 dB, ratio 2, 50/100 ms, linked; peak limiter
    at -0.3 dB, brickwall, multiband, lookahead 1x, release 50 ms; HF limiter "Abs." at 0 dB,
    5 kHz; clipper "B. Wall" at -0.3 dB with a 6 dB knee; output limiters "True Peak" at
    -0.2 dB; meters on. */
inline void applyFactoryDefaults (DynamicsEngine& e)
{
    constexpr uint32_t defaultOrderRow = 3;
    constexpr double peakLimiterThresholdDb = -0.3;
    constexpr double clipperThresholdDb = -0.3;
    constexpr double clipperKneeDb = 6.0;
    constexpr double compressorAttack = 0.05;
    constexpr double compressorRelease = 0.1;
    constexpr double compressorRatio = 2.0;

    auto& chain = e.chain;
    for (auto& m : chain.modules)
    {
        m.enabled = true;
        m.midSide = false;
        m.gain = m.midGain = m.sideGain = 1.0;
        m.wetGain = 1.0;
        m.dryGain = 0.0;
    }
    chain.setModuleOrder (defaultOrderRow);

    chain.compressorLinked = true;
    for (auto& state : chain.compressors)
    {
        state.mode = vantel::CompressorState::modeZirra;
        state.setTimeConstants (compressorAttack, compressorRelease);
        state.setThresholdRatio (dbToGain (0.0), compressorRatio);
        state.setDryMix (true, 0.0, 0.0);
    }

    chain.peakLimiter.linked = true;
    chain.peakLimiter.brickwall = true;
    chain.peakLimiter.setThreshold (peakLimiterThresholdDb, 0.0, false);
    chain.peakLimiter.setMultiband (true);
    chain.peakLimiter.setFocus (0.0);
    chain.channelPeakLimiter.brickwall = true;
    chain.channelPeakLimiter.setThreshold (peakLimiterThresholdDb);
    chain.channelPeakLimiter.setMultiband (true);
    chain.channelPeakLimiter.setFocus (0.0);
    chain.lookaheadChange.requestedLookahead = 1.0;
    chain.channelLookaheadChange.requestedLookahead = 1.0;

    chain.hfLimiter.mode = 0;
    chain.hfLimiter.linked = true;
    chain.hfLimiter.threshold[0] = chain.hfLimiter.threshold[1] = 1.0;
    chain.hfLimiter.range[0] = chain.hfLimiter.range[1] = 1.0;
    chain.channelHfLimiter.mode = 0;
    chain.channelHfLimiter.threshold = 1.0;
    chain.channelHfLimiter.range = 1.0;

    const double clip = dbToGain (clipperThresholdDb);
    const double knee = dbToGain (clipperKneeDb);
    for (auto* stage : { &chain.clipperPlain, &chain.clipperOversampled })
    {
        stage->mode = 0;
        stage->separation = 0.0;
        stage->linked = true;
        stage->setThreshold (clip, clip, knee);
    }
    for (auto* stage : { &chain.channelClipperPlain, &chain.channelClipperOversampled })
    {
        stage->mode = 0;
        stage->separation = 0.0;
        stage->setThreshold (clip, knee);
    }

    // The limiters design these for their chain rate and redo them when it changes.
    constexpr double peakLimiterReleaseMs = 50.0;
    constexpr double hfLimiterFrequency = 5000.0;
    chain.peakLimiter.setRelease (peakLimiterReleaseMs);
    chain.channelPeakLimiter.setRelease (peakLimiterReleaseMs);
    chain.hfLimiter.setFrequency (hfLimiterFrequency);
    chain.channelHfLimiter.setFrequency (hfLimiterFrequency);

    constexpr double outputCeilingDb = -0.2;
    for (auto& limiter : e.outputLimiters)
    {
        limiter.limitMode = vantel::OutputLimiter::truePeak;
        limiter.ceiling = dbToGain (outputCeilingDb);
    }

    e.meterActive = true;
}

/** An engine prepared and reset the way the product's prepare does it, with the "Default"
    preset's settings. Engines are large: they live on the heap. */
inline std::unique_ptr<DynamicsEngine> makeEngine (int32_t quality, double rate, bool defaults = true)
{
    auto e = std::make_unique<DynamicsEngine>();
    e->quality = quality;
    e->prepare (rate);
    e->clearLatencyPads();
    e->reset();
    if (defaults)
    {
        applyFactoryDefaults (*e);
        e->reset();  // the modules that were just switched on start fully faded in
    }
    return e;
}

/** The product's quality change: prepare at the current rate, clear the pads, reset, and write
    the settings again (their coefficients follow the new chain rate). */
inline void changeQuality (DynamicsEngine& e, int32_t quality)
{
    e.quality = quality;
    e.prepare (e.preparedRate);
    e.clearLatencyPads();
    e.reset();
    applyFactoryDefaults (e);
}

/** The product's processing loop on a stereo or a mono main bus: frames in chunks of `chunk`
    frames, each through the engine's bus step that the product runs on every chunk (guard,
    latency pad, flags, road). */
struct ProductLoop
{
    DynamicsEngine& engine;
    bool hostBypassed = false;
    bool editorOpen = true;

    /** One chunk of the stereo bus, in place: the product's own step. */
    void stereoChunk (vantel::SampleBlock& block) noexcept
    {
        engine.processStereoBusChunk (block, hostBypassed, editorOpen);
    }

    /** One chunk of a mono main bus, in place: the product's own step. */
    void monoChunk (vantel::MonoSampleBlock& block) noexcept
    {
        engine.processMonoBusChunk (block, hostBypassed, editorOpen);
    }

    std::vector<double> stereoBus (const std::vector<double>& frames, int chunk = vantel::maxChunkFrames)
    {
        std::vector<double> out (frames.size());
        const int n = static_cast<int> (frames.size() / 2);
        for (int start = 0; start < n; start += chunk)
        {
            vantel::SampleBlock block {};
            block.count = std::min (chunk, n - start);
            std::copy_n (frames.begin() + 2 * start, 2 * block.count, block.data);
            stereoChunk (block);
            std::copy_n (block.data, 2 * block.count, out.begin() + 2 * start);
        }
        return out;
    }

    std::vector<double> monoBus (const std::vector<double>& samples, int chunk = vantel::maxChunkFrames)
    {
        std::vector<double> out (samples.size());
        const int n = static_cast<int> (samples.size());
        for (int start = 0; start < n; start += chunk)
        {
            vantel::MonoSampleBlock block {};
            block.count = std::min (chunk, n - start);
            std::copy_n (samples.begin() + start, block.count, block.data);
            monoChunk (block);
            std::copy_n (block.data, block.count, out.begin() + start);
        }
        return out;
    }
};
} // namespace enginetest
