/*
 * Tests the output stage of a dynamics engine: dither, level matching between processed output and
 * a reference, auto pad measurement and fade, and the engine's output road with all modules off.
 * The stage tests build interleaved stereo blocks of 32 frames, either constant or sine. They use
 * PreparedStage, which is prepared at the standard rate and reset, and read or set its members
 * directly. The engine tests build a DynamicsEngine through makeEngine and feed it chunk by chunk
 * through runEngine. runEngine copies the bypass and module-off states into their ramps before
 * each processStereo call. Most engine checks compare the output with the input delayed by the
 * engine's reported latency.
 */
#include "dsp/output/OutputStage.h"

#include "dsp/engine/DynamicsEngine.h"
#include "dsp/modules/LevelMath.h"

#include "SimdLevels.h"

#include "SignalHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
using vantel::MonoSampleBlock;
using vantel::OutputStage;
using vantel::SampleBlock;

using testsignals::standardRate;
// 2^-15, one step of a 16-bit sample when full scale is 1.0; the dither tests measure differences
// in these steps.
constexpr double sixteenBitStep = 1.0 / 32768.0;

// Interleaved layout: frame i's left sample sits at data[2 * i] and its right at data[2 * i + 1].
// The block is zero-initialised, so frames past count stay 0.
SampleBlock constantBlock (double left, double right, int32_t frames = 32)
{
    SampleBlock b {};
    b.count = frames;
    for (int32_t i = 0; i < frames; ++i)
    {
        b.data[2 * i] = left;
        b.data[2 * i + 1] = right;
    }
    return b;
}

// phaseIndex advances by one per frame, so consecutive calls continue the same sine without a
// jump. A caller can copy the counter to render a second block on the very same samples. Both
// channels get the same value.
SampleBlock sineBlock (double amplitude, double frequency, int64_t& phaseIndex, int32_t frames = 32)
{
    SampleBlock b {};
    b.count = frames;
    for (int32_t i = 0; i < frames; ++i, ++phaseIndex)
    {
        const double x = amplitude * std::sin (2.0 * 3.141592653589793 * frequency * static_cast<double> (phaseIndex) / standardRate);
        b.data[2 * i] = x;
        b.data[2 * i + 1] = x;
    }
    return b;
}

// Does prepare and reset in the constructor, so each test starts from a prepared stage without
// repeating the calls.
struct PreparedStage : OutputStage
{
    PreparedStage()
    {
        prepare (standardRate);
        reset (false);
    }
};

// ---------------------------------------------------------------------------------------------
// Dither

TEST (OutputStageDither, OffPassesBitExact)
{
    PreparedStage stage;
    int64_t phase = 0;
    const SampleBlock in = sineBlock (0.3, 997.0, phase);
    SampleBlock out = in;
    // ditherEnabled is left as prepare and reset leave it, so this checks that dither starts off
    // and that the block passes with exact equality.
    stage.applyDither (out);
    for (int32_t i = 0; i < 2 * in.count; ++i)
        EXPECT_EQ (out.data[i], in.data[i]);
}

TEST (OutputStageDither, TriangularNoiseOfSixteenBitSize)
{
    PreparedStage stage;
    stage.ditherEnabled = true;
    int64_t phase = 0;
    double sum = 0.0, sumSquares = 0.0, largest = 0.0;
    int64_t n = 0;
    for (int chunk = 0; chunk < 2000; ++chunk)
    {
        const SampleBlock in = sineBlock (0.5, 441.0, phase);
        SampleBlock out = in;
        stage.applyDither (out);
        for (int32_t i = 0; i < 2 * in.count; ++i, ++n)
        {
            // The difference from the clean sine, expressed in 16-bit steps.
            const double units = (out.data[i] - in.data[i]) / sixteenBitStep;
            largest = std::max (largest, std::fabs (units));
            sum += units;
            // Squares are taken about the expected mean of 0.5 rather than the running mean, so
            // the root below is the standard deviation directly.
            sumSquares += (units - 0.5) * (units - 0.5);
        }
    }
    // Two uniform values in [-1, 1] plus half a step: within [-1.5, 2.5] steps, mean 0.5,
    // standard deviation sqrt(2/3) about the mean.
    EXPECT_LE (largest, 2.5 + 1e-6);
    // 2000 chunks of 64 samples give 128000 draws, enough that the tail of the triangle beyond 2
    // steps must be reached.
    EXPECT_GT (largest, 2.0);
    EXPECT_NEAR (sum / static_cast<double> (n), 0.5, 0.02);
    EXPECT_NEAR (std::sqrt (sumSquares / static_cast<double> (n)), std::sqrt (2.0 / 3.0), 0.02);
}

TEST (OutputStageDither, DigitalSilenceStaysSilent)
{
    PreparedStage stage;
    stage.ditherEnabled = true;
    SampleBlock out = constantBlock (0.0, 0.0);
    stage.applyDither (out);
    for (int32_t i = 0; i < 2 * out.count; ++i)
        EXPECT_EQ (out.data[i], 0.0);

    // One non-zero sample is enough for the whole chunk to be dithered.
    out.data[17] = 1e-9;
    stage.applyDither (out);
    // data[0] was zero and is not the sample that was set, so it only changes if the presence of
    // one non-zero sample dithers the whole chunk.
    EXPECT_NE (out.data[0], 0.0);
}

