/*
 * Tests for DynamicsEngine, which reads engine fields directly after each prepare. The cases check
 * how quality and sample rate pick the oversampling factor and the active group of resampling
 * stages, how the latency terms size the dry delays and pads, and that the fixed latency is
 * measured once per rate. They also check that the modules-off road is a pure delay and the
 * modules-on road an up/down round trip, and cover chunking, the modules-off fade, reset and pad
 * clearing. The helpers build engines on the heap in a fixed order: set quality, prepare, reset.
 * They feed interleaved frames through processStereo in chunks.
 */
#include "dsp/engine/DynamicsEngine.h"

#include "EngineHelpers.h"
#include "SignalHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
using vantel::DynamicsEngine;
using namespace testsignals;

using enginetest::eco;
using enginetest::insane;
using enginetest::lowLatency;
using enginetest::precise;

// Engines are large (every stage of every quality); tests keep them on the heap.
std::unique_ptr<DynamicsEngine> preparedEngine (int32_t quality, double rate)
{
    auto e = std::make_unique<DynamicsEngine>();
    // Quality has to be set before prepare, because prepare chooses the factor and the stages from
    // it.
    e->quality = quality;
    e->prepare (rate);
    // Reset after prepare clears signal state, so every test starts from the same engine.
    e->reset();
    return e;
}

// Runs interleaved stereo frames through the stereo road in chunks of `chunk` frames.
std::vector<double> runStereo (DynamicsEngine& e, const std::vector<double>& frames, int chunk = 32)
{
    std::vector<double> out (frames.size());
    // Frames are interleaved left/right, so the frame count is half the number of values.
    const int n = static_cast<int> (frames.size() / 2);
    for (int i = 0; i < n; i += chunk)
    {
        vantel::SampleBlock block {};
        // The last chunk can be short: 900 frames in chunks of 32 give 28 full chunks and one of 4
        // frames.
        block.count = std::min (chunk, n - i);
        // Frame i starts at value 2 * i, so a chunk of count frames copies 2 * count values.
        std::copy (frames.begin() + 2 * i, frames.begin() + 2 * (i + block.count), block.data);
        e.processStereo (block, false, false);
        std::copy (block.data, block.data + 2 * block.count, out.begin() + 2 * i);
    }
    return out;
}

// Whether all four active stages of the current factor belong to the named group.
bool activeSetIs (DynamicsEngine& e, const std::string& group)
{
    // A group is active only when all four stage pointers of the factor's active set point into
    // that group's own members.
    const auto same = [] (const auto& active, auto& g) {
        return active.upStereo == &g.upStereo && active.upMono == &g.upMono
               && active.downStereo == &g.downStereo && active.downMono == &g.downMono;
    };
    switch (e.oversampling)
    {
        case 2:
            // The ternary sends any unknown name to insane2x. The trailing name check makes such a
            // name fail instead, so "precise4x" at factor 2 gives false.
            return same (e.active2x, group == "eco2x" ? e.eco2x : group == "precise2x" ? e.precise2x : e.insane2x)
                   && (group == "eco2x" || group == "precise2x" || group == "insane2x");
        case 4:
            return same (e.active4x, group == "precise4x" ? e.precise4x : e.insane4x)
                   && (group == "precise4x" || group == "insane4x");
        case 8:
            // At factor 8 there is a single group to compare against.
            return same (e.active8x, e.insane8x) && group == "insane8x";
        // Factor 1 has no active set, so the answer is false; callers ask only when the factor is
        // above 1.
        default:
            return false;
    }
}

std::string qualityAtRate (int32_t quality, double rate)
{
    // Builds the failure label, for example "quality 7 at 44100 Hz"; the rate is truncated to a
    // whole number.
    return "quality " + std::to_string (quality) + " at " + std::to_string (static_cast<int> (rate)) + " Hz";
}

