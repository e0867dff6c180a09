#include "EngineHelpers.h"
#include "PeakLimiterTestSupport.h"

#include "dsp/core/EngineConstants.h"
#include "dsp/core/SimdLevel.h"
#include "dsp/modules/ClipperDesign.h"
#include "dsp/modules/ChannelPeakLimiterState.h"
#include "dsp/modules/PeakLimiterBandSolve.h"
#include "dsp/modules/PeakLimiterState.h"
#include "dsp/modules/PeakLimiterSteps.h"

#include "SignalHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
using namespace vantel;
using peak_limiter_test::programme;
using peak_limiter_test::runStereo;

using enginetest::eco;
using enginetest::insane;
using enginetest::lowLatency;
using enginetest::precise;

double dbToLinear (double db) { return std::exp (db * dbToGainFactor); }

struct LimiterSetup
{
    double rate = 48000.0;
    int32_t quality = precise;
    double lookahead = 1.0;
    bool multiband = true;
    bool brickwall = true;
    double releaseMs = 50.0;
    bool linked = true;
    double thresholdDb = -6.0;
};

// A limiter as the engine leaves it after its rate setup, parameter handler and reset. Held on
// the heap: the record is large.
std::unique_ptr<PeakLimiterState> makeLimiter (const LimiterSetup& s)
{
    auto pl = std::make_unique<PeakLimiterState>();
    pl->lookahead = s.lookahead;
    pl->setMultiband (s.multiband);
    pl->brickwall = s.brickwall;
    pl->linked = s.linked;
    pl->setThreshold (s.thresholdDb, 0.0, false);
    pl->setFocus (0.0);
    pl->prepare (s.rate, s.quality);
    pl->setRelease (s.releaseMs);
    pl->reset();
    return pl;
}

std::vector<double> runLimiter (PeakLimiterState& pl, const std::vector<double>& input, std::vector<double>* gains = nullptr)
{
    return runStereo (input, [&pl] (SampleBlock& b, SampleBlock& g) { pl.process (b, g); }, gains);
}

double largestMagnitude (const std::vector<double>& x)
{
    double m = 0.0;
    for (double v : x)
        m = std::max (m, std::fabs (v));
    return m;
}

TEST (PeakLimiter, BrickwallHoldsTheThreshold)
{
    // Programme-like material 12 dB over the threshold never comes out above it, in both
    // structures, at every lookahead, at several chain rates and qualities.
    const LimiterSetup base;
    std::vector<LimiterSetup> cases;
    for (double rate : { 44100.0, 96000.0, 192000.0 })
        for (double lookahead : { 1.0, 2.0, 3.0 })
            for (bool multiband : { false, true })
            {
                LimiterSetup s = base;
                s.rate = rate;
                s.lookahead = lookahead;
                s.multiband = multiband;
                cases.push_back (s);
            }
    for (int32_t quality : { eco, insane, lowLatency })
        for (bool multiband : { false, true })
        {
            LimiterSetup s = base;
            s.quality = quality;
            s.multiband = multiband;
            s.lookahead = 2.0;
            cases.push_back (s);
        }
    for (double releaseMs : { 1.0, 5.0, 800.0 })
        for (bool multiband : { false, true })
        {
            LimiterSetup s = base;
            s.releaseMs = releaseMs;
            s.multiband = multiband;
            s.linked = false;
            cases.push_back (s);
        }

    for (const LimiterSetup& s : cases)
    {
        SCOPED_TRACE (testing::Message() << s.rate << " Hz, quality " << s.quality << ", " << s.lookahead << "x, "
                                         << (s.multiband ? "multiband" : "wideband") << ", release " << s.releaseMs);
        auto pl = makeLimiter (s);
        const double limit = dbToLinear (s.thresholdDb);
        const auto input = programme (s.rate, 0.6, limit * dbToLinear (12.0));
        const auto output = runLimiter (*pl, input);
        EXPECT_LE (largestMagnitude (output), limit * (1.0 + 1e-12));
        // ... and it limits rather than mutes: the loud parts come out near the threshold.
        EXPECT_GT (largestMagnitude (output), limit * 0.9);
    }
}