TEST (OutputStageDither, TwoStagesUseDifferentSequences)
{
    PreparedStage a, b;
    a.ditherEnabled = b.ditherEnabled = true;
    // The generator states already differ right after construction, before any sample is drawn.
    EXPECT_NE (a.ditherNoise[0].state, b.ditherNoise[0].state);
    SampleBlock outA = constantBlock (0.25, -0.25);
    SampleBlock outB = outA;
    a.applyDither (outA);
    b.applyDither (outB);
    int differing = 0;
    for (int32_t i = 0; i < 2 * outA.count; ++i)
        differing += outA.data[i] != outB.data[i] ? 1 : 0;
    // More than half of the 64 values must differ, not just a few coincidences.
    EXPECT_GT (differing, 32);
}

TEST (OutputStageDither, SamplesBeyondFixedPointRangePassUnchanged)
{
    PreparedStage stage;
    stage.ditherEnabled = true;
    const double inf = std::numeric_limits<double>::infinity();
    // 65536 = 2^16, and 65536 × 2^47 = 2^63: with the 2^47 scaling shown in the mono test, this is
    // the first magnitude that no longer fits a signed 64-bit sum.
    const double tooLarge[] = { 65536.0, -65536.0, 1.0e6, -3.0e300, inf, -inf };
    SampleBlock out = constantBlock (0.5, 0.5, 8);
    for (int i = 0; i < 6; ++i)
        out.data[2 * i] = tooLarge[i];
    // Index 12 is the left sample of frame 6, right after the six out-of-range left samples.
    out.data[12] = std::numeric_limits<double>::quiet_NaN();
    stage.applyDither (out);

    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (out.data[2 * i], tooLarge[i]) << tooLarge[i];
    EXPECT_TRUE (std::isnan (out.data[12]));
    // The rest of the chunk is still dithered, and a value just inside the range too.
    EXPECT_NE (out.data[1], 0.5);
    EXPECT_LE (std::fabs (out.data[1] - 0.5), 2.5 * sixteenBitStep + 1e-12);

    // 65535.5 is 0.5 below the limit, far more than 2.5 steps, so it must be dithered and not
    // passed through.
    SampleBlock edge = constantBlock (65535.5, -65535.5, 1);
    stage.applyDither (edge);
    EXPECT_NEAR (edge.data[0], 65535.5, 2.5 * sixteenBitStep);
    EXPECT_NE (edge.data[0], 65535.5);
}

TEST (OutputStageDither, SamplesJustBelowTheRangeNeverWrapAround)
{
    // The noise adds up to 2.5 steps of 2^-15 in the fixed-point sum: a sample closer than that
    // to 65536 would overflow the 64-bit sum and come out with the wrong sign.
    PreparedStage stage;
    stage.ditherEnabled = true;
    // Half a step and two steps below ±65536, both closer than the 2.5-step noise reach, so the
    // noise alone could push the fixed-point sum past 2^63.
    const double nearLimit[] = { 65536.0 - sixteenBitStep / 2.0, -(65536.0 - sixteenBitStep / 2.0),
                                 65536.0 - 2.0 * sixteenBitStep, -(65536.0 - 2.0 * sixteenBitStep) };
    for (const double x : nearLimit)
    {
        // Eight chunks of 64 samples per value give many noise draws. A wrap would show as a jump
        // of about 131072, far outside the bound.
        for (int chunk = 0; chunk < 8; ++chunk)
        {
            SampleBlock out = constantBlock (x, x);
            stage.applyDither (out);
            for (int32_t i = 0; i < 2 * out.count; ++i)
                ASSERT_LE (std::fabs (out.data[i] - x), 2.5 * sixteenBitStep) << x;
        }
    }
}

TEST (OutputStageDither, MonoBlocksAdvanceBothGeneratorsPerSample)
{
    PreparedStage stage;
    stage.ditherEnabled = true;
    // Copies of both generators, taken before processing, so the test can replay the draws the
    // stage will make.
    vantel::DitherNoise g0 = stage.ditherNoise[0], g1 = stage.ditherNoise[1];
    MonoSampleBlock m {};
    m.count = 4;
    for (int i = 0; i < 4; ++i)
        m.data[i] = 0.125;
    stage.applyDither (m);
    for (int i = 0; i < 4; ++i)
    {
        // For each mono sample, one value is drawn from each generator and the two are summed.
        const double u = g0.next() + g1.next();
        // Recomputes the fixed-point path. The sample is scaled by 2^47 and truncated to int64.
        // The noise plus half a step is scaled by 2^32, which is one 2^-15 step in units of 2^-47.
        // The sum is scaled back by 2^-47. For 0.125 the sample part is exactly 2^44.
        const double expected = static_cast<double> (static_cast<int64_t> (0.125 * 140737488355328.0)
                                                     + static_cast<int64_t> ((u + 0.5) * 4294967296.0))
                              * 7.105427357601002e-15;
        EXPECT_EQ (m.data[i], expected);
    }
}

// ---------------------------------------------------------------------------------------------
// Level matching

double settleLevelMatch (OutputStage& stage, double outputGain, int chunks)
{
    int64_t phase = 0;
    for (int c = 0; c < chunks; ++c)
    {
        // p takes the phase before the reference advances it, so the output block is the same sine
        // on the same samples, only scaled by outputGain.
        int64_t p = phase;
        const SampleBlock reference = sineBlock (0.2, 1000.0, phase);
        const SampleBlock output = sineBlock (0.2 * outputGain, 1000.0, p);
        stage.matchLevels (output, reference);
    }
    // After the given number of 32-frame chunks, returns the gain the stage has settled on.
    return stage.levelMatchGain;
}

