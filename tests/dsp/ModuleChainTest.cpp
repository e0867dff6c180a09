#include "dsp/modules/ModuleChain.h"

#include "dsp/engine/DynamicsEngine.h"

#include "dsp/modules/LevelMath.h"
#include "SignalHelpers.h"
#include "SimdLevels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <vector>

using namespace vantel;

namespace
{
constexpr double testRate = 44100.0;

/** Interleaved stereo test signal: band-limited noise, different in each channel. */
std::vector<double> stereoSignal (int frames)
{
    const auto n = static_cast<size_t> (frames);
    return testsignals::interleave (testsignals::bandLimitedNoise (n, 0.2, 1), testsignals::bandLimitedNoise (n, 0.3, 2));
}

std::vector<double> monoSignal (int samples)
{
    return testsignals::bandLimitedNoise (static_cast<size_t> (samples), 0.2, 3);
}

/** A chain set up for a quality at the test rate, every module off and settled. */
std::unique_ptr<ModuleChain> makeChain (int32_t quality = vantel::qualityPrecise)
{
    auto chain = std::make_unique<ModuleChain>();
    chain->prepare (quality, testRate);
    chain->reset();
    return chain;
}

/** Runs interleaved frames through the stereo road in chunks; `beforeChunk` sees the index of
    the chunk's first frame and may change settings. */
std::vector<double> runStereo (ModuleChain& chain, const std::vector<double>& input, int chunk,
                               const std::function<void (int)>& beforeChunk = {})
{
    std::vector<double> out (input.size());
    const int frames = static_cast<int> (input.size() / 2);
    for (int start = 0; start < frames; start += chunk)
    {
        if (beforeChunk)
            beforeChunk (start);
        SampleBlock block {};
        block.count = std::min (chunk, frames - start);
        std::copy_n (input.begin() + 2 * start, 2 * block.count, block.data);
        chain.processStereo (block);
        std::copy_n (block.data, 2 * block.count, out.begin() + 2 * start);
    }
    return out;
}

std::vector<double> runChannel (ModuleChain& chain, const std::vector<double>& input, int chunk,
                                const std::function<void (int)>& beforeChunk = {})
{
    std::vector<double> out (input.size());
    const int samples = static_cast<int> (input.size());
    for (int start = 0; start < samples; start += chunk)
    {
        if (beforeChunk)
            beforeChunk (start);
        MonoSampleBlock block {};
        block.count = std::min (chunk, samples - start);
        std::copy_n (input.begin() + start, block.count, block.data);
        chain.processChannel (block);
        std::copy_n (block.data, block.count, out.begin() + start);
    }
    return out;
}

/** The input delayed by `latency` frames (zeros before the start), per lane. */
double delayed (const std::vector<double>& input, int frame, int lane, int latency, int lanes = 2)
{
    const int source = frame - latency;
    return source < 0 ? 0.0 : input[static_cast<size_t> (lanes * source + lane)];
}

/** Leaves only `slot` in the processing order. */
void isolate (ModuleChain& chain, uint32_t slot)
{
    const uint32_t order[4] = { slot, 4, 4, 4 };
    std::copy (order, order + 4, chain.moduleOrder);
}

/** Raises the thresholds of the HF limiter and the clipper far above the signal, so that both
    pass it on unchanged (to rounding), delayed by their latency. */
void makeLimitersTransparent (ModuleChain& chain)
{
    chain.hfLimiter.threshold[0] = chain.hfLimiter.threshold[1] = 1e6;
    chain.channelHfLimiter.threshold = 1e6;
    for (auto* clipper : { &chain.clipperPlain, &chain.clipperOversampled })
        clipper->setThreshold (1e6, 1e6, 1.0);
    for (auto* clipper : { &chain.channelClipperPlain, &chain.channelClipperOversampled })
        clipper->setThreshold (1e6, 1.0);
}

/** Makes a slot a pure delay by its latency: "Dry Amount" 100 %, so only the dry signal (after
    the input gain, delayed by the module's latency) comes out, whatever the module core does.
    A slot whose module reports no latency gets `fallbackLatency` declared, so that the delays
    are exercised. */
int makeDelayModule (ModuleChain& chain, uint32_t slot, int fallbackLatency)
{
    auto& m = chain.modules[slot];
    if (m.latency == 0)
    {
        m.latency = fallbackLatency;
        m.prepare (testRate);
    }
    m.wetGain = 0.0;
    m.dryGain = 1.0;
    return m.latency;
}
} // namespace