TEST (PeakLimiter, ImpulseComesOutAtTheReportedLatency)
{
    // A quiet impulse (below the knee, so every gain stays 1) comes out after exactly latency()
    // frames; the wideband structure returns it unchanged.
    for (int32_t quality : { eco, precise, lowLatency })
        for (double rate : { 44100.0, 88200.0, 192000.0 })
            for (double lookahead : { 1.0, 3.0 })
                for (bool multiband : { false, true })
                {
                    LimiterSetup s;
                    s.quality = quality;
                    s.rate = rate;
                    s.lookahead = lookahead;
                    s.multiband = multiband;
                    s.thresholdDb = 0.0;
                    auto pl = makeLimiter (s);
                    std::vector<double> input (2 * 400, 0.0);
                    input[0] = input[1] = 0.5;
                    const auto output = runLimiter (*pl, input);
                    const auto latency = static_cast<std::size_t> (pl->latency());
                    SCOPED_TRACE (testing::Message() << quality << " " << rate << " " << lookahead << " " << multiband);
                    const uint32_t expected = quality == lowLatency ? static_cast<uint32_t> (std::ceil (0.0001344 * rate))
                                                                    : static_cast<uint32_t> (std::ceil (0.00040319999999999993 * rate));
                    EXPECT_EQ (latency, expected);
                    for (std::size_t i = 0; i < latency; ++i)
                        ASSERT_EQ (output[2 * i], 0.0) << i;
                    if (multiband)
                        EXPECT_GT (output[2 * latency], 0.1);
                    else
                        EXPECT_NEAR (output[2 * latency], 0.5, 1e-9);
                }
}

TEST (PeakLimiter, ConstantAboveTheKneeSettlesAtTheLimit)
{
    // Release at its minimum: the knee demand alone, so a constant comes out at the lane's limit
    // (the set threshold / 1.006) in both structures.
    for (bool multiband : { false, true })
    {
        LimiterSetup s;
        s.multiband = multiband;
        s.releaseMs = 1.0;
        s.thresholdDb = 0.0;
        auto pl = makeLimiter (s);
        std::vector<double> input (2 * 48000, 2.0);
        const auto output = runLimiter (*pl, input);
        EXPECT_NEAR (output.back(), 1.0 / 1.006, multiband ? 1e-6 : 1e-12) << multiband;
    }
}

TEST (PeakLimiter, ItsThreeBandsAreTheClippersSplitBitForBit)
{
    // One three-band split at 162 / 6410 Hz serves both: a fix to it lands in both modules. At
    // 11025 Hz the upper crossover lies above half the rate; the high band is then empty.
    for (double rate : { 11025.0, 22050.0, 44100.0, 48000.0, 96000.0, 176400.0, 192000.0, 352800.0 })
    {
        PeakLimiterState pl;
        pl.prepare (rate, precise);
        const auto low = clipper::bandLow (rate);
        const auto mid = clipper::bandMid (rate);
        const auto high = clipper::bandHigh (rate);
        SCOPED_TRACE (rate);
        EXPECT_EQ (pl.lowBand.b0, low.b0);
        EXPECT_EQ (pl.lowBand.b1, low.b1);
        EXPECT_EQ (pl.lowBand.c1, low.a1);
        EXPECT_EQ (pl.midBand.b0, mid.b0);
        EXPECT_EQ (pl.midBand.b1, mid.b1);
        EXPECT_EQ (pl.midBand.b2, mid.b2);
        EXPECT_EQ (pl.midBand.c1, mid.c1);
        EXPECT_EQ (pl.midBand.c2, mid.c2);
        EXPECT_EQ (pl.highBand.b0, high.b0);
        EXPECT_EQ (pl.highBand.b1, high.b1);
        EXPECT_EQ (pl.highBand.c1, high.a1);
    }
}