TEST (OutputStageLevelMatch, RatioFollowsProcessedOverReference)
{
    // Five seconds counted in 32-frame chunks; at 48 kHz this would be 48000 × 5 / 32 = 7500
    // chunks.
    const int fiveSeconds = static_cast<int> (5.0 * standardRate / 32);
    const struct { double outputGain; double expected; } cases[] = { { 1.0, 1.0 }, { 2.0, 2.0 }, { 0.5, 0.5 } };
    for (const auto& c : cases)
    {
        PreparedStage stage;
        // Tolerance is 1 % of the expected ratio.
        EXPECT_NEAR (settleLevelMatch (stage, c.outputGain, fiveSeconds), c.expected, 0.01 * c.expected);
    }
}

TEST (OutputStageLevelMatch, HoldsRatioWhileEitherSideIsSilent)
{
    PreparedStage stage;
    const double settled = settleLevelMatch (stage, 2.0, static_cast<int> (5.0 * standardRate / 32));
    // 3000 chunks of digital silence on both sides; the settled ratio of about 2 must move by less
    // than 1e-3.
    for (int c = 0; c < 3000; ++c)
        stage.matchLevels (constantBlock (0.0, 0.0), constantBlock (0.0, 0.0));
    EXPECT_NEAR (stage.levelMatchGain, settled, 1e-3);
}

TEST (OutputStageLevelMatch, NonFiniteSamplesDoNotStickInTheFollowers)
{
    PreparedStage stage;
    stage.autoPadEnabled = true;
    settleLevelMatch (stage, 2.0, static_cast<int> (2.0 * standardRate / 32));

    SampleBlock bad = constantBlock (0.2, 0.2);
    // data[5] is the right sample of frame 2 and data[8] the left sample of frame 4.
    bad.data[5] = std::numeric_limits<double>::quiet_NaN();
    bad.data[8] = std::numeric_limits<double>::infinity();
    stage.matchLevels (bad, bad);
    // Non-finite values on the reference side only, while the output side is ordinary.
    stage.matchLevels (constantBlock (0.3, 0.3), bad);
    EXPECT_TRUE (std::isfinite (stage.levelMatchGain));

    // The ratio recovers on good material, and the bypass signal scaled by it stays finite.
    EXPECT_NEAR (settleLevelMatch (stage, 0.5, static_cast<int> (6.0 * standardRate / 32)), 0.5, 0.01);
    // Looks inside the output follower's low-pass state to check that no non-finite value was kept
    // there.
    EXPECT_TRUE (std::isfinite (stage.outputFollower.rmsLowPass.y1.left));
}

TEST (OutputStageLevelMatch, ResetClearsFollowersAndKeepsTheRatio)
{
    PreparedStage stage;
    const double settled = settleLevelMatch (stage, 2.0, static_cast<int> (3.0 * standardRate / 32));
    // The followers' filter states must be exactly zero afterwards, while levelMatchGain keeps its
    // value bit for bit.
    stage.reset (false);
    EXPECT_EQ (stage.referenceFollower.rmsLowPass.y1.left, 0.0);
    EXPECT_EQ (stage.outputFollower.shelf.x1.right, 0.0);
    EXPECT_EQ (stage.levelMatchGain, settled);
}