//==============================================================================
TEST (ModuleOrder, RowsAreTheLexicographicPermutations)
{
    struct Case
    {
        uint32_t index;
        std::array<uint32_t, 4> row;
    };
    const Case cases[] = {
        { 0, { 0, 1, 2, 3 } },  { 1, { 0, 1, 3, 2 } },  { 2, { 0, 2, 1, 3 } },
        { 5, { 0, 3, 2, 1 } },  { 6, { 1, 0, 2, 3 } },  { 11, { 1, 3, 2, 0 } },
        { 12, { 2, 0, 1, 3 } }, { 18, { 3, 0, 1, 2 } }, { 23, { 3, 2, 1, 0 } },
        { 24, { 0, 1, 2, 3 } }, { 1000, { 0, 1, 2, 3 } }, { 0xffffffffu, { 0, 1, 2, 3 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (moduleOrderRow (c.index), c.row) << "index " << c.index;

    // Every row is a permutation, each is larger than the one before.
    std::set<std::array<uint32_t, 4>> seen;
    for (uint32_t i = 0; i < moduleOrderCount; ++i)
    {
        const auto row = moduleOrderRow (i);
        EXPECT_EQ (std::set<uint32_t> (row.begin(), row.end()), (std::set<uint32_t> { 0, 1, 2, 3 }));
        if (i > 0)
        {
            EXPECT_LT (moduleOrderRow (i - 1), row);
        }
        seen.insert (row);
    }
    EXPECT_EQ (seen.size(), 24u);

    ModuleChain chain;
    chain.setModuleOrder (9);
    EXPECT_EQ ((std::array<uint32_t, 4> { chain.moduleOrder[0], chain.moduleOrder[1], chain.moduleOrder[2],
                                          chain.moduleOrder[3] }),
               moduleOrderRow (9));
}

//==============================================================================
// Order: a chain in order o must equal the four modules run one after another in that order,
// each in a chain of its own that holds only that slot.

namespace
{
/** Gives every module a distinct frame (gains, mid/side, width, dry mix), makes the modules
    act on the test signal, and switches them all on. */
void configureAllModules (ModuleChain& chain)
{
    const double gains[4] = { 1.5, 0.8, 1.0, 1.25 };
    const double sideGains[4] = { 0.5, 0.8, 1.0, 1.6 };
    for (uint32_t s = 0; s < 4; ++s)
    {
        auto& m = chain.modules[s];
        m.enabled = true;
        m.gain = gains[s];
        m.midGain = gains[s];
        m.sideGain = sideGains[s];
        m.midSide = (s % 2) == 1;
    }
    chain.modules[1].wetGain = 0.7;
    chain.modules[1].dryGain = 0.3;
    chain.modules[3].dryGain = 0.001;

    chain.hfLimiter.threshold[0] = chain.hfLimiter.threshold[1] = 0.02;
    for (auto* clipper : { &chain.clipperPlain, &chain.clipperOversampled })
        clipper->setThreshold (0.3, 0.25, 1.5);
}
} // namespace

TEST (ModuleChain, EveryOrderRunsTheModulesInThatOrder)
{
    const auto input = stereoSignal (400);
    std::set<std::vector<double>> distinct;
    for (uint32_t index = 0; index < moduleOrderCount; ++index)
    {
        auto chain = makeChain();
        configureAllModules (*chain);
        chain->setModuleOrder (index);
        chain->reset();
        const auto out = runStereo (*chain, input, 32);
        distinct.insert (out);

        // Reference: each slot alone in a chain of its own, applied in the row's order.
        auto expected = input;
        for (const uint32_t slot : moduleOrderRow (index))
        {
            auto single = makeChain();
            configureAllModules (*single);
            isolate (*single, slot);
            single->reset();
            expected = runStereo (*single, expected, 32);
        }
        ASSERT_EQ (out, expected) << "order " << index;
    }
    // The modules do not commute, so every order sounds different.
    EXPECT_EQ (distinct.size(), moduleOrderCount);
}

TEST (ModuleChain, EntryAboveThreeLeavesItsModuleOut)
{
    // An entry above 3 leaves its module out entirely: neither processed nor delayed.
    auto chain = makeChain (vantel::qualityEco);
    chain->modules[1].enabled = true;
    chain->modules[1].gain = chain->modules[1].midGain = chain->modules[1].sideGain = 2.0;
    chain->modules[2].enabled = true;
    chain->modules[2].gain = chain->modules[2].midGain = chain->modules[2].sideGain = 3.0;
    makeDelayModule (*chain, 1, 9);
    const int latency = makeDelayModule (*chain, 2, 5);
    chain->reset();
    const uint32_t order[4] = { 4, 5, 2, 0xffffffffu };
    std::copy (order, order + 4, chain->moduleOrder);

    const auto input = stereoSignal (64);
    const auto out = runStereo (*chain, input, 32);
    for (int k = 0; k < 64; ++k)
        for (int lane = 0; lane < 2; ++lane)
            ASSERT_EQ (out[2 * k + lane], 3.0 * delayed (input, k, lane, latency));
}

//==============================================================================

TEST (ModuleChain, MidSideAtUnityGainIsTransparent)
{
    // Encoding and decoding at unity gain return the input to rounding, whatever the slot; in
    // the qualities with a gain glide the glide's steady state is unity to about 1e-13.
    for (const int32_t quality : { vantel::qualityEco, vantel::qualityPrecise })
    {
        for (uint32_t slot = 0; slot < 4; ++slot)
        {
            auto chain = makeChain (quality);
            chain->modules[slot].enabled = true;
            chain->modules[slot].midSide = true;
            const int latency = makeDelayModule (*chain, slot, 0);
            isolate (*chain, slot);
            chain->reset();
            const auto input = stereoSignal (256);
            const auto out = runStereo (*chain, input, 32);
            for (int k = 0; k < 256; ++k)
                for (int lane = 0; lane < 2; ++lane)
                    ASSERT_NEAR (out[2 * k + lane], delayed (input, k, lane, latency),
                                 quality == vantel::qualityEco ? 1e-16 : 1e-12)
                        << "quality " << quality << " slot " << slot << " frame " << k;
        }
    }
}

TEST (ModuleChain, ResetSettlesTheGainGlideOnItsTargets)
{
    // After a reset the input gains stand at their targets at once (no glide from the old
    // gains), in mid/side on the mid and side gains.
    struct Case
    {
        const char* name;
        bool midSide;
        double gain;
        double sideGain;
    };
    const Case cases[] = { { "plain", false, 2.0, 2.0 }, { "mid/side", true, 0.5, 1.5 } };
    for (const auto& c : cases)
    {
        auto chain = makeChain (vantel::qualityPrecise);
        auto& m = chain->modules[ModuleChain::compressorSlot];
        m.enabled = true;
        makeDelayModule (*chain, ModuleChain::compressorSlot, 0);
        isolate (*chain, ModuleChain::compressorSlot);
        runStereo (*chain, stereoSignal (320), 32);  // the glide state at unity
        m.midSide = c.midSide;
        m.gain = m.midGain = c.gain;
        m.sideGain = c.sideGain;
        chain->reset();

        const auto input = stereoSignal (64);
        const auto out = runStereo (*chain, input, 32);
        for (int k = 0; k < 64; ++k)
        {
            const double l = input[2 * k], r = input[2 * k + 1];
            const double mid = c.gain * (c.midSide ? (l + r) * 0.5 : l);
            const double side = c.midSide ? c.sideGain * (l - r) * 0.5 : c.gain * r;
            ASSERT_NEAR (out[2 * k], c.midSide ? mid + side : mid, 1e-12) << c.name << " frame " << k;
            ASSERT_NEAR (out[2 * k + 1], c.midSide ? mid - side : side, 1e-12) << c.name << " frame " << k;
        }
    }
}

TEST (ModuleChain, MidSideWidthScalesOnlyTheDifference)
{
    struct Case
    {
        double gain;
        double width;
    };
    const Case cases[] = { { 1.0, 0.0 }, { 1.0, 2.0 }, { 0.5, 1.0 }, { 2.0, 0.25 } };
    for (const auto& c : cases)
    {
        auto chain = makeChain (vantel::qualityEco);
        auto& m = chain->modules[ModuleChain::compressorSlot];
        m.enabled = true;
        m.midSide = true;
        m.gain = m.midGain = c.gain;
        m.sideGain = c.gain * c.width;
        makeDelayModule (*chain, ModuleChain::compressorSlot, 0);
        isolate (*chain, ModuleChain::compressorSlot);
        chain->reset();
        const auto input = stereoSignal (64);
        const auto out = runStereo (*chain, input, 32);
        for (int k = 0; k < 64; ++k)
        {
            const double l = input[2 * k], r = input[2 * k + 1];
            const double mid = c.gain * (l + r) * 0.5, side = c.gain * c.width * (l - r) * 0.5;
            ASSERT_NEAR (out[2 * k], mid + side, 1e-15);
            ASSERT_NEAR (out[2 * k + 1], mid - side, 1e-15);
        }
    }
}

TEST (ModuleChain, InputGainStepsInEcoAndGlidesOtherwise)
{
    for (const int32_t quality : { vantel::qualityEco, vantel::qualityPrecise })
    {
        // Stereo road on the compressor slot, per-channel road on the clipper slot.
        auto chain = makeChain (quality);
        for (const uint32_t slot : { ModuleChain::compressorSlot, ModuleChain::clipperSlot })
        {
            chain->modules[slot].enabled = true;
            makeDelayModule (*chain, slot, 0);
        }
        chain->reset();
        const auto setGain = [&] (uint32_t slot) {
            return [&chain, slot] (int frame) {
                auto& m = chain->modules[slot];
                if (frame == 0)
                    m.gain = m.midGain = m.sideGain = 2.0;
            };
        };
        isolate (*chain, ModuleChain::compressorSlot);
        const auto stereo = runStereo (*chain, std::vector<double> (2 * 4410, 1.0), 32, setGain (ModuleChain::compressorSlot));
        isolate (*chain, ModuleChain::clipperSlot);
        const auto mono = runChannel (*chain, std::vector<double> (4410, 1.0), 32, setGain (ModuleChain::clipperSlot));
        const int latency = chain->modules[ModuleChain::clipperSlot].latency;
        for (const auto* out : { &stereo, &mono })
        {
            const double first = (out == &mono) ? (*out)[static_cast<size_t> (latency)] : out->front();
            if (quality == vantel::qualityEco)
            {
                EXPECT_EQ (first, 2.0);
            }
            else
            {
                // A 2 Hz glide: barely moved after one frame, most of the way after 0.1 s.
                EXPECT_GT (first, 1.0);
                EXPECT_LT (first, 1.001);
                EXPECT_GT (out->back(), 1.5);
                EXPECT_LT (out->back(), 2.0);
            }
        }
    }
}

TEST (ModuleChain, GlideGivesEachFrameTheGainOfItsOwnStepUntilAndAfterItArrives)
{
    // Once a glide has arrived the chain applies one pair of gains to whole blocks; every frame
    // must still get exactly the gain that stepping the glide frame by frame gives, on both
    // roads, from the gain change through the arrival (some 2.3 s at 44.1 kHz) and beyond.
    auto chain = makeChain (vantel::qualityPrecise);
    auto& m = chain->modules[ModuleChain::compressorSlot];
    m.enabled = true;
    makeDelayModule (*chain, ModuleChain::compressorSlot, 0);
    isolate (*chain, ModuleChain::compressorSlot);
    chain->reset();
    m.midSide = true;
    m.gain = m.midGain = 1.5;
    m.sideGain = 0.75;
    GainSmoother expectedGlide = m.gainSmoother;
    const int frames = 3 * 44100;
    const auto input = stereoSignal (frames);
    const auto out = runStereo (*chain, input, 32);
    EXPECT_TRUE (m.gainSmoother.holds (1.5, 0.75));
    for (int k = 0; k < frames; ++k)
    {
        double g[2];
        expectedGlide.step (1.5, 0.75, g);
        const double l = input[2 * k], r = input[2 * k + 1];
        const double mid = (l + r) * 0.5 * g[0];  // all dry: the module's output is not heard
        const double side = (l - r) * 0.5 * g[1];
        ASSERT_EQ (out[2 * k], mid + side) << "frame " << k;
        ASSERT_EQ (out[2 * k + 1], mid - side) << "frame " << k;
    }
}

TEST (ModuleChain, DryMixLinesUpTheDryWithTheModule)
{
    // The HF limiter delays its output; with its threshold out of reach the output is the
    // delayed input, and the dry signal must meet it frame for frame: a mix of the two is the
    // delayed input at the summed level, on both roads.
    struct Case
    {
        const char* name;
        double wetGain;
        double dryGain;
    };
    const Case cases[] = {
        { "Dry Amount 100 %", 0.0, 1.0 },
        { "Dry Amount 30 %", 0.7, 0.3 },
        { "Dry Mix -60 dB", 1.0, dbToGain (-60.0) },
        { "Dry Mix 0 dB", 1.0, 1.0 },
    };
    for (const auto& c : cases)
    {
        auto chain = makeChain();
        makeLimitersTransparent (*chain);
        auto& m = chain->modules[ModuleChain::hfLimiterSlot];
        m.enabled = true;
        m.wetGain = c.wetGain;
        m.dryGain = c.dryGain;
        isolate (*chain, ModuleChain::hfLimiterSlot);
        chain->reset();
        const int latency = m.latency;
        ASSERT_GT (latency, 0);

        const auto input = stereoSignal (300);
        const auto out = runStereo (*chain, input, 32);
        const auto mono = monoSignal (300);
        const auto monoOut = runChannel (*chain, mono, 32);
        const double level = c.wetGain + c.dryGain;
        for (int k = 0; k < 300; ++k)
        {
            for (int lane = 0; lane < 2; ++lane)
                ASSERT_NEAR (out[2 * k + lane], level * delayed (input, k, lane, latency), 1e-12) << c.name << " frame " << k;
            ASSERT_NEAR (monoOut[k], level * delayed (mono, k, 0, latency, 1), 1e-12) << c.name << " sample " << k;
        }
    }
}

TEST (ModuleChain, BypassedModulesOnlyDelay)
{
    // Modules that are off delay the block by their latencies on both roads, so that the
    // chain's total delay does not depend on which modules run.
    for (const int32_t quality : { vantel::qualityEco, vantel::qualityPrecise, vantel::qualityInsane,
                                   vantel::qualityLowLatency })
    {
        auto chain = makeChain (quality);
        const int latency = static_cast<int> (chain->latency());
        ASSERT_GT (latency, 0);
        const auto input = stereoSignal (100);
        const auto out = runStereo (*chain, input, 32);
        for (int k = 0; k < 100; ++k)
            for (int lane = 0; lane < 2; ++lane)
                ASSERT_EQ (out[2 * k + lane], delayed (input, k, lane, latency));

        const auto mono = monoSignal (100);
        const auto monoOut = runChannel (*chain, mono, 32);
        for (int k = 0; k < 100; ++k)
            ASSERT_EQ (monoOut[k], delayed (mono, k, 0, latency, 1));
    }
}

TEST (ModuleChain, ModuleLatenciesFollowTheQuality)
{
    // The clipper delays only where it runs its own 2x stage (Eco and Insane).
    for (const int32_t quality : { vantel::qualityEco, vantel::qualityPrecise, vantel::qualityInsane,
                                   vantel::qualityLowLatency })
    {
        auto chain = makeChain (quality);
        const bool ownStage = quality == vantel::qualityEco || quality == vantel::qualityInsane;
        EXPECT_EQ (chain->modules[ModuleChain::compressorSlot].latency, 0);
        EXPECT_EQ (chain->modules[ModuleChain::hfLimiterSlot].latency, static_cast<int32_t> (chain->hfLimiter.latency()));
        EXPECT_EQ (chain->modules[ModuleChain::clipperSlot].latency,
                   ownStage ? static_cast<int32_t> (chain->clipperOversampled.downsampler.tapCount) - 1 : 0);
        for (const auto& m : chain->modules)
            if (m.latency != 0)
            {
                EXPECT_EQ (m.dryDelay.length, static_cast<uint32_t> (m.latency));
                EXPECT_EQ (m.bypassDelay.length, static_cast<uint32_t> (m.latency));
                EXPECT_EQ (m.channelDryDelay.length, static_cast<uint32_t> (m.latency));
                EXPECT_EQ (m.channelBypassDelay.length, static_cast<uint32_t> (m.latency));
            }
    }
}

//==============================================================================
// Switching a module with latency on and off during playback: both sides of the crossfade are
// the input delayed by the module's latency, so nothing is dropped or repeated.

TEST (ModuleChain, SwitchingFadeIsTimeAligned)
{
    struct Case
    {
        const char* name;
        bool midSide;
        double gain;
    };
    // With a gain the module's side is louder than the bypass side: the output moves linearly
    // between the two, frame for frame on the same delayed input, and is exactly the bypass
    // signal once the module is off (no dry-delay content leaking into it).
    const Case cases[] = { { "plain", false, 1.0 }, { "mid/side", true, 1.0 }, { "mid/side, +6 dB", true, 2.0 } };
    constexpr int chunk = 17;
    for (const auto& c : cases)
    {
        auto chain = makeChain (vantel::qualityEco);
        auto& m = chain->modules[ModuleChain::peakLimiterSlot];
        m.enabled = true;
        m.midSide = c.midSide;
        m.gain = m.midGain = m.sideGain = c.gain;
        const int latency = makeDelayModule (*chain, ModuleChain::peakLimiterSlot, 24);
        isolate (*chain, ModuleChain::peakLimiterSlot);
        chain->reset();
        const int fade = static_cast<int> (m.fadeLength);
        const int offAt = 30 * chunk;
        const int onAt = (offAt + fade + 700) / chunk * chunk;
        const int frames = onAt + fade + 500;
        const auto input = stereoSignal (frames);
        const auto out = runStereo (*chain, input, chunk, [&] (int frame) { m.enabled = frame < offAt || frame >= onAt; });

        // The module keeps running to the end of the block in which its fade-out ends; its dry
        // delay then holds the last `latency` frames of that block until it is switched on.
        const int lastRunEnd = (offAt + fade - 1) / chunk * chunk + chunk;
        for (int k = 0; k < frames; ++k)
        {
            double w = 1.0;
            if (k >= offAt && k < onAt)
                w = std::max (0.0, static_cast<double> (fade - (k - offAt)) / fade);
            else if (k >= onAt && k < onAt + fade)
                w = static_cast<double> (k - onAt) / fade;
            const bool stale = k >= onAt && k < onAt + latency;
            for (int lane = 0; lane < 2; ++lane)
            {
                const double bypass = delayed (input, k, lane, latency);
                const double dry = stale ? input[static_cast<size_t> (2 * (lastRunEnd - latency + k - onAt) + lane)] : bypass;
                const double expected = w * c.gain * dry + (1.0 - w) * bypass;
                const double y = out[static_cast<size_t> (2 * k + lane)];
                if (w == 0.0)
                    ASSERT_EQ (y, bypass) << c.name << " frame " << k;
                else
                    ASSERT_NEAR (y, expected, 1e-14) << c.name << " frame " << k;
            }
        }
    }
}

TEST (ModuleChain, SwitchingFadeLengthAndEnds)
{
    auto chain = makeChain (vantel::qualityEco);
    auto& m = chain->modules[ModuleChain::compressorSlot];
    m.enabled = true;
    m.gain = m.midGain = m.sideGain = 0.0;  // the module's side is silence
    isolate (*chain, ModuleChain::compressorSlot);
    chain->reset();
    const int fade = static_cast<int> (m.fadeLength);
    ASSERT_EQ (fade, 1588);

    // Off: the output rises linearly from 0 to the input over the fade, one step a frame.
    const std::vector<double> ones (static_cast<size_t> (2 * (fade + 100)), 1.0);
    const auto out = runStereo (*chain, ones, 32, [&] (int) { m.enabled = false; });
    for (int k = 0; k < fade; ++k)
        ASSERT_DOUBLE_EQ (out[2 * k], 1.0 - static_cast<double> (fade - k) / fade) << k;
    for (int k = fade; k < fade + 100; ++k)
        ASSERT_EQ (out[2 * k], 1.0);
    EXPECT_TRUE (m.bypassed());

    // On again: back down over the same length.
    const auto back = runStereo (*chain, ones, 32, [&] (int) { m.enabled = true; });
    for (int k = 0; k < fade; ++k)
        ASSERT_DOUBLE_EQ (back[2 * k], 1.0 - static_cast<double> (k) / fade) << k;
    EXPECT_EQ (back[2 * fade], 0.0);
    EXPECT_EQ (m.fadeCounter, m.fadeLength);
}

TEST (ModuleChain, ChannelRoadKeepsItsOwnSwitchingState)
{
    auto chain = makeChain (vantel::qualityEco);
    auto& m = chain->modules[ModuleChain::compressorSlot];
    m.enabled = true;
    m.gain = m.midGain = m.sideGain = 0.5;
    makeDelayModule (*chain, ModuleChain::compressorSlot, 0);
    isolate (*chain, ModuleChain::compressorSlot);
    chain->reset();

    // Switched off while the stereo road runs: the stereo fade completes, the per-channel
    // counter stays where it was and fades on its own road.
    m.enabled = false;
    runStereo (*chain, stereoSignal (2000), 32);
    EXPECT_TRUE (m.bypassed());
    EXPECT_EQ (m.channelFadeCounter, m.channelFadeLength);
    EXPECT_FALSE (chain->perChannelActive);

    const std::vector<double> ones (2000, 1.0);
    const auto out = runChannel (*chain, ones, 32);
    EXPECT_TRUE (chain->perChannelActive);
    EXPECT_EQ (out[0], 0.5);
    EXPECT_GT (out[800], 0.5);
    EXPECT_LT (out[800], 1.0);
    EXPECT_EQ (out[1999], 1.0);
    EXPECT_TRUE (m.channelBypassed());
}

TEST (ModuleChain, ChannelRoadUsesTheGainAlone)
{
    // The per-channel road applies `gain` and ignores the mid/side settings.
    for (const int32_t quality : { vantel::qualityEco, vantel::qualityInsane })
    {
        auto chain = makeChain (quality);
        auto& m = chain->modules[ModuleChain::hfLimiterSlot];
        m.enabled = true;
        m.gain = m.midGain = 0.25;
        m.midSide = true;
        m.sideGain = 0.0;
        const int latency = makeDelayModule (*chain, ModuleChain::hfLimiterSlot, 3);
        isolate (*chain, ModuleChain::hfLimiterSlot);
        chain->reset();
        const auto input = monoSignal (200);
        const auto out = runChannel (*chain, input, 13);
        for (int k = 0; k < 200; ++k)
            ASSERT_NEAR (out[k], 0.25 * delayed (input, k, 0, latency, 1), 1e-12) << "quality " << quality << " sample " << k;
    }
}

TEST (ModuleChain, RealModuleSwitchesWithoutJumps)
{
    // The HF limiter with its threshold out of reach passes the input on, delayed. Switched off
    // and on again during playback, the output stays the delayed input: on the way off exactly,
    // on the way back apart from what the limiter's own delays and filters held from before,
    // which enters only at the fade's weight.
    for (const bool perChannel : { false, true })
    {
        auto chain = makeChain();
        makeLimitersTransparent (*chain);
        auto& m = chain->modules[ModuleChain::hfLimiterSlot];
        m.enabled = true;
        isolate (*chain, ModuleChain::hfLimiterSlot);
        chain->reset();
        const int latency = m.latency;
        const int fade = static_cast<int> (m.fadeLength);
        const int offAt = 640, onAt = offAt + fade + 640;
        const int frames = onAt + fade + 320;
        const auto switcher = [&] (int frame) { m.enabled = frame < offAt || frame >= onAt; };
        const int lanes = perChannel ? 1 : 2;
        const auto input = perChannel ? monoSignal (frames) : stereoSignal (frames);
        const auto out = perChannel ? runChannel (*chain, input, 32, switcher) : runStereo (*chain, input, 32, switcher);

        double peak = 0.0;
        for (const double v : input)
            peak = std::max (peak, std::abs (v));
        for (int k = 0; k < frames; ++k)
            for (int lane = 0; lane < lanes; ++lane)
            {
                const double error = std::abs (out[static_cast<size_t> (lanes * k + lane)] - delayed (input, k, lane, latency, lanes));
                const bool fadingIn = k >= onAt && k < onAt + fade;
                const double weight = static_cast<double> (k - onAt + 1) / fade;
                ASSERT_LE (error, fadingIn ? 2.0 * peak * weight : 1e-12) << "frame " << k << " per channel " << perChannel;
            }
    }
}

//==============================================================================

TEST (ModuleChain, CompressorGainReachesBothRoadsAndTheMeters)
{
    // A compressor whose gain is fixed at 0.5 (through its own dry-mix transform) lowers the
    // output by 6.02 dB on either road; the meters show the polynomial's reading of 0.5. Linked,
    // only meter 0 moves.
    struct Case
    {
        const char* name;
        bool perChannel;
        bool linked;
        bool midSide;
    };
    const Case cases[] = {
        { "stereo, linked", false, true, false },
        { "stereo, unlinked", false, false, false },
        { "stereo, mid/side", false, false, true },
        { "per channel", true, false, false },
    };
    for (const auto& c : cases)
    {
        auto chain = makeChain();
        for (auto& state : chain->compressors)
        {
            state.outputScale = 0.0;
            state.outputOffset = 0.5;
        }
        chain->compressorLinked = c.linked;
        auto& m = chain->modules[ModuleChain::compressorSlot];
        m.enabled = true;
        m.midSide = c.midSide;
        isolate (*chain, ModuleChain::compressorSlot);
        chain->reset();
        for (auto& meter : m.gainReductionMeters)
            meter.range = 12.0;
        const int lanes = c.perChannel ? 1 : 2;
        const bool meterOneMoves = lanes == 2 && ! c.linked;
        if (! meterOneMoves)
            m.gainReductionMeters[1].value = 0.25;  // a mark that must stay

        const int frames = 32 * 200;
        const auto input = c.perChannel ? monoSignal (frames) : stereoSignal (frames);
        const auto out = c.perChannel ? runChannel (*chain, input, 32) : runStereo (*chain, input, 32);
        for (size_t i = 0; i < input.size(); ++i)
            ASSERT_NEAR (out[i], 0.5 * input[i], 1e-12) << c.name << " value " << i;

        EXPECT_NEAR ((m.gainReductionMeters[0].value - 1.0) * 12.0, fastGainToDb (0.5), 1e-9) << c.name;
        if (meterOneMoves)
            EXPECT_NEAR ((m.gainReductionMeters[1].value - 1.0) * 12.0, fastGainToDb (0.5), 1e-9) << c.name;
        else
            EXPECT_EQ (m.gainReductionMeters[1].value, 0.25) << c.name;
    }
}

TEST (ModuleChain, LinkedCompressorLanesShareTheirGain)
{
    // Lane 1 is lane 0 at -20 dB: linked, both lanes are turned down alike; unlinked, the quiet
    // lane is left alone while the loud one is compressed.
    for (const bool linked : { true, false })
    {
        auto chain = makeChain();
        for (auto& state : chain->compressors)
        {
            state.setTimeConstants (0.001, 0.05);
            state.setThresholdRatio (dbToGain (-30.0), 4.0);
        }
        chain->compressorLinked = linked;
        chain->modules[ModuleChain::compressorSlot].enabled = true;
        isolate (*chain, ModuleChain::compressorSlot);
        chain->reset();

        const int frames = 32 * 300;
        const auto loud = monoSignal (frames);
        std::vector<double> quiet (loud.size());
        for (size_t i = 0; i < loud.size(); ++i)
            quiet[i] = 0.1 * loud[i];
        const auto out = runStereo (*chain, testsignals::interleave (loud, quiet), 32);

        double smallestLoud = 1.0, largestDifference = 0.0;
        for (int k = frames / 2; k < frames; ++k)
        {
            if (std::abs (loud[k]) < 0.05)
                continue;  // gains read from tiny samples are all rounding
            const double g0 = out[2 * k] / loud[k];
            const double g1 = out[2 * k + 1] / quiet[k];
            smallestLoud = std::min (smallestLoud, g0);
            largestDifference = std::max (largestDifference, std::abs (g0 - g1));
        }
        EXPECT_LT (smallestLoud, 0.7) << "the loud lane is compressed, linked " << linked;
        if (linked)
            EXPECT_LT (largestDifference, 1e-9);
        else
            EXPECT_GT (largestDifference, 0.1);
    }
}

//==============================================================================
// A new lookahead setting: the output fades over 5 ms to the limiter's input, delayed and at
// half level; the windows are rebuilt; the input is held for as many blocks as the limiter's
// latency counts frames; then the output fades back over 5 ms.

namespace
{
/** Peak limiter alone, wideband, with its threshold out of reach: it passes the input on
    delayed by its latency. */
std::unique_ptr<ModuleChain> makeTransparentPeakLimiter()
{
    auto chain = makeChain();
    chain->peakLimiter.setThreshold (60.0, 0.0, false);
    chain->peakLimiter.setMultiband (false);
    chain->channelPeakLimiter.setThreshold (60.0);
    chain->channelPeakLimiter.setMultiband (false);
    chain->modules[ModuleChain::peakLimiterSlot].enabled = true;
    isolate (*chain, ModuleChain::peakLimiterSlot);
    chain->reset();
    return chain;
}
} // namespace

TEST (ModuleChain, LookaheadChangeDipsHoldsAndReturns)
{
    constexpr int chunk = 32;
    for (const bool perChannel : { false, true })
    {
        auto chain = makeTransparentPeakLimiter();
        const int latency = chain->modules[ModuleChain::peakLimiterSlot].latency;
        const int fade = static_cast<int> (chain->lookaheadChange.lookaheadFadeLength);
        ASSERT_EQ (fade, 221);
        ASSERT_EQ (chain->channelLookaheadChange.lookaheadFadeLength, chain->lookaheadChange.lookaheadFadeLength);
        ASSERT_EQ (chain->lookaheadChange.lookaheadSettleLength, static_cast<uint32_t> (latency));
        ASSERT_EQ (chain->channelLookaheadChange.lookaheadSettleLength, static_cast<uint32_t> (latency));

        const int changeAt = 10 * chunk;
        const int downEnd = changeAt + fade;
        const int holdEnd = ((downEnd - 1) / chunk + 1 + latency) * chunk;
        const int upEnd = holdEnd + fade;
        const int frames = upEnd + 200;
        const auto setLookahead = [&] (int frame) {
            if (frame == changeAt)
                chain->lookaheadChange.requestedLookahead = chain->channelLookaheadChange.requestedLookahead = 3.0;
        };
        const int lanes = perChannel ? 1 : 2;
        const auto input = perChannel ? monoSignal (frames) : stereoSignal (frames);
        const auto out = perChannel ? runChannel (*chain, input, chunk, setLookahead)
                                    : runStereo (*chain, input, chunk, setLookahead);

        for (int k = 0; k < frames; ++k)
        {
            double w = 1.0;  // share of the limiter's output; the rest is the held half-level input
            if (k >= changeAt && k < downEnd)
                w = static_cast<double> (downEnd - k) / fade;
            else if (k >= downEnd && k < holdEnd)
                w = 0.0;
            else if (k >= holdEnd && k < upEnd)
                w = static_cast<double> (k - holdEnd) / fade;
            for (int lane = 0; lane < lanes; ++lane)
                ASSERT_NEAR (out[static_cast<size_t> (lanes * k + lane)],
                             (w + 0.5 * (1.0 - w)) * delayed (input, k, lane, latency, lanes), 1e-12)
                    << "frame " << k << " per channel " << perChannel;
        }
        // Each road carries the change out only while it runs.
        EXPECT_EQ (chain->channelPeakLimiter.lookahead, perChannel ? 3.0 : 1.0);
        EXPECT_EQ (chain->peakLimiter.lookahead, perChannel ? 1.0 : 3.0);
        EXPECT_EQ (chain->channelLookaheadChange.appliedLookahead, perChannel ? 3.0 : 1.0);
        EXPECT_EQ (chain->lookaheadChange.appliedLookahead, perChannel ? 1.0 : 3.0);
        EXPECT_FALSE (perChannel ? chain->channelLookaheadChange.lookaheadChanging : chain->lookaheadChange.lookaheadChanging);
    }
}

TEST (ModuleChain, ResetCompletesAPendingLookaheadChange)
{
    auto chain = makeTransparentPeakLimiter();
    const int latency = chain->modules[ModuleChain::peakLimiterSlot].latency;
    chain->lookaheadChange.requestedLookahead = chain->channelLookaheadChange.requestedLookahead = 2.0;
    runStereo (*chain, stereoSignal (64), 32);  // under way
    ASSERT_TRUE (chain->lookaheadChange.lookaheadChanging);
    chain->reset();
    EXPECT_EQ (chain->peakLimiter.lookahead, 2.0);
    EXPECT_EQ (chain->channelPeakLimiter.lookahead, 2.0);
    for (const auto* change : { &chain->lookaheadChange.lookaheadChanging, &chain->channelLookaheadChange.lookaheadChanging })
        EXPECT_FALSE (*change);

    // No dip after the reset.
    const auto input = stereoSignal (600);
    const auto out = runStereo (*chain, input, 32);
    for (int k = 0; k < 600; ++k)
        for (int lane = 0; lane < 2; ++lane)
            ASSERT_NEAR (out[2 * k + lane], delayed (input, k, lane, latency), 1e-12) << k;
}

//==============================================================================

TEST (ModuleChain, ProcessingIsIndependentOfBlockSize)
{
    // One block of 32 frames or 32 blocks of 1 frame give the same audio, across a gain glide,
    // switching fades and a module with latency and dry mix. (A module that goes fully off keeps
    // running to the end of that block, so the dry delay and gain glide it comes back on with
    // depend on the block size; the module switched here has neither in motion. The compressor
    // works on whole blocks in some modes, so only its dry signal is heard here.)
    const auto input = stereoSignal (4000);
    std::vector<double> results[2];
    const int chunks[2] = { 32, 1 };
    for (int i = 0; i < 2; ++i)
    {
        auto chain = makeChain();
        configureAllModules (*chain);
        makeDelayModule (*chain, ModuleChain::hfLimiterSlot, 11);
        chain->modules[ModuleChain::hfLimiterSlot].wetGain = 0.6;
        chain->modules[ModuleChain::hfLimiterSlot].dryGain = 0.4;
        makeDelayModule (*chain, ModuleChain::compressorSlot, 0);
        chain->setModuleOrder (17);
        chain->reset();
        results[i] = runStereo (*chain, input, chunks[i], [&] (int frame) {
            if (frame == 320)
            {
                chain->modules[1].gain = chain->modules[1].midGain = 0.3;
                chain->modules[0].enabled = false;
                chain->modules[2].enabled = false;
            }
            if (frame == 2240)
                chain->modules[0].enabled = true;
        });
    }
    ASSERT_EQ (results[0].size(), results[1].size());
    for (size_t i = 0; i < results[0].size(); ++i)
        ASSERT_EQ (results[0][i], results[1][i]) << "value " << i;
}

//==============================================================================

TEST (ModuleChain, RateSetupTimesAndSwitchStates)
{
    struct Case
    {
        double rate;
        uint32_t fadeLength;
        uint32_t lookaheadFadeLength;
        int32_t bandSwitchLength;  // the peak limiter's multiband/wideband crossfade
    };
    const Case cases[] = { { 88200.0, 3175, 441, 26460 }, { 48000.0, 1728, 240, 14400 }, { 44100.0, 1588, 221, 13230 } };
    for (const auto& c : cases)
    {
        ModuleChain chain;
        chain.modules[0].enabled = true;
        chain.reset();
        chain.modules[1].enabled = true;  // switched on since the last block: still to fade in
        // Marks in the states the rate setup must leave alone: meter values and smoothers, the
        // gain glide, the lookahead settings.
        auto& meterMark = chain.modules[2].gainReductionMeters[0];
        meterMark.value = meterMark.x1 = meterMark.y1 = meterMark.blockInput = meterMark.blockOutput = 0.25;
        chain.modules[2].gainSmoother.previousInput[1] = chain.modules[2].gainSmoother.previousOutput[0] = 0.75;
        chain.lookaheadChange.requestedLookahead = 3.0;
        chain.prepare (vantel::qualityInsane, c.rate);
        for (const double v : { meterMark.value, meterMark.x1, meterMark.y1, meterMark.blockInput, meterMark.blockOutput })
            EXPECT_EQ (v, 0.25);
        EXPECT_EQ (chain.modules[2].gainSmoother.previousInput[1], 0.75);
        EXPECT_EQ (chain.modules[2].gainSmoother.previousOutput[0], 0.75);
        EXPECT_EQ (chain.lookaheadChange.requestedLookahead, 3.0);
        EXPECT_EQ (chain.lookaheadChange.appliedLookahead, 1.0);
        EXPECT_EQ (chain.peakLimiter.bandSwitchLength, c.bandSwitchLength);
        EXPECT_EQ (chain.channelPeakLimiter.bandSwitchLength, c.bandSwitchLength);
        EXPECT_EQ (chain.quality, vantel::qualityInsane);
        for (const auto& m : chain.modules)
        {
            EXPECT_EQ (m.fadeLength, c.fadeLength);
            EXPECT_EQ (m.channelFadeLength, c.fadeLength);
        }
        EXPECT_EQ (chain.modules[0].fadeCounter, c.fadeLength);  // on stays on
        EXPECT_EQ (chain.modules[2].fadeCounter, 0u);            // off stays off
        EXPECT_EQ (chain.modules[1].fadeCounter, 0u);            // fades in on the next block
        EXPECT_EQ (chain.lookaheadChange.lookaheadFadeLength, c.lookaheadFadeLength);
        EXPECT_EQ (chain.channelLookaheadChange.lookaheadFadeLength, c.lookaheadFadeLength);
        // The meters' block smoother runs once per 32 frames.
        const auto& meter = chain.modules[3].gainReductionMeters[1];
        EXPECT_NEAR (meter.c2, (1.0 - std::tan (M_PI * 16.9765272631355 / c.rate))
                                   / (1.0 + std::tan (M_PI * 16.9765272631355 / c.rate)),
                     1e-12);
    }
}

//==============================================================================

TEST (GainReductionMeter, ReadsTheBlockMinimumAndReleasesSlowly)
{
    ModuleChain chain;  // designs the meters for 44100 Hz
    GainReductionMeter meter = chain.modules[0].gainReductionMeters[0];
    meter.range = 12.0;
    meter.reset();
    EXPECT_EQ (meter.value, 1.0);

    MonoSampleBlock half {};
    half.count = 32;
    std::fill_n (half.data, 32, 0.5);
    for (int i = 0; i < 200; ++i)
        meter.update (half);
    const double reductionDb = (meter.value - 1.0) * meter.range;
    EXPECT_NEAR (reductionDb, -6.0188, 1e-3);  // the polynomial's reading of 0.5
    EXPECT_NEAR (reductionDb, fastGainToDb (0.5), 1e-9);

    // Back to no reduction: released by the 0.3 s smoother, not at once.
    MonoSampleBlock unity {};
    unity.count = 32;
    std::fill_n (unity.data, 32, 1.0);
    meter.update (unity);
    const double firstStep = meter.value;
    EXPECT_LT (firstStep, 0.6);
    for (int i = 0; i < 10000; ++i)
        meter.update (unity);
    // Settles at the polynomial's reading of 1.0 (-0.0528 dB), not at exactly 1.0.
    EXPECT_NEAR ((meter.value - 1.0) * meter.range, fastGainToDb (1.0), 1e-9);

    // A step down shows at once: as soon as the per-sample smoother (about 0.5 ms) has followed.
    for (int i = 0; i < 8; ++i)
        meter.update (half);
    EXPECT_NEAR ((meter.value - 1.0) * meter.range, fastGainToDb (0.5), 1e-3);
}

TEST (GainReductionMeter, PairsOfLanesReadAsEachLaneOnItsMixedGains)
{
    // The stereo road updates the meter pairs of the slots it ran together, each from its
    // module's interleaved gains mixed as the meters show them: each meter must end where
    // `update` on its own mixed gains leaves it, bit for bit, NaN, signed zeros and gains above
    // 1 included, however many pairs go at once and on every instruction set. The one-channel
    // road updates single meters side by side the same way, here from lane 1's gains (the NaN's)
    // for the odd slots with two lanes and from lane 0's otherwise.
    struct Mix
    {
        double wet;
        double dry;
        int lanes;
    };
    const Mix mixes[] = { { 1.0, 0.0, 2 }, { 0.5, 0.5, 2 }, { 1.5, 0.25, 2 }, { 0.8, 0.1, 1 }, { 0.0, 1.0, 2 } };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double laneGains[2][8] = { { 1.0, 0.5, -0.0, 0.0, 1.25, 0.125, 0.9, 0.7 }, { 0.3, nan, 1.0, 2.0, -0.0, 0.6, 1.0, 0.95 } };
    const auto sameBits = [] (double a, double b) { return std::memcmp (&a, &b, sizeof (double)) == 0; };
    for (const auto level : simdlevels::runnable())
        for (const int count : { 1, 2, 3, 4, 5 })
        {
            const simdlevels::ScopedLimit limit (level);
            ModuleChain chain;
            GainReductionMeter pairs[5][2];
            GainReductionMeter single[5][2];
            GainReductionMeter singleLanes[5];
            for (int j = 0; j < count; ++j)
                for (int lane = 0; lane < 2; ++lane)
                {
                    pairs[j][lane] = chain.modules[0].gainReductionMeters[lane];
                    pairs[j][lane].range = 6.0 + 3.0 * lane + j;
                    pairs[j][lane].y1 = 1.0 - 0.1 * (lane + j);  // the lanes start apart
                    single[j][lane] = pairs[j][lane];
                }
            const auto laneOf = [&] (int j) { return mixes[j].lanes == 2 ? j % 2 : 0; };
            for (int j = 0; j < count; ++j)
                singleLanes[j] = pairs[j][laneOf (j)];
            for (int block = 0; block < 6; ++block)
            {
                const int n = 1 + (block * 5) % 8;
                SampleBlock gains[5] {};
                MonoSampleBlock laneBlocks[5] {};
                GainReductionMeter::MixedPair updates[5];
                GainReductionMeter::MixedLane laneUpdates[5];
                for (int j = 0; j < count; ++j)
                {
                    gains[j].count = n;
                    for (int k = 0; k < n; ++k)
                        for (int lane = 0; lane < 2; ++lane)
                            gains[j].data[2 * k + lane] = laneGains[lane][(k + block + j) % 8];
                    updates[j] = { pairs[j], &gains[j], mixes[j].wet, mixes[j].dry, mixes[j].lanes };
                    laneBlocks[j].count = n;
                    for (int k = 0; k < n; ++k)
                        laneBlocks[j].data[k] = gains[j].data[2 * k + laneOf (j)];
                    laneUpdates[j] = { &singleLanes[j], &laneBlocks[j], mixes[j].wet, mixes[j].dry };
                }
                GainReductionMeter::updateMixedPairs (updates, count);
                GainReductionMeter::updateMixedLanes (laneUpdates, count);
                for (int j = 0; j < count; ++j)
                {
                    for (int lane = 0; lane < mixes[j].lanes; ++lane)
                    {
                        MonoSampleBlock mixed {};
                        mixed.count = n;
                        for (int k = 0; k < n; ++k)
                            mixed.data[k] = std::min (1.0, gains[j].data[2 * k + lane] * mixes[j].wet + mixes[j].dry);
                        single[j][lane].update (mixed);
                    }
                    for (int lane = 0; lane < 2; ++lane)
                        for (const auto field : { &GainReductionMeter::x1, &GainReductionMeter::y1, &GainReductionMeter::value,
                                                  &GainReductionMeter::blockInput, &GainReductionMeter::blockOutput })
                            EXPECT_TRUE (sameBits (pairs[j][lane].*field, single[j][lane].*field))
                                << vantel::simd::name (level) << ", " << count << " pairs, pair " << j << " block " << block << " lane " << lane << ": "
                                << pairs[j][lane].*field << " against " << single[j][lane].*field;
                    for (const auto field : { &GainReductionMeter::x1, &GainReductionMeter::y1, &GainReductionMeter::value,
                                              &GainReductionMeter::blockInput, &GainReductionMeter::blockOutput })
                        EXPECT_TRUE (sameBits (singleLanes[j].*field, single[j][laneOf (j)].*field))
                            << count << " single meters, meter " << j << " block " << block << ": " << singleLanes[j].*field
                            << " against " << single[j][laneOf (j)].*field;
                }
            }
        }
}

TEST (GainReductionMeter, NoReductionReadsOne)
{
    // After a reset every meter stands at exactly 1.0; a module that is off relaxes its meters
    // back to 1.0; a module at "Dry Amount" 100 % shows no reduction as the polynomial reads 1.0
    // (-0.0528 dB).
    auto chain = makeChain (vantel::qualityEco);
    for (const auto& m : chain->modules)
        for (const auto& meter : m.gainReductionMeters)
            EXPECT_EQ (meter.value, 1.0);

    chain->modules[1].enabled = true;
    chain->peakLimiter.setThreshold (-20.0, 0.0, false);  // limiting hard, but not heard
    makeDelayModule (*chain, 1, 0);
    chain->reset();
    runStereo (*chain, stereoSignal (3200), 32);
    for (auto& meter : chain->modules[1].gainReductionMeters)
        EXPECT_NEAR (meter.value, 1.0 + fastGainToDb (1.0) / meter.range, 1e-12);

    // Pull the meters down, then switch off: they return to 1.0.
    for (auto& meter : chain->modules[1].gainReductionMeters)
        meter.value = meter.y1 = 0.2;
    chain->modules[1].enabled = false;
    runStereo (*chain, stereoSignal (44100), 32);
    for (const auto& meter : chain->modules[1].gainReductionMeters)
        EXPECT_NEAR (meter.value, 1.0, 1e-12);
}

TEST (GainReductionMeter, BypassedModuleRelaxesItsMeters)
{
    // A module that is off and faded out steps its meters back towards no reduction once per
    // block: on the stereo road both meters, except meter 1 of the compressor outside mid/side
    // (which never moves then); on the per-channel road only meter 0, whatever the slot.
    struct Case
    {
        const char* name;
        bool perChannel;
        uint32_t slot;
        bool midSide;
        bool meterOneRelaxes;
    };
    const Case cases[] = {
        { "stereo, compressor", false, ModuleChain::compressorSlot, false, false },
        { "stereo, compressor mid/side", false, ModuleChain::compressorSlot, true, true },
        { "stereo, peak limiter", false, ModuleChain::peakLimiterSlot, false, true },
        { "stereo, clipper", false, ModuleChain::clipperSlot, false, true },
        { "per channel, compressor mid/side", true, ModuleChain::compressorSlot, true, false },
        { "per channel, HF limiter", true, ModuleChain::hfLimiterSlot, false, false },
    };
    constexpr double mark = 0.2;
    for (const auto& c : cases)
    {
        auto chain = makeChain();
        auto& m = chain->modules[c.slot];
        m.midSide = c.midSide;
        ASSERT_TRUE (c.perChannel ? m.channelBypassed() : m.bypassed()) << c.name;
        for (auto& meter : m.gainReductionMeters)
            meter.value = meter.x1 = meter.y1 = mark;
        if (c.perChannel)
            runChannel (*chain, monoSignal (32), 32);
        else
            runStereo (*chain, stereoSignal (32), 32);

        const auto& meter0 = m.gainReductionMeters[0];
        const double relaxed = meter0.c0 + meter0.c1 * mark + meter0.c2 * mark;
        EXPECT_GT (relaxed, mark) << c.name;
        EXPECT_EQ (meter0.value, relaxed) << c.name;
        EXPECT_EQ (meter0.x1, 1.0) << c.name;
        EXPECT_EQ (meter0.y1, relaxed) << c.name;
        EXPECT_EQ (m.gainReductionMeters[1].value, c.meterOneRelaxes ? relaxed : mark) << c.name;
        EXPECT_EQ (m.gainReductionMeters[1].x1, c.meterOneRelaxes ? 1.0 : mark) << c.name;
    }
}

TEST (GainReductionMeter, LinkedCompressorMovesOnlyMeterZero)
{
    auto chain = makeChain();
    chain->compressorLinked = true;
    chain->modules[0].enabled = true;
    chain->reset();
    chain->modules[0].gainReductionMeters[1].value = 0.25;
    runStereo (*chain, stereoSignal (320), 32);
    EXPECT_EQ (chain->modules[0].gainReductionMeters[1].value, 0.25);
    EXPECT_NE (chain->modules[0].gainReductionMeters[0].value, 1.0);

    // The per-channel road moves only meter 0 of any module.
    auto mono = makeChain();
    mono->modules[2].enabled = true;
    mono->reset();
    mono->modules[2].gainReductionMeters[1].value = 0.25;
    runChannel (*mono, monoSignal (320), 32);
    EXPECT_EQ (mono->modules[2].gainReductionMeters[1].value, 0.25);
    EXPECT_NE (mono->modules[2].gainReductionMeters[0].value, 1.0);
}

//==============================================================================

TEST (ModuleChain, EngineSetsItUpAtTheChainRate)
{
    // The engine runs the chain's rate setup at the host rate times the factor, with its quality,
    // and counts the module latencies into its own.
    auto engine = std::make_unique<DynamicsEngine>();
    for (const int32_t quality : { vantel::qualityEco, vantel::qualityPrecise, vantel::qualityInsane,
                                   vantel::qualityLowLatency })
    {
        engine->quality = quality;
        engine->prepare (testRate);
        engine->reset();
        EXPECT_EQ (engine->chain.quality, quality);
        EXPECT_EQ (engine->moduleLatency(), engine->chain.latency());
        EXPECT_EQ (engine->chain.modules[0].fadeLength,
                   static_cast<uint32_t> (std::floor (0.036 * testRate * engine->oversampling + 0.5)));
        const uint32_t factor = engine->oversampling;
        EXPECT_EQ (engine->chainLatency(), (engine->chain.latency() + factor - 1) / factor + engine->resamplingDelay());
    }
}

TEST (ModuleChain, ModuleLatenciesAddUpPerQualityAndRate)
{
    // S, the sum of the module latencies at the chain rate, for every host rate and quality.
    struct Case
    {
        double hostRate;
        uint32_t eco, precise, insane, lowLatency;
    };
    const Case cases[] = {
        { 44100.0, 63, 96, 206, 12 },   { 48000.0, 67, 104, 222, 14 },  { 88200.0, 63, 96, 206, 24 },
        { 96000.0, 67, 104, 222, 26 },  { 176400.0, 111, 96, 206, 48 }, { 192000.0, 119, 104, 222, 52 },
    };
    auto engine = std::make_unique<DynamicsEngine>();
    for (const auto& c : cases)
    {
        const uint32_t expected[4] = { c.eco, c.precise, c.insane, c.lowLatency };
        for (int32_t quality = 0; quality < 4; ++quality)
        {
            engine->quality = quality;
            engine->prepare (c.hostRate);
            EXPECT_EQ (engine->moduleLatency(), expected[quality]) << c.hostRate << " Hz, quality " << quality;
        }
    }
}