TEST (PeakLimiter, CombineGainsSoftMinimum)
{
    const double m3 = dbToLinear (-3.0);
    struct Case
    {
        bool eco;
        double r, g, expected;
    };
    const Case cases[] = {
        { true, 0.5, 0.8, 0.5 },                    // Eco: the minimum
        { true, 0.9, 0.6, 0.6 },
        { false, 0.8, 0.8, 0.8 * (0.8 + 3.0) / 4.0 },  // equal gains: g (m + 3) / 4
        { false, 1.0, 1.0, 1.0 },                   // no reduction: a hard minimum
        { false, 0.3, 0.9, 0.3 },                   // r far below: r
        { false, 0.9, 0.3, 0.3 },                   // g far below: g
        { false, 0.5, 0.5, 0.5 * (m3 + 3.0) / 4.0 },  // the blend is at most 3 dB wide
    };
    for (const auto& c : cases)
    {
        SampleBlock r {}, g {};
        r.count = g.count = 1;
        r.data[0] = r.data[1] = c.r;
        g.data[0] = g.data[1] = c.g;
        PeakLimiterState::combineGains (c.eco, r, g);
        EXPECT_NEAR (g.data[0], c.expected, 1e-15) << c.eco << " " << c.r << " " << c.g;
        EXPECT_LE (g.data[1], c.g);
    }
}

TEST (PeakLimiter, BandSolveMeetsTheDemand)
{
    using peak_limiter_steps::solveBands;
    struct Case
    {
        double a[3], e[3], g;
    };
    const Case cases[] = {
        { { 0.5, 0.3, 0.2 }, { 0.5, 0.3, 0.2 }, 0.6 },
        { { 0.9, 0.05, 0.4 }, { 0.1, 0.8, 0.1 }, 0.3 },
        { { 0.2, 0.2, 0.2 }, { 1.0, 0.0, 0.0 }, 0.8 },
    };
    for (const auto& c : cases)
    {
        double gains[3];
        solveBands (c.a, c.e, c.g, gains);
        const double sum = c.a[0] + c.a[1] + c.a[2];
        EXPECT_NEAR (gains[0] * c.a[0] + gains[1] * c.a[1] + gains[2] * c.a[2], c.g * sum, 1e-9);
        // A band with a larger envelope share takes more of the reduction.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                if (c.e[i] > c.e[j] + 1e-3)
                {
                    EXPECT_LT (gains[i], gains[j]);
                }
    }

    // Unity band gains where there is nothing to solve.
    for (const Case& c : { Case { { 0.5, 0.3, 0.2 }, { 0.5, 0.3, 0.2 }, 1.0 }, Case { { 0.5, 0.3, 0.2 }, { 0.0, -1.0, 0.0 }, 0.5 } })
    {
        double gains[3];
        solveBands (c.a, c.e, c.g, gains);
        EXPECT_EQ (gains[0], 1.0);
        EXPECT_EQ (gains[1], 1.0);
        EXPECT_EQ (gains[2], 1.0);
    }
}

using testsignals::bitsOf;

struct BandSolveCase
{
    double a[3], e[3], g;
};
const double notANumber = std::nan ("");
const BandSolveCase bandSolveCases[] = {
    { { 0.5, 0.3, 0.2 }, { 0.5, 0.3, 0.2 }, 0.6 },     // a few Newton steps
    { { 0.9, 0.05, 0.4 }, { 0.1, 0.8, 0.1 }, 0.3 },    // more steps
    { { 0.2, 0.2, 0.2 }, { 1.0, 0.0, 0.0 }, 0.999 },   // a light demand
    { { 0.5, 0.3, 0.2 }, { 0.5, 0.3, 0.2 }, 1.0 },     // unity: no solve
    { { 0.5, 0.3, 0.2 }, { 0.0, -1.0, -0.0 }, 0.5 },   // no envelope: no solve
    { { 0.0, 0.0, 0.0 }, { 0.2, 0.2, 0.2 }, 0.5 },     // nothing to take from
    { { 0.5, 0.3, 0.2 }, { 0.5, 0.3, 0.2 }, 1.5 },     // a demand above unity: k below 0
    { { notANumber, 0.3, 0.2 }, { 0.5, 0.3, 0.2 }, 0.5 },
};

/** Runs the block band solve on `frames` frames of L lanes, value v taken from case caseOf (v),
    and expects each value's gains to be bit for bit those of the one-value solve. */