// The followers of the processed output and of the reference run side by side (on a processor
// with AVX2 both stereo followers in one register). Alone or side by side, on each instruction
// set, every channel of either form reads bit for bit what its three sections give one sample at
// a time: a sample that is not finite taken as 0, shelf, high-pass, the square through the
// low-pass, the square root of that (of 0 below 0).
TEST (OutputStageLevelMatch, FollowersSideBySideReadWhatEachReadsAlone)
{
    using vantel::simd::Level;
    using vantel::WeightedRmsFollower;
    using vantel::WeightedRmsFollowerMono;
    // The followers write their readings back into the block in place, so these hold the values
    // the blocks contain after processing, interleaved per channel.
    struct Readings
    {
        std::vector<double> output, reference, mono;
    };
    // Two tones per channel, a stretch of digital silence, and a NaN and an infinity now and then.
    const auto block = [] (int index, double gain) {
        // Every fifth block has 13 frames, so partial blocks are covered as well as full ones.
        SampleBlock b = constantBlock (0.0, 0.0, index % 5 == 0 ? 13 : 32);
        for (int32_t i = 0; i < b.count; ++i)
        {
            const double t = static_cast<double> (32 * index + i) / standardRate;
            b.data[2 * i] = gain * (0.5 * std::sin (2.0 * 3.141592653589793 * 440.0 * t) + 0.3 * std::sin (2.0 * 3.141592653589793 * 9000.0 * t));
            b.data[2 * i + 1] = gain * 0.7 * std::sin (2.0 * 3.141592653589793 * 60.0 * t);
        }
        // Blocks 30 to 39 of every 40 are replaced by silence of the same length.
        if (index % 40 >= 30)
            b = constantBlock (0.0, 0.0, b.count);
        // Once every 97 blocks: data[3] is the right sample of frame 1 and data[8] the left sample
        // of frame 4, both within even a 13-frame block.
        if (index % 97 == 11)
        {
            b.data[3] = std::numeric_limits<double>::quiet_NaN();
            b.data[8] = -std::numeric_limits<double>::infinity();
        }
        return b;
    };
    // Fresh followers on each call, so both modes start from the same prepared state.
    const auto render = [&] (bool sideBySide) {
        WeightedRmsFollower output, reference;
        WeightedRmsFollowerMono monoOutput, monoReference;
        for (auto* f : { &output, &reference })
            f->prepare (standardRate);
        for (auto* f : { &monoOutput, &monoReference })
            f->prepare (standardRate);
        Readings r;
        for (int index = 0; index < 600; ++index)
        {
            SampleBlock out = block (index, 0.8), ref = block (index, 0.5);
            MonoSampleBlock monoOut {}, monoRef {};
            monoOut.count = monoRef.count = out.count;
            for (int32_t i = 0; i < out.count; ++i)
            {
                monoOut.data[i] = out.data[2 * i];
                monoRef.data[i] = ref.data[2 * i + 1];
            }
            if (sideBySide)
            {
                WeightedRmsFollower::processPair (output, out, reference, ref);
                WeightedRmsFollowerMono::processPair (monoOutput, monoOut, monoReference, monoRef);
            }
            else
            {
                output.processBlock (out);
                reference.processBlock (ref);
                monoOutput.processBlock (monoOut);
                monoReference.processBlock (monoRef);
            }
            // At this point the blocks hold readings, not input samples.
            for (int32_t i = 0; i < out.count; ++i)
            {
                r.output.insert (r.output.end(), { out.data[2 * i], out.data[2 * i + 1] });
                r.reference.insert (r.reference.end(), { ref.data[2 * i], ref.data[2 * i + 1] });
                r.mono.insert (r.mono.end(), { monoOut.data[i], monoRef.data[i] });
            }
        }
        return r;
    };
    // Compares bit patterns with memcmp, so NaNs match each other and 0.0 and -0.0 count as
    // different, which operator== would not give.
    const auto same = [] (const std::vector<double>& a, const std::vector<double>& b) {
        return a.size() == b.size() && std::equal (a.begin(), a.end(), b.begin(), [] (double x, double y) {
                   return std::memcmp (&x, &y, sizeof x) == 0;
               });
    };

    // The sections one sample at a time, per channel, from a one-channel follower's design.
    WeightedRmsFollowerMono design;
    design.prepare (standardRate);
    const auto bySections = [&] (double gain, int channel) {
        // Copies, so each call starts again from the prepared state.
        vantel::BiquadFilter shelf = design.shelf, highPass = design.highPass, lowPass = design.rmsLowPass;
        std::vector<double> y;
        for (int index = 0; index < 600; ++index)
        {
            const SampleBlock b = block (index, gain);
            for (int32_t i = 0; i < b.count; ++i)
            {
                const double x = b.data[2 * i + channel];
                const double v = highPass.process (shelf.process (std::isfinite (x) ? x : 0.0));
                y.push_back (std::sqrt (std::max (lowPass.process (v * v), 0.0)));
            }
        }
        return y;
    };
    const auto interleaved = [] (const std::vector<double>& a, const std::vector<double>& b) {
        std::vector<double> y;
        for (size_t i = 0; i < a.size(); ++i)
            y.insert (y.end(), { a[i], b[i] });
        return y;
    };
    Readings alone;
    // Channel 0 and channel 1 of the stereo output at gain 0.8, traced separately and then
    // interleaved to match the follower's layout.
    alone.output = interleaved (bySections (0.8, 0), bySections (0.8, 1));
    alone.reference = interleaved (bySections (0.5, 0), bySections (0.5, 1));
    alone.mono = interleaved (bySections (0.8, 0), bySections (0.5, 1));

    // Runs on each instruction set this processor can run, in both the separate and the paired
    // form, and compares every result against the same per-sample trace.
    for (Level level : simdlevels::runnable())
        for (bool sideBySide : { false, true })
        {
            // Restricts the instruction set for this iteration only; the limit ends with the
            // scope.
            const simdlevels::ScopedLimit limit (level);
            const Readings r = render (sideBySide);
            const std::string where = std::string (vantel::simd::name (level)) + (sideBySide ? ", side by side" : ", alone");
            EXPECT_TRUE (same (r.output, alone.output)) << where;
            EXPECT_TRUE (same (r.reference, alone.reference)) << where;
            EXPECT_TRUE (same (r.mono, alone.mono)) << where;
        }
}

// ---------------------------------------------------------------------------------------------
// Auto pad

TEST (OutputStageAutoPad, SwitchingOnWithoutAKnownPeakMeasuresTenSeconds)
{
    PreparedStage stage;
    // No previous peak is set, so the stage starts at padTarget and measures for 10 s at the 44100
    // Hz passed in: 441000 frames.
    stage.setAutoPad (true, 44100.0);
    EXPECT_DOUBLE_EQ (stage.autoPadGain, vantel::padTarget);
    EXPECT_EQ (stage.padMeasureRemaining, 441000);
    EXPECT_FALSE (stage.padRamp.off);

    const struct { double peak; double expectedGain; } steps[] = {
        { 0.0005, vantel::padTarget },            // too quiet: no change
        { 0.5, vantel::padTarget / 0.5 },          // -10 dB below the peak
        { 0.25, vantel::padTarget / 0.5 },         // the largest peak so far counts
        { 0.9, vantel::padTarget / 0.9 },
    };
    for (const auto& s : steps)
    {
        stage.measurePad (constantBlock (s.peak, -s.peak));
        EXPECT_DOUBLE_EQ (stage.autoPadGain, s.expectedGain) << s.peak;
    }
    // Four blocks of 32 frames were measured, but the count dropped by only 96, so the block below
    // the quiet threshold is not counted.
    EXPECT_EQ (stage.padMeasureRemaining, 441000 - 3 * 32);

    // A reset stops the measuring: later peaks no longer move the gain.
    stage.reset (false);
    stage.measurePad (constantBlock (0.95, 0.0));
    EXPECT_DOUBLE_EQ (stage.autoPadGain, vantel::padTarget / 0.9);
}