TEST (DynamicsEngine, NewEngineStartsAtPreciseWithEmptyRings)
{
    auto e = std::make_unique<DynamicsEngine>();
    EXPECT_EQ (e->quality, precise);
    EXPECT_FALSE (e->lowLatency);
    // Before any prepare the factor is 1, yet the active sets already point into default groups.
    EXPECT_EQ (e->oversampling, 1u);
    EXPECT_EQ (e->active8x.upStereo, &e->insane8x.upStereo);
    EXPECT_EQ (e->active4x.downMono, &e->precise4x.downMono);
    EXPECT_EQ (e->active2x.upMono, &e->precise2x.upMono);
    EXPECT_EQ (e->nominalRate, 44100.0);
    EXPECT_EQ (e->channels, 1);
    EXPECT_EQ (e->outputDriveGain, 1.0);
    // The default ramp is 1600 steps long and sits at its end, with modules on. After prepare the
    // length becomes 0.2 s of the rate instead.
    EXPECT_EQ (e->modulesOffRamp.length, 1600u);
    EXPECT_EQ (e->modulesOffRamp.position, 1600u);
    EXPECT_FALSE (e->modulesOffRamp.off);
    // No ring is allocated before prepare: every ring has length 0 and a null buffer.
    for (auto* ring : { &e->chainDryDelayStereo, &e->totalDryDelayStereo, &e->alignPadStereo, &e->latencyPadStereo })
    {
        EXPECT_EQ (ring->length, 0u);
        EXPECT_EQ (ring->data, nullptr);
    }
    EXPECT_EQ (e->latencyPadMono.length, 0u);
    EXPECT_FALSE (e->latencyPadActive);
    EXPECT_EQ (e->preparedRate, 0.0);
    EXPECT_EQ (e->fixedLatency, 0u);
    // Reset has to work on these unallocated rings.
    e->reset();  // allowed before the first prepare
}

TEST (DynamicsEngine, FactorAndStagesFollowQualityAndRate)
{
    struct Case
    {
        int32_t quality;
        double rate;
        uint32_t factor;
        uint32_t delay;  // resampling delay, host samples
        const char* group;
    };
    const Case cases[] = {
        { eco, 44100, 2, 171, "eco2x" },        { eco, 48000, 2, 171, "eco2x" },
        { eco, 50000, 1, 0, "" },               { eco, 96000, 1, 0, "" },
        { eco, 100000, 1, 0, "" },              { eco, 192000, 1, 0, "" },
        { precise, 44100, 4, 172, "precise4x" }, { precise, 48000, 4, 172, "precise4x" },
        { precise, 50000, 2, 23, "precise2x" },  { precise, 96000, 2, 23, "precise2x" },
        { precise, 100000, 1, 0, "" },           { precise, 192000, 1, 0, "" },
        { insane, 44100, 8, 172, "insane8x" },   { insane, 48000, 8, 172, "insane8x" },
        { insane, 50000, 4, 24, "insane4x" },    { insane, 96000, 4, 24, "insane4x" },
        { insane, 100000, 2, 15, "insane2x" },   { insane, 192000, 2, 15, "insane2x" },
        { lowLatency, 44100, 1, 0, "" },         { lowLatency, 48000, 1, 0, "" },
        { lowLatency, 50000, 1, 0, "" },         { lowLatency, 96000, 1, 0, "" },
        { lowLatency, 100000, 1, 0, "" },        { lowLatency, 192000, 1, 0, "" },
        { 7, 44100, 1, 0, "" },  // any other value behaves as "Low Latency"
    };
    // A single engine is reused across all cases; prepareStages is called for each case without a
    // full prepare.
    auto e = std::make_unique<DynamicsEngine>();
    for (const auto& c : cases)
    {
        e->quality = c.quality;
        e->prepareStages (c.rate);
        const auto where = qualityAtRate (c.quality, c.rate);
        EXPECT_EQ (e->oversampling, c.factor) << where;
        EXPECT_EQ (e->resamplingDelay(), c.delay) << where;
        // Low latency is on for any quality outside the three oversampling ones, the value 7
        // included.
        EXPECT_EQ (e->lowLatency, c.quality != eco && c.quality != precise && c.quality != insane) << where;
        if (c.factor > 1)
        {
            // The group is checked only when the case oversamples.
            EXPECT_TRUE (activeSetIs (*e, c.group)) << where << " should run " << c.group;
        }
    }
}