template <int L, typename Block, typename CaseOf>
void expectEachValueSolvedAlone (int32_t frames, CaseOf caseOf)
{
    Block magnitude[3] {}, envelope[3] {}, demand {}, gains[3] {};
    demand.count = frames;
    for (int32_t v = 0; v < L * frames; ++v)
    {
        const BandSolveCase& c = bandSolveCases[caseOf (v)];
        demand.data[v] = c.g;
        for (int b = 0; b < 3; ++b)
        {
            magnitude[b].data[v] = c.a[b];
            envelope[b].data[v] = c.e[b];
        }
    }
    peak_limiter_steps::solveBlock (magnitude, envelope, demand, gains);
    for (int32_t v = 0; v < L * frames; ++v)
    {
        const BandSolveCase& c = bandSolveCases[caseOf (v)];
        double alone[3];
        peak_limiter_steps::solveBands (c.a, c.e, c.g, alone);
        for (int b = 0; b < 3; ++b)
            EXPECT_EQ (bitsOf (gains[b].data[v]), bitsOf (alone[b])) << "value " << v << ", band " << b;
    }
}

// The block steps run the band solve on two values at once (four with AVX2) and the soft
// minimum on two; each value gets bit for bit its own one-value result, whatever its partners
// do (stop early, need no solve, are NaN).
TEST (PeakLimiter, BandSolveAndGainMergeOnBlocksGiveEachValueItsOwnResult)
{
    using peak_limiter_steps::combineGain;
    std::vector<simd::Level> levels { simd::Level::sse2 };
    if (simd::detected() == simd::Level::avx2)
        levels.push_back (simd::Level::avx2);
    for (simd::Level level : levels)
    {
        simd::limitTo (level);
        // Every ordered pair of cases as the two lanes of a frame, over two blocks; a one-lane
        // block with an odd count.
        for (int half = 0; half < 2; ++half)
            expectEachValueSolvedAlone<2, SampleBlock> (32, [half] (int32_t v) {
                return v % 2 == 0 ? 4 * half + v / 16 : (v / 2) % 8;
            });
        expectEachValueSolvedAlone<1, MonoSampleBlock> (31, [] (int32_t v) { return (3 * v + 1) % 8; });
        // One to seven values to solve (groups filled and not), every one of them, or one lane
        // of each frame beside a unity demand.
        for (int32_t frames = 1; frames <= 7; ++frames)
        {
            expectEachValueSolvedAlone<1, MonoSampleBlock> (frames, [] (int32_t v) { return v % 3; });
            expectEachValueSolvedAlone<2, SampleBlock> (frames, [] (int32_t v) { return v % 2 == 0 ? 3 : (v / 2) % 3; });
        }
    }
    simd::limitTo (simd::Level::avx2);

    // Soft and hard minimum over blocks (pairs of values, and the odd value of a one-lane
    // block): r and g on both sides of each branch, and against unity.
    const double values[] = { 1.0, 0.9, 0.5, 0.3, 0.0, -0.0, 1.0000000000000002, 2.5, notANumber };
    for (bool eco : { false, true })
        for (double r0 : values)
            for (double g0 : values)
                for (double r1 : { 0.8, 1.0, 1.2 })
                    for (double g1 : { 0.8, 1.0 })
                    {
                        SampleBlock r {}, g {};
                        r.count = g.count = 1;
                        r.data[0] = r0;
                        r.data[1] = r1;
                        g.data[0] = g0;
                        g.data[1] = g1;
                        PeakLimiterState::combineGains (eco, r, g);
                        MonoSampleBlock rm {}, gm {};
                        rm.count = gm.count = 3;
                        rm.data[0] = r1;
                        rm.data[1] = rm.data[2] = r0;
                        gm.data[0] = g1;
                        gm.data[1] = gm.data[2] = g0;
                        ChannelPeakLimiterState::combineGains (eco, rm, gm);
                        const double alone[2] = { combineGain (eco, r0, g0), combineGain (eco, r1, g1) };
                        EXPECT_EQ (bitsOf (g.data[0]), bitsOf (alone[0])) << eco << " " << r0 << " " << g0;
                        EXPECT_EQ (bitsOf (g.data[1]), bitsOf (alone[1])) << eco << " " << r1 << " " << g1;
                        EXPECT_EQ (bitsOf (gm.data[0]), bitsOf (alone[1])) << eco << " " << r1 << " " << g1;
                        EXPECT_EQ (bitsOf (gm.data[1]), bitsOf (alone[0])) << eco << " " << r0 << " " << g0;
                        EXPECT_EQ (bitsOf (gm.data[2]), bitsOf (alone[0])) << eco << " " << r0 << " " << g0;
                    }
}

