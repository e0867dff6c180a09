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

std::vector<double> delayed (const std::vector<double>& x, std::size_t by)
{
    std::vector<double> y (x.size(), 0.0);
    for (std::size_t i = by; i < x.size(); ++i)
        y[i] = x[i - by];
    return y;
}

/** Programme-like test signal: band-limited noise, loud enough that every module works. */
std::vector<double> programme (std::size_t n, uint32_t seed, double level = 3.0)
{
    auto x = bandLimitedNoise (n, 0.2, seed);
    for (auto& v : x)
        v *= level;
    return x;
}

TEST (EnginePerChannel, MonoModeTakesTheLeftChannelToBothOutputs)
{
    for (int32_t q : allQualities)
    {
        auto e = makeEngine (q, 48000);
        e->channels = 0;  // "Mono"
        const auto left = programme (3000, 1);
        const auto right = programme (3000, 2);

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
            const auto x = programme (4000, 3);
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
    const auto x = programme (9000, 5);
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

TEST (EnginePerChannel, SameInputGivesTheSameOutputAndEveryChunkSizeRunsClean)
{
    // Dither off: two fresh engines give bit-identical output for the same input and chunking.
    // Chunks of 1 (eight sub-blocks of one sample at factor 8), 7, 31 and 32 samples all run;
    // some detectors work per chunk, so different chunkings need not agree exactly, but they
    // must stay close.
    const auto x = programme (6000, 6);
    for (int32_t q : allQualities)
    {
        std::vector<double> reference;
        for (int chunk : { 32, 1, 7, 31 })
        {
            auto a = makeEngine (q, 44100);
            auto b = makeEngine (q, 44100);
            ProductLoop la { *a };
            ProductLoop lb { *b };
            const auto ya = la.monoBus (x, chunk);
            const auto yb = lb.monoBus (x, chunk);
            const auto where = label (q, 44100) + ", chunk " + std::to_string (chunk);
            EXPECT_EQ (ya, yb) << where;
            for (double v : ya)
                ASSERT_TRUE (std::isfinite (v)) << where;
            if (reference.empty())
                reference = ya;
            else
                EXPECT_LE (maxDifference (ya, reference, 0, ya.size()), 0.05) << where;
        }
    }
}
} // namespace
