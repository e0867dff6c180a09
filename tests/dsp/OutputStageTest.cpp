#include "dsp/output/OutputStage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
using vantel::MonoSampleBlock;
using vantel::OutputStage;
using vantel::SampleBlock;

constexpr double rate = 48000.0;
constexpr double sixteenBitStep = 1.0 / 32768.0;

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

SampleBlock sineBlock (double amplitude, double frequency, int64_t& phaseIndex, int32_t frames = 32)
{
    SampleBlock b {};
    b.count = frames;
    for (int32_t i = 0; i < frames; ++i, ++phaseIndex)
    {
        const double x = amplitude * std::sin (2.0 * 3.141592653589793 * frequency * static_cast<double> (phaseIndex) / rate);
        b.data[2 * i] = x;
        b.data[2 * i + 1] = x;
    }
    return b;
}

struct PreparedStage : OutputStage
{
    PreparedStage()
    {
        setSampleRate (rate);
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
            const double units = (out.data[i] - in.data[i]) / sixteenBitStep;
            largest = std::max (largest, std::fabs (units));
            sum += units;
            sumSquares += (units - 0.5) * (units - 0.5);
        }
    }
    // Two uniform values in [-1, 1] plus half a step: within [-1.5, 2.5] steps, mean 0.5,
    // standard deviation sqrt(2/3) about the mean.
    EXPECT_LE (largest, 2.5 + 1e-6);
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
    EXPECT_NE (out.data[0], 0.0);
}

TEST (OutputStageDither, TwoStagesUseDifferentSequences)
{
    PreparedStage a, b;
    a.ditherEnabled = b.ditherEnabled = true;
    EXPECT_NE (a.ditherNoise[0].state, b.ditherNoise[0].state);
    SampleBlock outA = constantBlock (0.25, -0.25);
    SampleBlock outB = outA;
    a.applyDither (outA);
    b.applyDither (outB);
    int differing = 0;
    for (int32_t i = 0; i < 2 * outA.count; ++i)
        differing += outA.data[i] != outB.data[i] ? 1 : 0;
    EXPECT_GT (differing, 32);
}

TEST (OutputStageDither, SamplesBeyondFixedPointRangePassUnchanged)
{
    PreparedStage stage;
    stage.ditherEnabled = true;
    const double inf = std::numeric_limits<double>::infinity();
    const double tooLarge[] = { 65536.0, -65536.0, 1.0e6, -3.0e300, inf, -inf };
    SampleBlock out = constantBlock (0.5, 0.5, 8);
    for (int i = 0; i < 6; ++i)
        out.data[2 * i] = tooLarge[i];
    out.data[12] = std::numeric_limits<double>::quiet_NaN();
    stage.applyDither (out);

    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (out.data[2 * i], tooLarge[i]) << tooLarge[i];
    EXPECT_TRUE (std::isnan (out.data[12]));
    // The rest of the chunk is still dithered, and a value just inside the range too.
    EXPECT_NE (out.data[1], 0.5);
    EXPECT_LE (std::fabs (out.data[1] - 0.5), 2.5 * sixteenBitStep + 1e-12);

    SampleBlock edge = constantBlock (65535.5, -65535.5, 1);
    stage.applyDither (edge);
    EXPECT_NEAR (edge.data[0], 65535.5, 2.5 * sixteenBitStep);
    EXPECT_NE (edge.data[0], 65535.5);
}

TEST (OutputStageDither, MonoBlocksAdvanceBothGeneratorsPerSample)
{
    PreparedStage stage;
    stage.ditherEnabled = true;
    vantel::DitherNoise g0 = stage.ditherNoise[0], g1 = stage.ditherNoise[1];
    MonoSampleBlock m {};
    m.count = 4;
    for (int i = 0; i < 4; ++i)
        m.data[i] = 0.125;
    stage.applyDither (m);
    for (int i = 0; i < 4; ++i)
    {
        const double u = g0.next() + g1.next();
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
        int64_t p = phase;
        const SampleBlock reference = sineBlock (0.2, 1000.0, phase);
        const SampleBlock output = sineBlock (0.2 * outputGain, 1000.0, p);
        stage.matchLevels (output, reference);
    }
    return stage.levelMatchGain;
}