// A lane that is loud in short bursts, and a quiet steady lane.
std::vector<double> loudLeftQuietRight (double rate, double seconds)
{
    std::vector<double> x (2 * static_cast<std::size_t> (rate * seconds));
    for (std::size_t i = 0; i < x.size() / 2; ++i)
    {
        const double t = static_cast<double> (i) / rate;
        x[2 * i] = (std::fmod (t, 0.2) < 0.05 ? 3.0 : 0.1) * std::sin (6.283185307179586 * 1000.0 * t);
        x[2 * i + 1] = 0.1 * std::sin (6.283185307179586 * 700.0 * t);
    }
    return x;
}

// The limiter's wide steps (band solve, envelope smoothers, release paths) against their SSE2
// forms: the same output and gains bit for bit, on every instruction set the processor runs.
TEST (PeakLimiter, EveryInstructionSetGivesTheSameBits)
{
    struct Case
    {
        int32_t quality;
        bool multiband, linked;
        double focusDb;
    };
    const Case cases[] = {
        { precise, true, true, 0.0 },  { precise, true, false, 0.0 }, { insane, true, true, 3.0 },
        { eco, true, false, -2.0 },    { precise, false, true, 0.0 }, { lowLatency, true, true, 0.0 },
    };
    const auto input = programme (48000.0, 0.3, 4.0, 5);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "quality " << c.quality << (c.multiband ? " multiband" : " wideband")
                                         << (c.linked ? " linked" : " apart") << " focus " << c.focusDb);
        LimiterSetup s;
        s.quality = c.quality;
        s.multiband = c.multiband;
        s.linked = c.linked;
        std::vector<double> out[2], gains[2];
        for (const simd::Level level : { simd::Level::sse2, simd::detected() })
        {
            simd::limitTo (level);
            auto pl = makeLimiter (s);
            pl->setFocus (c.focusDb);
            const int k = level == simd::Level::sse2 ? 0 : 1;
            out[k] = runLimiter (*pl, input, &gains[k]);
        }
        simd::limitTo (simd::detected());
        ASSERT_EQ (out[0].size(), out[1].size());
        ASSERT_EQ (gains[0].size(), gains[1].size());
        EXPECT_EQ (std::memcmp (out[0].data(), out[1].data(), out[0].size() * sizeof (double)), 0);
        EXPECT_EQ (std::memcmp (gains[0].data(), gains[1].data(), gains[0].size() * sizeof (double)), 0);
        // The programme is limited, so that every step has work.
        EXPECT_LT (*std::min_element (gains[0].begin(), gains[0].end()), 0.5);
    }
}

TEST (PeakLimiter, LinkedLanesShareTheReleaseAndIdenticalLanesDoNotCare)
{
    for (bool multiband : { false, true })
    {
        LimiterSetup s;
        s.multiband = multiband;
        s.thresholdDb = 0.0;
        const auto input = loudLeftQuietRight (s.rate, 0.4);
        std::vector<double> linkedGains, unlinkedGains;
        s.linked = true;
        runLimiter (*makeLimiter (s), input, &linkedGains);
        s.linked = false;
        runLimiter (*makeLimiter (s), input, &unlinkedGains);
        double linkedRight = 1.0, unlinkedRight = 1.0;
        for (std::size_t i = 0; i < linkedGains.size() / 2; ++i)
        {
            linkedRight = std::min (linkedRight, linkedGains[2 * i + 1]);
            unlinkedRight = std::min (unlinkedRight, unlinkedGains[2 * i + 1]);
        }
        EXPECT_LT (linkedRight, 0.5) << multiband;     // the loud lane's release reduces the quiet one
        EXPECT_GT (unlinkedRight, 0.999) << multiband; // on its own the quiet lane is untouched

        // Identical lanes: linking changes nothing.
        auto same = programme (s.rate, 0.3, 3.0);
        for (std::size_t i = 0; i < same.size(); i += 2)
            same[i + 1] = same[i];
        s.linked = true;
        const auto a = runLimiter (*makeLimiter (s), same);
        s.linked = false;
        const auto b = runLimiter (*makeLimiter (s), same);
        EXPECT_EQ (a, b) << multiband;
    }
}