TEST (DynamicsEngine, OnlyTheChosenFactorsStagesAreSwitched)
{
    auto e = std::make_unique<DynamicsEngine>();
    e->quality = insane;
    e->prepareStages (96000);  // 4x: insane4x
    e->quality = eco;
    // Only the factor just chosen has its stages switched. The 4x set keeps insane4x from the
    // earlier call, and the 8x set keeps its default.
    e->prepareStages (44100);  // 2x: eco2x
    EXPECT_EQ (e->active4x.upStereo, &e->insane4x.upStereo);
    EXPECT_EQ (e->active2x.upStereo, &e->eco2x.upStereo);
    EXPECT_EQ (e->active8x.upStereo, &e->insane8x.upStereo);
}

TEST (DynamicsEngine, DelayLengthsAndPadsFollowTheLatencyTerms)
{
    for (double rate : { 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 })
    {
        // The largest total latency over the three oversampling qualities at this rate; every
        // engine's fixed latency must equal it.
        uint32_t largest = 0;
        for (int32_t q : { eco, precise, insane })
        {
            auto e = preparedEngine (q, rate);
            largest = std::max (largest, e->latency());
        }
        for (int32_t q : { eco, precise, insane, lowLatency })
        {
            auto e = preparedEngine (q, rate);
            const auto where = qualityAtRate (q, rate);
            const uint32_t f = e->oversampling;
            const uint32_t s = e->moduleLatency();
            // Module latency counts oversampled samples, so it is rounded up to host samples
            // before the resampling delay is added. With s = 10, f = 4 and a delay of 172 this
            // gives 3 + 172 = 175.
            const uint32_t c = (s + f - 1) / f + e->resamplingDelay();
            const uint32_t o = e->outputLimiterLatency();
            EXPECT_EQ (e->chainLatency(), c) << where;
            // The output limiter's lookahead counts only outside low latency mode.
            EXPECT_EQ (e->latency(), e->lowLatency ? c : c + o) << where;
            EXPECT_EQ (e->chainDryDelayStereo.length, c) << where;
            EXPECT_EQ (e->chainDryDelayMono.length, c) << where;
            EXPECT_EQ (e->outputLookaheadDelay.length, o) << where;
            EXPECT_EQ (e->totalDryDelayStereo.length, e->latency()) << where;
            EXPECT_EQ (e->totalDryDelayMono.length, e->latency()) << where;
            // The align pad is needed only when the module latency is not a whole number of host
            // samples.
            EXPECT_EQ (e->alignPadActive, f >= 2 && s % f != 0) << where;

            // The fixed latency does not depend on the engine's own quality, so changing quality
            // keeps the reported latency; the pad covers the difference.
            EXPECT_EQ (e->fixedLatency, largest) << where;
            EXPECT_GE (e->fixedLatency, e->latency()) << where;
            const uint32_t pad = e->fixedLatency - e->latency();
            EXPECT_EQ (e->latencyPadActive, pad != 0) << where;
            if (pad != 0)
            {
                EXPECT_EQ (e->latencyPadStereo.length, pad) << where;
                EXPECT_EQ (e->latencyPadMono.length, pad) << where;
            }

            // The fade is 0.2 s rounded to the nearest sample: 44100 * 0.2 + 0.5 = 8820.5, which
            // gives 8820.
            const uint32_t fade = static_cast<uint32_t> (rate * 0.2 + 0.5);
            EXPECT_EQ (e->modulesOffRamp.length, fade) << where;
            EXPECT_EQ (e->channelModulesOffRamp.length, fade) << where;
            // The nominal rate stays 44100 whatever rate is prepared.
            EXPECT_EQ (e->nominalRate, 44100.0) << where;
        }
    }
}