TEST (OutputStageAutoPad, KnownPeakSetsGainAtOnceAndNeverBoosts)
{
    const struct { double knownPeak; double expectedGain; } cases[] = {
        { 0.6, vantel::padTarget / 0.6 }, { 0.1, 1.0 }, { 0.0, vantel::padTarget } };
    for (const auto& c : cases)
    {
        PreparedStage stage;
        // A known peak from an earlier measurement. 0.0 takes the path without a known peak and
        // leaves padTarget.
        stage.padPeakPrevious = c.knownPeak;
        stage.setAutoPad (true, 44100.0);
        // The gain is padTarget / peak, limited to 1.0. For 0.1 the quotient would be a boost, so
        // the gain is 1.0.
        EXPECT_DOUBLE_EQ (stage.autoPadGain, c.expectedGain) << c.knownPeak;
    }
}

TEST (OutputStageAutoPad, PadFadesOutOverHalfASecond)
{
    PreparedStage stage;
    stage.setAutoPad (true, 44100.0);
    stage.reset (false); // pad fully on
    // Starting from 0.5, the fade to 1.0 is easy to trace on a constant input of 1.0.
    stage.autoPadGain = 0.5;
    stage.setAutoPad (false, 44100.0);

    // Half a second rounded to whole frames.
    const int32_t fadeLength = static_cast<int32_t> (std::floor (0.5 * standardRate + 0.5));
    std::vector<double> out;
    while (static_cast<int32_t> (out.size()) < fadeLength + 64)
    {
        SampleBlock b = constantBlock (1.0, 1.0);
        stage.applyPad (b);
        for (int32_t i = 0; i < b.count; ++i)
            out.push_back (b.data[2 * i]);
    }
    // The first sample still carries the full pad, and halfway through the gain is 0.75, so the
    // fade is linear from 0.5 to 1.0. It reaches exactly 1.0 at fadeLength frames.
    EXPECT_DOUBLE_EQ (out[0], 0.5);
    EXPECT_NEAR (out[static_cast<size_t> (fadeLength / 2)], 0.75, 1e-4);
    EXPECT_LT (out[static_cast<size_t> (fadeLength - 1)], 1.0);
    EXPECT_DOUBLE_EQ (out[static_cast<size_t> (fadeLength)], 1.0);
}

// ---------------------------------------------------------------------------------------------
// The engine's output road, all modules off

using vantel::DynamicsEngine;
using vantel::OutputLimiter;

// Sets the quality and the same limit mode and ceiling on every output limiter before prepare and
// reset are called.
std::unique_ptr<DynamicsEngine> makeEngine (double sampleRate, int32_t quality, int32_t limitMode, double ceiling)
{
    auto engine = std::make_unique<DynamicsEngine>();
    engine->quality = quality;
    for (auto& limiter : engine->outputLimiters)
    {
        limiter.limitMode = limitMode;
        limiter.ceiling = ceiling;
    }
    engine->prepare (sampleRate);
    engine->reset();
    return engine;
}

struct StereoSignal
{
    std::vector<double> left, right;
};

// Runs the stereo road chunk by chunk (32 frames) the way the product does, with every module off.
StereoSignal runEngine (DynamicsEngine& engine, const StereoSignal& in, bool editorOpen = false)
{
    StereoSignal out { std::vector<double> (in.left.size()), std::vector<double> (in.left.size()) };
    for (size_t start = 0; start < in.left.size(); start += 32)
    {
        SampleBlock b {};
        // The last chunk is shorter than 32 when the length is not a multiple of 32.
        b.count = static_cast<int32_t> (std::min<size_t> (32, in.left.size() - start));
        for (int32_t i = 0; i < b.count; ++i)
        {
            b.data[2 * i] = in.left[start + static_cast<size_t> (i)];
            b.data[2 * i + 1] = in.right[start + static_cast<size_t> (i)];
        }
        engine.modulesOffRamp.off = ! engine.anyModuleEnabled();
        engine.outputStage.bypassRamp.off = engine.bypassParam;
        engine.processStereo (b, false, editorOpen);
        for (int32_t i = 0; i < b.count; ++i)
        {
            out.left[start + static_cast<size_t> (i)] = b.data[2 * i];
            out.right[start + static_cast<size_t> (i)] = b.data[2 * i + 1];
        }
    }
    return out;
}

StereoSignal stereoSine (size_t n, double amplitude, double sampleRate)
{
    StereoSignal s { std::vector<double> (n), std::vector<double> (n) };
    for (size_t i = 0; i < n; ++i)
    {
        // Different frequencies, with a 1 rad phase offset on the right, so a swap or mix of
        // channels would show.
        s.left[i] = amplitude * std::sin (2.0 * 3.141592653589793 * 997.0 * static_cast<double> (i) / sampleRate);
        s.right[i] = amplitude * std::sin (2.0 * 3.141592653589793 * 2311.0 * static_cast<double> (i) / sampleRate + 1.0);
    }
    return s;
}