TEST (OutputStageLevelMatch, RatioFollowsProcessedOverReference)
{
    const int fiveSeconds = static_cast<int> (5.0 * rate / 32);
    const struct { double outputGain; double expected; } cases[] = { { 1.0, 1.0 }, { 2.0, 2.0 }, { 0.5, 0.5 } };
    for (const auto& c : cases)
    {
        PreparedStage stage;
        EXPECT_NEAR (settleLevelMatch (stage, c.outputGain, fiveSeconds), c.expected, 0.01 * c.expected);
    }
}

TEST (OutputStageLevelMatch, HoldsRatioWhileEitherSideIsSilent)
{
    PreparedStage stage;
    const double settled = settleLevelMatch (stage, 2.0, static_cast<int> (5.0 * rate / 32));
    for (int c = 0; c < 3000; ++c)
        stage.matchLevels (constantBlock (0.0, 0.0), constantBlock (0.0, 0.0));
    EXPECT_NEAR (stage.levelMatchGain, settled, 1e-3);
}

TEST (OutputStageLevelMatch, NonFiniteSamplesDoNotStickInTheFollowers)
{
    PreparedStage stage;
    stage.autoPadEnabled = true;
    settleLevelMatch (stage, 2.0, static_cast<int> (2.0 * rate / 32));

    SampleBlock bad = constantBlock (0.2, 0.2);
    bad.data[5] = std::numeric_limits<double>::quiet_NaN();
    bad.data[8] = std::numeric_limits<double>::infinity();
    stage.matchLevels (bad, bad);
    stage.matchLevels (constantBlock (0.3, 0.3), bad);
    EXPECT_TRUE (std::isfinite (stage.levelMatchGain));

    // The ratio recovers on good material, and the bypass signal scaled by it stays finite.
    EXPECT_NEAR (settleLevelMatch (stage, 0.5, static_cast<int> (6.0 * rate / 32)), 0.5, 0.01);
    EXPECT_TRUE (std::isfinite (stage.outputFollower.rmsLowPass.y1.left));
}

TEST (OutputStageLevelMatch, ResetClearsFollowersAndKeepsTheRatio)
{
    PreparedStage stage;
    const double settled = settleLevelMatch (stage, 2.0, static_cast<int> (3.0 * rate / 32));
    stage.reset (false);
    EXPECT_EQ (stage.referenceFollower.rmsLowPass.y1.left, 0.0);
    EXPECT_EQ (stage.outputFollower.shelf.x1.right, 0.0);
    EXPECT_EQ (stage.levelMatchGain, settled);
}

// ---------------------------------------------------------------------------------------------
// Auto pad

TEST (OutputStageAutoPad, SwitchingOnWithoutAKnownPeakMeasuresTenSeconds)
{
    PreparedStage stage;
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
        stage.padPeakPrevious = c.knownPeak;
        stage.setAutoPad (true, 44100.0);
        EXPECT_DOUBLE_EQ (stage.autoPadGain, c.expectedGain) << c.knownPeak;
    }
}

TEST (OutputStageAutoPad, PadFadesOutOverHalfASecond)
{
    PreparedStage stage;
    stage.setAutoPad (true, 44100.0);
    stage.reset (false); // pad fully on
    stage.autoPadGain = 0.5;
    stage.setAutoPad (false, 44100.0);

    const int32_t fadeLength = static_cast<int32_t> (std::floor (0.5 * rate + 0.5));
    std::vector<double> out;
    while (static_cast<int32_t> (out.size()) < fadeLength + 64)
    {
        SampleBlock b = constantBlock (1.0, 1.0);
        stage.applyPad (b);
        for (int32_t i = 0; i < b.count; ++i)
            out.push_back (b.data[2 * i]);
    }
    EXPECT_DOUBLE_EQ (out[0], 0.5);
    EXPECT_NEAR (out[static_cast<size_t> (fadeLength / 2)], 0.75, 1e-4);
    EXPECT_LT (out[static_cast<size_t> (fadeLength - 1)], 1.0);
    EXPECT_DOUBLE_EQ (out[static_cast<size_t> (fadeLength)], 1.0);
}

} // namespace