TEST (DynamicsEngine, SecondPrepareAtTheSameRateKeepsFixedLatency)
{
    auto e = preparedEngine (precise, 48000);
    const uint32_t measured = e->fixedLatency;
    EXPECT_GT (measured, 0u);

    // A marked value survives a prepare at the same rate: nothing is measured again.
    e->fixedLatency = measured + 5;
    e->prepare (48000);
    EXPECT_EQ (e->fixedLatency, measured + 5);
    EXPECT_EQ (e->latencyPadStereo.length, measured + 5 - e->latency());

    // A quality change at the same rate only changes the pads.
    e->fixedLatency = measured;
    e->quality = lowLatency;
    e->prepare (48000);
    EXPECT_EQ (e->fixedLatency, measured);
    EXPECT_EQ (e->latencyPadStereo.length, measured - e->latency());

    // A new rate measures again, whatever the engine's own quality.
    e->fixedLatency = 0;
    // A new rate measures again: the result equals a fresh insane engine's value at 96 kHz, and
    // the quality is left unchanged.
    e->prepare (96000);
    EXPECT_EQ (e->preparedRate, 96000.0);
    EXPECT_EQ (e->fixedLatency, preparedEngine (insane, 96000)->fixedLatency);
    EXPECT_EQ (e->quality, lowLatency);
}

TEST (DynamicsEngine, ModulesOffRoadReturnsTheInputDelayedByTheLatency)
{
    const auto input = interleave (whiteNoise (900, 1, 0.25), whiteNoise (900, 2, 0.25));
    for (double rate : { 44100.0, 96000.0, 192000.0 })
        for (int32_t q : { eco, precise, insane, lowLatency })
        {
            auto e = preparedEngine (q, rate);
            // With off set after prepare and reset, the ramp is at 0, so the output is only the
            // dry path.
            e->modulesOffRamp.off = true;  // every module switched off, ramp run out
            EXPECT_EQ (e->modulesOffRamp.position, 0u);
            const auto out = runStereo (*e, input);
            // delayed works on interleaved values, so a delay of latency frames is 2 * latency
            // values.
            EXPECT_EQ (out, delayed (input, 2 * e->latency())) << qualityAtRate (q, rate);
        }
}

TEST (DynamicsEngine, ModulesOnRoadRoundTripsThroughTheActiveStages)
{
    // With the chain passing blocks through, the road is an up/down round trip at the factor
    // of the quality: a band-limited input comes back delayed by the latency.
    struct Case
    {
        int32_t quality;
        double rate;
        double maxFrequency;  // cycles per host sample
        double tolerance;
    };
    const Case cases[] = {
        { eco, 44100, 0.2, 1e-8 },      { precise, 44100, 0.2, 1e-8 }, { insane, 44100, 0.2, 1e-8 },
        { precise, 96000, 0.2, 1e-7 },  { insane, 96000, 0.2, 1e-8 },  { insane, 192000, 0.1, 1e-6 },
        { lowLatency, 44100, 0.45, 0.0 },
    };
    for (const auto& c : cases)
    {
        auto e = preparedEngine (c.quality, c.rate);
        // Forces modules on with the fade finished, so only the wet road is heard.
        e->modulesOffRamp.off = false;
        e->modulesOffRamp.position = e->modulesOffRamp.length;
        const auto left = bandLimitedNoise (2000, c.maxFrequency, 21);
        const auto right = bandLimitedNoise (2000, c.maxFrequency, 22);
        // A chunk of 29 frames does not divide 2000, so the last chunk is short.
        const auto out = runStereo (*e, interleave (left, right), 29);
        const std::size_t d = e->latency();
        for (int lane = 0; lane < 2; ++lane)
        {
            const auto got = channel (out, lane);
            const auto want = delayed (lane == 0 ? left : right, d);
            // The first 3 * d + 200 samples are skipped while the resampling filters settle. Low
            // latency has no resampling, so it must match exactly.
            EXPECT_LE (maxDifference (got, want, 3 * d + 200, got.size()), c.tolerance) << qualityAtRate (c.quality, c.rate);
        }
    }
}