// -0.01 dB, a gain of about 0.99885, used when the limiter mode is off.
const double offCeiling = vantel::dbToGain (-0.01);

TEST (OutputStageEngine, WithEverythingOffTheOutputIsTheInputDelayedByTheLatency)
{
    const struct { double rate; int32_t quality; } cases[] = {
        { 44100.0, vantel::qualityPrecise }, { 48000.0, vantel::qualityEco },
        { 96000.0, vantel::qualityInsane }, { 48000.0, vantel::qualityLowLatency } };
    for (const auto& c : cases)
    {
        auto engine = makeEngine (c.rate, c.quality, OutputLimiter::off, offCeiling);
        const StereoSignal in = stereoSine (4000, 0.5, c.rate);
        const StereoSignal out = runEngine (*engine, in);
        const size_t latency = engine->latency();
        // Exact equality from the latency on: with everything off, the road must not alter a
        // single bit.
        for (size_t i = latency; i < in.left.size(); ++i)
        {
            ASSERT_EQ (out.left[i], in.left[i - latency]) << c.rate << " q" << c.quality << " at " << i;
            ASSERT_EQ (out.right[i], in.right[i - latency]) << c.rate << " q" << c.quality << " at " << i;
        }
    }
}

TEST (OutputStageEngine, LatencyIncludesTheOutputLimiterExceptInLowLatency)
{
    const struct { double rate; int32_t quality; uint32_t outputLatency; } cases[] = {
        { 44100.0, vantel::qualityPrecise, 157 }, { 48000.0, vantel::qualityPrecise, 164 },
        { 96000.0, vantel::qualityEco, 220 }, { 48000.0, vantel::qualityLowLatency, 0 } };
    for (const auto& c : cases)
    {
        auto engine = makeEngine (c.rate, c.quality, OutputLimiter::truePeak, 0.9);
        // The output latency per case is added to the chain's latency; in Low Latency the output
        // limiter adds nothing.
        EXPECT_EQ (engine->latency(), engine->chainLatency() + c.outputLatency) << c.rate << " q" << c.quality;
        StereoSignal in { std::vector<double> (1200, 0.0), std::vector<double> (1200, 0.0) };
        // An impulse at sample 100 must come out at its largest exactly 100 + latency samples
        // later.
        in.left[100] = 0.5;
        const StereoSignal out = runEngine (*engine, in);
        const auto peak = std::max_element (out.left.begin(), out.left.end()) - out.left.begin();
        EXPECT_EQ (static_cast<uint32_t> (peak), 100 + engine->latency()) << c.rate << " q" << c.quality;
    }
}

TEST (OutputStageEngine, DriveIntoPcmCeilingNeverExceedsIt)
{
    const double ceiling = vantel::dbToGain (-0.2);
    auto engine = makeEngine (48000.0, vantel::qualityPrecise, OutputLimiter::pcm, ceiling);
    // +6 dB drives a 0.9 sine to about 1.8, far over a ceiling of about 0.977.
    engine->outputDriveGain = vantel::dbToGain (6.0);
    const StereoSignal out = runEngine (*engine, stereoSine (9600, 0.9, 48000.0));
    double peak = 0.0;
    for (size_t i = 0; i < out.left.size(); ++i)
        peak = std::max ({ peak, std::fabs (out.left[i]), std::fabs (out.right[i]) });
    // Exact equality: the clipped peak must equal the ceiling value itself, not merely stay below
    // it.
    EXPECT_EQ (peak, ceiling);
}

TEST (OutputStageEngine, DeltaIsTheCompensatedOutputMinusTheInput)
{
    const double sampleRate = 44100.0;
    const struct { double driveDb; int32_t mode; double ceiling; } cases[] = {
        { 0.0, OutputLimiter::off, offCeiling },      // nothing changes the signal: silence
        { 6.0, OutputLimiter::off, offCeiling },      // drive alone is compensated: silence
        { 6.0, OutputLimiter::pcm, 0.5 },             // what the clipping takes away
    };
    for (const auto& c : cases)
    {
        auto engine = makeEngine (sampleRate, vantel::qualityPrecise, c.mode, c.ceiling);
        engine->outputDriveGain = vantel::dbToGain (c.driveDb);
        engine->outputStage.deltaEnabled = true;
        const StereoSignal in = stereoSine (3000, 0.4, sampleRate);
        const StereoSignal out = runEngine (*engine, in);
        const size_t latency = engine->latency();
        const double g = engine->outputDriveGain;
        for (size_t i = latency; i < in.left.size(); ++i)
        {
            const double x = in.left[i - latency];
            // PCM is modelled as a hard clamp to ±ceiling. With drive of about 2 and a 0.4 sine,
            // peaks near 0.8 are clipped at 0.5. Dividing by the drive and subtracting the input
            // leaves only what the clipping removed.
            const double limited = c.mode == OutputLimiter::pcm ? std::clamp (x * g, -c.ceiling, c.ceiling) : x * g;
            ASSERT_NEAR (out.left[i], limited / g - x, 1e-15) << c.driveDb << " dB at " << i;
        }
    }
}