TEST (PeakLimiter, MidSideWidthThresholdSetsTheSideLimit)
{
    PeakLimiterState pl;
    pl.setThreshold (-6.0, -6.0, true);
    EXPECT_NEAR (pl.threshold.left, dbToLinear (-6.0) / 1.006, 1e-15);
    EXPECT_NEAR (pl.threshold.right, dbToLinear (-12.0) / 1.006, 1e-15);
    pl.setThreshold (-6.0, -6.0, false);
    EXPECT_EQ (pl.threshold.right, pl.threshold.left);

    // Each lane is held at its own limit.
    LimiterSetup s;
    s.linked = false;
    s.multiband = false;
    auto limiter = makeLimiter (s);
    limiter->setThreshold (-6.0, -6.0, true);
    const auto output = runLimiter (*limiter, programme (s.rate, 0.3, 2.0));
    double left = 0.0, right = 0.0;
    for (std::size_t i = 0; i < output.size(); i += 2)
    {
        left = std::max (left, std::fabs (output[i]));
        right = std::max (right, std::fabs (output[i + 1]));
    }
    EXPECT_LE (left, dbToLinear (-6.0));
    EXPECT_LE (right, dbToLinear (-12.0));
    EXPECT_GT (left, dbToLinear (-12.0));
}

// Frames until the gain of lane 0 is back above -1 dB after the last loud frame.
std::size_t recoveryFrames (double releaseMs, bool multiband)
{
    LimiterSetup s;
    s.releaseMs = releaseMs;
    s.multiband = multiband;
    s.thresholdDb = 0.0;
    auto pl = makeLimiter (s);
    const std::size_t loud = 4800, total = 48000;
    std::vector<double> input (2 * total);
    for (std::size_t i = 0; i < total; ++i)
        input[2 * i] = input[2 * i + 1] = (i < loud ? 4.0 : 0.05) * std::sin (0.13 * static_cast<double> (i));
    std::vector<double> gains;
    runLimiter (*pl, input, &gains);
    for (std::size_t i = loud + static_cast<std::size_t> (pl->latency()); i < total; ++i)
        if (gains[2 * i] > dbToLinear (-1.0))
            return i - loud;
    return total;
}

TEST (PeakLimiter, ReleaseTimeSetsTheRecovery)
{
    for (bool multiband : { false, true })
    {
        const std::size_t off = recoveryFrames (1.0, multiband), fast = recoveryFrames (20.0, multiband),
                          slow = recoveryFrames (200.0, multiband);
        EXPECT_LT (off, 240u) << multiband;  // without release paths: the window alone, a few ms
        EXPECT_LT (off, fast) << multiband;
        EXPECT_LT (2 * fast, slow) << multiband;
        EXPECT_LT (slow, 48000u - 4800u) << multiband;
    }
}

TEST (PeakLimiter, WithoutBrickwallTheLookaheadActsOnlyAtTheFastestRecovery)
{
    // The editor shows the lookahead as active exactly where it changes the sound: with brickwall
    // on, or with brickwall off at the fastest recovery, where the window alone shapes the gains.
    struct Case
    {
        bool brickwall;
        double releaseMs;
        bool lookaheadActs;
    };
    const Case cases[] = { { true, 50.0, true }, { true, 1.0, true }, { false, 1.0, true }, { false, 50.0, false } };
    const auto input = programme (48000.0, 0.25, 2.0);

    for (bool multiband : { false, true })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << (multiband ? "multiband" : "wideband") << ", brickwall " << c.brickwall
                                             << ", " << c.releaseMs << " ms");
            LimiterSetup s;
            s.multiband = multiband;
            s.brickwall = c.brickwall;
            s.releaseMs = c.releaseMs;
            s.lookahead = 1.0;
            const auto shortWindow = runLimiter (*makeLimiter (s), input);
            s.lookahead = 3.0;
            const auto longWindow = runLimiter (*makeLimiter (s), input);
            EXPECT_EQ (shortWindow != longWindow, c.lookaheadActs);
        }
}