TEST (DynamicsEngine, MonoPathUsesTheActiveStagesOfTheFactor)
{
    // The one-channel road's resampling: an impulse comes back after the resampling delay.
    for (double rate : { 44100.0, 96000.0, 192000.0 })
        for (int32_t q : { eco, precise, insane })
        {
            auto e = preparedEngine (q, rate);
            // Factor 1 has no stages to run.
            if (e->oversampling == 1)
                continue;
            const auto x = impulse (512, 3);
            // The up buffer holds 32 frames at the largest factor, 8.
            std::vector<double> up (32 * 8), y (x.size());
            for (std::size_t i = 0; i < x.size(); i += 32)
            {
                e->upsampleMono (x.data() + i, up.data(), 32);
                e->downsampleMono (up.data(), y.data() + i, 32);
            }
            // The impulse at sample 3 comes back at 3 plus the resampling delay.
            EXPECT_EQ (peakIndex (y), 3 + e->resamplingDelay()) << qualityAtRate (q, rate);
        }
}

TEST (DynamicsEngine, ChunkSizeDoesNotChangeTheOutput)
{
    // A chunk of one frame at factor 8 gives eight sub-blocks of one frame each.
    const auto input = interleave (whiteNoise (300, 3), whiteNoise (300, 4));
    for (int32_t q : { eco, precise, insane })
    {
        std::vector<double> reference;
        for (int chunk : { 32, 1, 7 })
        {
            // Each chunk size gets a fresh engine, so every run starts from the same state.
            auto e = preparedEngine (q, 44100);
            e->modulesOffRamp.off = false;
            e->modulesOffRamp.position = e->modulesOffRamp.length;
            const auto out = runStereo (*e, input, chunk);
            // The first chunk size, 32, gives the reference; the others must match it bit for bit.
            if (reference.empty())
                reference = out;
            else
                EXPECT_EQ (out, reference) << "quality " << q << ", chunk " << chunk;
        }
    }
}

TEST (DynamicsEngine, SwitchingModulesOffFadesToDryOverTheRamp)
{
    auto e = preparedEngine (insane, 44100);
    e->modulesOffRamp.off = false;
    e->modulesOffRamp.position = e->modulesOffRamp.length;
    const uint32_t length = e->modulesOffRamp.length;
    // 0.2 s at 44100 Hz is 8820 steps.
    EXPECT_EQ (length, 8820u);

    const auto input = interleave (whiteNoise (9000, 5, 0.25), whiteNoise (9000, 6, 0.25));
    // 96 frames with modules on come before the switch.
    runStereo (*e, std::vector<double> (input.begin(), input.begin() + 2 * 96));
    e->modulesOffRamp.off = true;
    runStereo (*e, std::vector<double> (input.begin(), input.begin() + 2 * 320));
    // The fade runs down from 8820 by one step per frame.
    EXPECT_EQ (e->modulesOffRamp.position, length - 320);  // one step per frame
    // 9000 frames exceed the 8500 steps left, so the ramp reaches 0 and stays there.
    runStereo (*e, input);
    EXPECT_EQ (e->modulesOffRamp.position, 0u);
    e->modulesOffRamp.off = false;
    runStereo (*e, std::vector<double> (input.begin(), input.begin() + 2 * 64));
    // Switching back on counts up from 0, one step per frame.
    EXPECT_EQ (e->modulesOffRamp.position, 64u);
}