TEST (OutputStageEngine, DeltaOfAChainThatLimitsNothingIsSilence)
{
    // Modules that limit nothing still change the level by their input gain and dry mix (the
    // dry signal is taken after the input gain); delta must divide all of it out, whatever the
    // module order. "Low Latency" runs the chain at the host rate, so the null is exact to
    // rounding; "Precise" adds the resampling filters' tiny ripple at these low frequencies.
    const double sampleRate = 44100.0;
    const struct { int32_t quality; double tolerance; } qualities[] = {
        { vantel::qualityLowLatency, 1e-12 }, { vantel::qualityPrecise, 1e-9 } };
    for (const auto& q : qualities)
    {
        auto engine = makeEngine (sampleRate, q.quality, OutputLimiter::off, offCeiling);
        auto& chain = engine->chain;
        // A threshold of 1e6 means no module ever limits the 0.1 sine, so only the gains and dry
        // mixes change the level.
        chain.hfLimiter.threshold[0] = chain.hfLimiter.threshold[1] = 1e6;
        for (auto* clipper : { &chain.clipperPlain, &chain.clipperOversampled })
            clipper->setThreshold (1e6, 1e6, 1.0);
        for (auto& compressor : chain.compressors)
        {
            compressor.setThresholdRatio (1e6, 1.0);
            compressor.setDryMix (false, 0.0, vantel::dbToGain (-6.0)); // "Dry Mix" at -6 dB
        }
        auto& comp = chain.modules[vantel::ModuleChain::compressorSlot];
        auto& hf = chain.modules[vantel::ModuleChain::hfLimiterSlot];
        auto& clipper = chain.modules[vantel::ModuleChain::clipperSlot];
        comp.enabled = hf.enabled = clipper.enabled = true;
        comp.gain = comp.midGain = comp.sideGain = vantel::dbToGain (2.0);
        hf.wetGain = 0.7; // "Dry Amount" 30 %
        hf.dryGain = 0.3;
        clipper.gain = clipper.midGain = clipper.sideGain = vantel::dbToGain (-3.0);
        clipper.wetGain = 1.0; // "Dry Mix" at -10 dB
        clipper.dryGain = vantel::dbToGain (-10.0);
        chain.setModuleOrder (7);
        engine->outputDriveGain = vantel::dbToGain (4.0);
        engine->outputStage.deltaEnabled = true;
        // Reset after all the changes so the run starts from clean state.
        engine->reset();

        const StereoSignal in = stereoSine (6000, 0.1, sampleRate);
        const StereoSignal out = runEngine (*engine, in);
        double largest = 0.0;
        // The first 2000 samples are skipped while latency and filters settle.
        for (size_t i = 2000; i < in.left.size(); ++i)
            largest = std::max ({ largest, std::fabs (out.left[i]), std::fabs (out.right[i]) });
        EXPECT_LE (largest, q.tolerance) << "quality " << q.quality;
    }
}

TEST (OutputStageEngine, BypassCrossfadesOverAFifthOfASecond)
{
    const double sampleRate = 48000.0;
    // 0.2 × 48000 = 9600 frames.
    const size_t fade = static_cast<size_t> (std::floor (0.2 * sampleRate + 0.5));
    auto engine = makeEngine (sampleRate, vantel::qualityPrecise, OutputLimiter::off, offCeiling);
    engine->outputDriveGain = 2.0; // processed 1.0 against a bypass signal of 0.5
    const size_t settle = 2048;
    runEngine (*engine, StereoSignal { std::vector<double> (settle, 0.5), std::vector<double> (settle, 0.5) });

    engine->bypassParam = true;
    const StereoSignal out = runEngine (*engine, StereoSignal { std::vector<double> (fade + 64, 0.5), std::vector<double> (fade + 64, 0.5) });
    for (size_t k = 0; k < fade; k += 997)
        EXPECT_NEAR (out.left[k], 0.5 + 0.5 * static_cast<double> (fade - k) / static_cast<double> (fade), 1e-12) << k;
    EXPECT_GT (out.left[fade - 1], 0.5);
    // From the end of the fade on, every sample equals the input exactly.
    for (size_t k = fade; k < out.left.size(); ++k)
        ASSERT_EQ (out.left[k], 0.5) << k;

    // Fully bypassed, the drive and the limiters no longer run.
    const uint32_t limiterPosition = engine->outputLimiters[0].plainDelay.position;
    runEngine (*engine, StereoSignal { std::vector<double> (64, 0.5), std::vector<double> (64, 0.5) });
    EXPECT_EQ (engine->outputLimiters[0].plainDelay.position, limiterPosition);
}

TEST (OutputStageEngine, MeterSeesTheProcessedSignalOnlyWhileTheEditorIsOpen)
{
    const double sampleRate = 48000.0;
    const StereoSignal in = stereoSine (4800, 0.5, sampleRate);
    // Fed only when the editor is open and the meter is active; delta does not stop the feed.
    const struct { bool editorOpen; bool meterActive; bool delta; bool fed; } cases[] = {
        { true, true, false, true }, { false, true, false, false }, { true, false, false, false }, { true, true, true, true } };
    for (const auto& c : cases)
    {
        auto engine = makeEngine (sampleRate, vantel::qualityPrecise, OutputLimiter::off, offCeiling);
        engine->meterActive = c.meterActive;
        engine->outputStage.deltaEnabled = c.delta;
        runEngine (*engine, in, c.editorOpen);
        // With delta on the output is silence, but the meter shows the processed signal.
        EXPECT_NEAR (engine->analyser.samplePeak().maximum().left, c.fed ? 0.5 : 0.0, 1e-3)
            << c.editorOpen << c.meterActive << c.delta;
    }
}