TEST (PeakLimiter, StructureCrossfadeIsContinuousAndTakesItsLength)
{
    // A quiet sine (no gain reduction): each structure passes it, the multiband one as the sum of
    // its bands; the switch between them blends over 0.3 s without a step.
    LimiterSetup s;
    s.thresholdDb = 0.0;
    s.multiband = false;
    auto pl = makeLimiter (s);
    const std::size_t total = 48000;
    std::vector<double> input (2 * total);
    for (std::size_t i = 0; i < total; ++i)
        input[2 * i] = input[2 * i + 1] = 0.3 * std::sin (0.05 * static_cast<double> (i));

    std::vector<double> out;
    std::vector<int32_t> positions;
    const std::size_t switchAt = 9600;
    std::size_t frame = 0;
    runStereo (input, [&] (SampleBlock& b, SampleBlock& g) {
        if (frame <= switchAt && frame + static_cast<std::size_t> (b.count) > switchAt)
            pl->setMultiband (true);
        pl->process (b, g);
        for (int32_t i = 0; i < b.count; ++i)
            out.push_back (b.data[2 * i]);
        frame += static_cast<std::size_t> (b.count);
        positions.push_back (pl->bandSwitchPosition);
    });
    EXPECT_EQ (pl->bandSwitchLength, 14400);
    EXPECT_EQ (positions.back(), pl->bandSwitchLength);
    double steadyStep = 0.0, worstStep = 0.0;
    for (std::size_t i = 1000; i < out.size(); ++i)
    {
        const double step = std::fabs (out[i] - out[i - 1]);
        (i < switchAt ? steadyStep : worstStep) = std::max (i < switchAt ? steadyStep : worstStep, step);
    }
    EXPECT_LT (worstStep, steadyStep * 1.05);

    // In Eco the structure changes at once.
    s.quality = eco;
    auto ecoLimiter = makeLimiter (s);
    ecoLimiter->setMultiband (true);
    SampleBlock b {}, g {};
    b.count = g.count = 4;
    ecoLimiter->process (b, g);
    EXPECT_EQ (ecoLimiter->bandSwitchPosition, 0);  // not used in Eco
}

TEST (PeakLimiter, LevelRisesAtOnceAndFallsSlowly)
{
    LimiterSetup s;
    s.multiband = false;
    auto pl = makeLimiter (s);
    EXPECT_EQ (pl->levelDb, -200.0);
    SampleBlock b {}, g {};
    b.count = g.count = 32;
    for (int k = 0; k < 200; ++k)  // let the 0.5 ms level filter settle on a constant 0.5
    {
        std::fill (b.data, b.data + 64, 0.5);
        pl->processWideband (b, g);
    }
    EXPECT_NEAR (pl->levelDb, 20.0 * std::log10 (0.5), 1e-6);
    std::fill (b.data, b.data + 64, 0.0);
    pl->processWideband (b, g);
    EXPECT_LT (pl->levelDb, 20.0 * std::log10 (0.5));
    EXPECT_GT (pl->levelDb, 20.0 * std::log10 (0.5) - 1.0);  // 0.3 s, one step per block
}

std::vector<const void*> storageOf (const PeakLimiterState& pl)
{
    std::vector<const void*> all;
    for (const auto& w : pl.windows)
        for (const void* p : { (const void*) w.holdRing.ring.data, (const void*) w.holdRing.blockMinima,
                               (const void*) w.signalDelay.data, (const void*) w.gainDelay.data,
                               (const void*) w.smoother[0].entries, (const void*) w.smoother[1].entries,
                               (const void*) w.padSignal.data, (const void*) w.padGain.data })
            all.push_back (p);
    return all;
}

TEST (PeakLimiter, LookaheadChangeDuringPlaybackTakesNoMemory)
{
    for (int32_t quality : { precise, lowLatency })
        for (double first : { 1.0, 2.0, 3.0 })
        {
            LimiterSetup s;
            s.quality = quality;
            s.lookahead = first;
            s.rate = 192000.0;
            auto pl = makeLimiter (s);
            const auto before = storageOf (*pl);
            const int32_t latency = pl->latency();
            const auto input = programme (s.rate, 0.05, 2.0);
            for (double next : { 3.0, 1.0, 2.0 })
            {
                runLimiter (*pl, input);
                pl->applyLookahead (next);
                EXPECT_EQ (storageOf (*pl), before) << quality << " " << first << " -> " << next;
                EXPECT_EQ (pl->latency(), latency);
                EXPECT_EQ (pl->windows[3].length, LookaheadLengths::forSetting (quality == lowLatency, s.rate, next).window);
            }
        }
}
} // namespace
