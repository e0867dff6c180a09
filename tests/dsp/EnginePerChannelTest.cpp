// The one-channel road end to end: a mono bus and the "Mono" channel mode, through the mono
// stages, the chain's one-channel processing and the one-channel output stage.
#include "EngineHelpers.h"
#include "SignalHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using namespace enginetest;
using namespace testsignals;

TEST (EnginePerChannel, MonoModeTakesTheLeftChannelToBothOutputs)
{
    for (int32_t q : allQualities)
    {
        auto e = makeEngine (q, 48000);
        e->channels = 0;  // "Mono"
        const auto left = loudProgramme (3000, 1);
        const auto right = loudProgramme (3000, 2);

        ProductLoop loop { *e };
        const auto out = loop.stereoBus (interleave (left, right));
        EXPECT_EQ (channel (out, 0), channel (out, 1)) << label (q, 48000);

        // The right input contributes nothing: a fresh engine fed silence there gives the same.
        auto f = makeEngine (q, 48000);
        f->channels = 0;
        ProductLoop other { *f };
        EXPECT_EQ (other.stereoBus (interleave (left, std::vector<double> (left.size(), 0.0))), out)
            << label (q, 48000);
    }
}

TEST (EnginePerChannel, MatchesTheStereoRoadOnTwoEqualChannels)
{
    // With the same signal in both channels, linked modules and a mono signal path do the same
    // work: the one-channel road must give what the stereo road gives, at every quality and
    // factor, modules limiting hard.
    for (double rate : { 44100.0, 96000.0, 192000.0 })
        for (int32_t q : allQualities)
        {
            const auto x = loudProgramme (4000, 3);
            auto stereo = makeEngine (q, rate);
            auto mono = makeEngine (q, rate);
            ProductLoop stereoLoop { *stereo };
            ProductLoop monoLoop { *mono };
            const auto a = channel (stereoLoop.stereoBus (interleave (x, x), 31), 0);
            const auto b = monoLoop.monoBus (x, 31);
            EXPECT_LE (maxDifference (a, b, 0, a.size()), 1e-9) << label (q, rate);
        }
}

TEST (EnginePerChannel, ModulesOffRoadIsTheInputDelayedByTheLatency)
{
    // Every module off and the ramp run out: the chain is skipped (factor 2 to 8) or runs and is
    // replaced by the dry signal (factor 1). A level far below the ceiling.
    const auto x = whiteNoise (900, 4, 0.25);
    for (double rate : { 44100.0, 96000.0, 192000.0 })
        for (int32_t q : allQualities)
        {
            auto e = makeEngine (q, rate, false);
            ASSERT_FALSE (e->anyModuleEnabled());
            EXPECT_EQ (e->channelModulesOffRamp.position, 0u);
            ProductLoop loop { *e };
            const uint32_t reported = q == lowLatency ? e->latency() : e->fixedLatency;
            EXPECT_EQ (loop.monoBus (x, 32), delayed (x, reported)) << label (q, rate);
            EXPECT_TRUE (e->channelModulesOffRamp.off);
        }
}

TEST (EnginePerChannel, SwitchingTheLastModuleOffFadesOverTheRamp)
{
    auto e = makeEngine (insane, 44100);
    const uint32_t length = e->channelModulesOffRamp.length;
    EXPECT_EQ (length, 8820u);  // 0.2 s
    EXPECT_EQ (e->channelModulesOffRamp.position, length);

    ProductLoop loop { *e };
    const auto x = loudProgramme (9000, 5);
    loop.monoBus (std::vector<double> (x.begin(), x.begin() + 96));
    for (auto& m : e->chain.modules)
        m.enabled = false;
    loop.monoBus (std::vector<double> (x.begin(), x.begin() + 320), 7);
    EXPECT_EQ (e->channelModulesOffRamp.position, length - 320);  // one step per sample
    loop.monoBus (x);
    EXPECT_EQ (e->channelModulesOffRamp.position, 0u);
    e->chain.modules[2].enabled = true;
    loop.monoBus (std::vector<double> (x.begin(), x.begin() + 64));
    EXPECT_EQ (e->channelModulesOffRamp.position, 64u);
    // The stereo road's ramp has not moved.
    EXPECT_EQ (e->modulesOffRamp.position, e->modulesOffRamp.length);
}

TEST (EnginePerChannel, OutputStageFeedsTheMetersAndFollowsTheHostBypass)
{
    const auto x = loudProgramme (4000, 7, 0.5);
    for (int32_t q : allQualities)
    {
        const auto where = label (q, 48000);

        // The meters see the one-channel output only while an editor is open.
        auto e = makeEngine (q, 48000);
        ProductLoop closed { *e, false, false };
        closed.monoBus (x);
        EXPECT_EQ (e->analyser.samplePeak().maximum().left, 0.0) << where;
        ProductLoop open { *e };
        auto flushed = x;
        flushed.resize (x.size() + 4000, 0.0);  // the meter's sample peak runs a little late
        const auto y = open.monoBus (flushed);
        double peak = 0.0;
        for (double v : y)
            peak = std::max (peak, std::fabs (v));
        EXPECT_NEAR (e->analyser.samplePeak().maximum().left, peak, 1e-12) << where;
        EXPECT_EQ (e->analyser.samplePeak().maximum().right, 0.0) << where; // one channel: the right reads silence

        // The host's bypass fades the road to its input over 0.2 s; once there, the output is
        // the input delayed by the reported latency.
        auto b = makeEngine (q, 48000);
        ProductLoop bypassed { *b, true };
        const std::size_t fade = b->outputStage.channelBypassRamp.length;
        EXPECT_EQ (fade, 9600u) << where;
        const auto long_ = loudProgramme (fade + 3000, 8, 0.5);
        const auto z = bypassed.monoBus (long_);
        const uint32_t reported = q == lowLatency ? b->latency() : b->fixedLatency;
        EXPECT_EQ (b->outputStage.channelBypassRamp.position, 0u) << where;
        const auto dry = delayed (long_, reported);
        EXPECT_EQ (std::vector<double> (z.begin() + fade, z.end()), std::vector<double> (dry.begin() + fade, dry.end()))
            << where;
    }
}

} // namespace