TEST (OutputStageEngine, NonFiniteProcessedSampleDoesNotPoisonThePaddedBypassSignal)
{
    const double sampleRate = 48000.0;
    auto engine = makeEngine (sampleRate, vantel::qualityPrecise, OutputLimiter::off, offCeiling);
    engine->outputStage.setAutoPad (true, engine->nominalRate);
    // 9600 samples, 0.2 s at 48 kHz, with auto pad on before the faulty block arrives.
    runEngine (*engine, stereoSine (9600, 0.4, sampleRate));

    // Non-finite values in the processed block, as a faulty stage could leave them.
    SampleBlock main = constantBlock (0.25, 0.25);
    // data[3] is the right sample of frame 1 and data[10] the left sample of frame 5.
    main.data[3] = std::numeric_limits<double>::quiet_NaN();
    main.data[10] = std::numeric_limits<double>::infinity();
    SampleBlock chainDry = constantBlock (0.25, 0.25);
    SampleBlock totalDry = constantBlock (0.25, 0.25);
    // Calls the output road directly, bypassing runEngine, so the faulty block reaches the output
    // stage unchanged.
    engine->processOutputStereo (main, chainDry, totalDry, false, false);

    // Level matching carries on: with +6 dB of drive the ratio settles at 2 ...
    engine->outputDriveGain = 2.0;
    // Six seconds for the ratio to settle after the faulty block.
    runEngine (*engine, stereoSine (static_cast<size_t> (6.0 * sampleRate), 0.4, sampleRate));
    EXPECT_NEAR (engine->outputStage.levelMatchGain, 2.0, 0.02);

    // ... and once bypassed, the padded bypass signal is the input matched to that loudness.
    engine->bypassParam = true;
    const StereoSignal in = stereoSine (12000, 0.4, sampleRate);
    const StereoSignal out = runEngine (*engine, in);
    const size_t fade = static_cast<size_t> (std::floor (0.2 * sampleRate + 0.5));
    const size_t latency = engine->latency();
    for (size_t i = 0; i < out.left.size(); ++i)
        ASSERT_TRUE (std::isfinite (out.left[i]) && std::isfinite (out.right[i])) << i;
    // Sample 11000 lies beyond the 9600-frame crossfade, so the output there is the bypass signal
    // alone.
    const size_t at = 11000;
    ASSERT_GT (at, fade);
    // The input delayed by the latency, scaled by the settled level-match gain and the pad gain.
    const double expected = in.left[at - latency] * engine->outputStage.levelMatchGain * engine->outputStage.autoPadGain;
    EXPECT_NEAR (out.left[at], expected, 1e-9);
}

TEST (OutputStageEngine, OneChannelRoadMatchesTheStereoRoadOnEqualChannels)
{
    // The same signal in both stereo channels and in the one-channel road, with drive, "PCM"
    // clipping, auto pad, delta and a bypass switch part-way: the two roads must agree.
    const double sampleRate = 44100.0;
    auto stereo = makeEngine (sampleRate, vantel::qualityPrecise, OutputLimiter::pcm, 0.7);
    auto mono = makeEngine (sampleRate, vantel::qualityPrecise, OutputLimiter::pcm, 0.7);
    for (auto* e : { stereo.get(), mono.get() })
    {
        e->outputDriveGain = 1.5;
        e->outputStage.setAutoPad (true, e->nominalRate);
    }

    int64_t phase = 0;
    for (int chunk = 0; chunk < 800; ++chunk)
    {
        // Bypass from chunk 500 on, and delta over chunks 200 to 299, so the roads are compared
        // through both switches.
        const bool bypass = chunk >= 500;
        const bool delta = chunk >= 200 && chunk < 300;
        SampleBlock main = sineBlock (0.6, 1234.0, phase);
        SampleBlock chainDry = main, totalDry = main;
        MonoSampleBlock monoMain {}, monoChainDry {}, monoTotalDry {};
        monoMain.count = main.count;
        for (int32_t i = 0; i < main.count; ++i)
            monoMain.data[i] = main.data[2 * i];
        monoChainDry = monoMain;
        monoTotalDry = monoMain;

        stereo->outputStage.deltaEnabled = mono->outputStage.deltaEnabled = delta;
        stereo->bypassParam = mono->bypassParam = bypass;
        // Set directly because runEngine is not used here; the stereo road uses bypassRamp and the
        // one-channel road channelBypassRamp.
        stereo->outputStage.bypassRamp.off = bypass;
        mono->outputStage.channelBypassRamp.off = bypass;
        stereo->processOutputStereo (main, chainDry, totalDry, false, false);
        mono->processOutputChannel (monoMain, monoChainDry, monoTotalDry, false, false);
        for (int32_t i = 0; i < main.count; ++i)
        {
            // Exact equality: the one-channel output must equal the stereo left channel, and the
            // right channel must equal the left.
            ASSERT_EQ (monoMain.data[i], main.data[2 * i]) << "chunk " << chunk << " frame " << i;
            ASSERT_EQ (main.data[2 * i + 1], main.data[2 * i]) << "chunk " << chunk << " frame " << i;
        }
    }
    // The one-channel road keeps its own level-match gain, which must end equal to the stereo one.
    EXPECT_DOUBLE_EQ (mono->outputStage.levelMatchGainMono, stereo->outputStage.levelMatchGain);
}

} // namespace