TEST (DynamicsEngine, ResetClearsSignalStateAndKeepsLengths)
{
    const auto noise = interleave (whiteNoise (700, 7), whiteNoise (700, 8));
    const auto probe = interleave (sine (400, 1000, 44100), sine (400, 3000, 44100, 0.5));
    for (int32_t q : { eco, precise, insane })
    {
        auto used = preparedEngine (q, 44100);
        used->modulesOffRamp.off = false;
        // Sets up a fade under way, to show that reset ends it.
        used->modulesOffRamp.position = 100;  // a fade under way
        runStereo (*used, noise, 13);
        const uint32_t chainLength = used->chainDryDelayStereo.length;
        used->reset();
        // A second reset must change nothing.
        used->reset();  // twice is the same as once

        EXPECT_EQ (used->chainDryDelayStereo.length, chainLength);
        EXPECT_EQ (used->chainDryDelayStereo.position, 0u);
        EXPECT_EQ (used->totalDryDelayMono.position, 0u);
        EXPECT_TRUE (used->modulesOffRamp.off);  // no module is on
        EXPECT_EQ (used->modulesOffRamp.position, 0u);
        EXPECT_EQ (used->channelModulesOffRamp.position, 0u);
        // After reset the upsampler's write index sits at the end of its history.
        EXPECT_EQ (used->active4x.upStereo->writeIndex, used->active4x.upStereo->historyLength);
        EXPECT_EQ (used->active2x.downMono->evenDelayMono.position, 0u);

        auto fresh = preparedEngine (q, 44100);
        for (auto* e : { used.get(), fresh.get() })
        {
            e->modulesOffRamp.off = false;
            e->modulesOffRamp.position = e->modulesOffRamp.length;
        }
        // After reset the used engine must give output identical to a freshly prepared one.
        EXPECT_EQ (runStereo (*used, probe), runStereo (*fresh, probe)) << "quality " << q;
    }
}

TEST (DynamicsEngine, ClearLatencyPadsZeroesBothPads)
{
    auto e = preparedEngine (lowLatency, 44100);  // pads sized to the whole fixed latency
    ASSERT_TRUE (e->latencyPadActive);
    const uint32_t length = e->latencyPadStereo.length;
    ASSERT_GT (length, 0u);
    // Writing length + 3 frames wraps the rings, so every slot holds a nonzero value.
    for (uint32_t i = 0; i < length + 3; ++i)
    {
        e->latencyPadStereo.delay (1.0 + i, -1.0);
        e->latencyPadMono.delay (2.0 + i);
    }
    // A prepare and a reset leave the pads' contents alone.
    e->prepare (44100);
    e->reset();
    // Old content still comes out after prepare and reset.
    EXPECT_NE (e->latencyPadMono.delay (0.0), 0.0);

    e->clearLatencyPads();
    EXPECT_EQ (e->latencyPadStereo.length, length);
    EXPECT_EQ (e->latencyPadMono.length, length);
    EXPECT_EQ (e->latencyPadStereo.position, 0u);
    EXPECT_EQ (e->latencyPadMono.position, 0u);
    // A full ring length of reads after clearing gives only zeros.
    for (uint32_t i = 0; i < length; ++i)
    {
        const auto s = e->latencyPadStereo.delay (0.5, 0.5);
        ASSERT_EQ (s.left, 0.0) << i;
        ASSERT_EQ (s.right, 0.0) << i;
        ASSERT_EQ (e->latencyPadMono.delay (0.5), 0.0) << i;
    }
}
} // namespace

// The limiters' release and split frequency and the compressor's times are designed for the
// chain rate; a prepare for another rate (or another quality, hence another factor) redesigns
// them, so an engine whose settings were written before the prepare sounds exactly like one
// whose settings were written after it.
TEST (DynamicsEngine, APrepareRedesignsTheRateDependentSettingsItself)
{
    const auto left = testsignals::bandLimitedNoise (4000, 0.2, 21);
    const auto right = testsignals::bandLimitedNoise (4000, 0.2, 22);
    const auto frames = testsignals::interleave (left, right);
    for (int32_t q : enginetest::allQualities)
        for (const double rate : { 48000.0, 96000.0 })
        {
            // This engine's settings were written for 44100 Hz and then prepared at the new rate.
            auto writtenBefore = enginetest::makeEngine (q, 44100.0);
            writtenBefore->prepare (rate);
            // Prepare and reset leave the pad contents alone, so the pads are cleared here to
            // start both engines alike.
            writtenBefore->clearLatencyPads();
            writtenBefore->reset();
            auto writtenAfter = enginetest::makeEngine (q, rate);
            EXPECT_EQ (enginetest::ProductLoop { *writtenBefore }.stereoBus (frames),
                       enginetest::ProductLoop { *writtenAfter }.stereoBus (frames))
                << enginetest::label (q, rate);
        }
}
