#include "dsp/modules/BandCompressor.h"
#include "dsp/modules/CompressorDesign.h"
#include "dsp/modules/CompressorLanes.h"
#include "dsp/modules/CompressorState.h"
#include "dsp/modules/LevelMath.h"

#include "SignalHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace
{
using namespace vantel;

using testsignals::standardRate;
constexpr double thresholdDb = -20.0;
const char* const modeNames[] = { "Alpha", "Sigma", "Leveler", "Zirra", "Broadcast" };

CompressorState configured (int32_t mode, double ratio, double attack = 0.01, double release = 0.1)
{
    CompressorState s;
    s.mode = mode;
    s.prepare (standardRate);
    s.setTimeConstants (attack, release);
    s.setThresholdRatio (dbToGain (thresholdDb), ratio);
    s.reset();
    return s;
}

std::vector<double> sine (double amplitude, double hz, size_t length, size_t phaseOffset = 0)
{
    std::vector<double> x (length);
    for (size_t i = 0; i < length; ++i)
        x[i] = amplitude * std::sin (2.0 * 3.141592653589793 * hz * double (i + phaseOffset) / standardRate);
    return x;
}

// Runs a signal through one lane in blocks and returns the lane's gain per sample (in
// "Broadcast", the smallest of the band gains, as the meters read it).
std::vector<double> gains (CompressorState& s, const std::vector<double>& x, int blockSize = 32)
{
    std::vector<double> g;
    g.reserve (x.size());
    CompressorOutput out;
    MonoSampleBlock in;
    for (size_t start = 0; start < x.size(); start += size_t (blockSize))
    {
        const int n = int (std::min (x.size() - start, size_t (blockSize)));
        in.count = n;
        std::copy (x.begin() + long (start), x.begin() + long (start) + n, in.data);
        out.prepare (n);
        s.process (in, out);
        for (int i = 0; i < n; ++i)
            g.push_back (laneGain (out, i));
    }
    return g;
}

// What each mode's static curve asks for a steady sine whose peak lies `overDb` above the
// threshold. The detectors read such a tone close to its peak.
double staticGainDb (int32_t mode, double ratio, double overDb)
{
    CompressorState s = configured (mode, ratio);
    const double level = dbToGain (thresholdDb + overDb);
    switch (mode)
    {
        case CompressorState::modeLeveler:
            // The 1 dB hysteresis holds the output 1 dB short of a reduction that deepened.
            return s.leveler.staticReductionDb (thresholdDb + overDb) + 1.0;
        case CompressorState::modeZirra: return gainToDb (s.zirra.curve.gain (level * s.zirra.inverseThreshold));
        case CompressorState::modeBroadcast: return s.broadcast.bands[1].staticReductionDb (thresholdDb + overDb);
        default: return gainToDb (s.alphaSigma.ratioCurve.gain (level));
    }
}

TEST (CompressorState, SteadyToneSettlesOnEachModesStaticCurve)
{
    struct Case
    {
        double ratio;
        double overDb;
    };
    const Case cases[] = { { 1.1, 9.0 }, { 2.0, 9.0 }, { 2.0, 23.0 }, { 10.0, 9.0 }, { 10.0, 23.0 }, { 10.9, 23.0 } };
    for (int32_t mode = 0; mode <= CompressorState::modeBroadcast; ++mode)
        for (const auto& c : cases)
        {
            CompressorState s = configured (mode, c.ratio);
            const auto g = gains (s, sine (dbToGain (thresholdDb + c.overDb), 1000.0, size_t (3 * standardRate)));
            const double settledDb = gainToDb (g.back());
            // "Broadcast" reads the band power over 0.15 ms with a 2 ms peak hold, somewhat below the peak.
            const double tolerance = mode == CompressorState::modeBroadcast ? 1.0 : 0.5;
            EXPECT_NEAR (settledDb, staticGainDb (mode, c.ratio, c.overDb), tolerance)
                << modeNames[mode] << " ratio " << c.ratio << " peak +" << c.overDb << " dB";
            // A steady tone gives a steady gain (ripple well under a tenth of a dB).
            const auto [lo, hi] = std::minmax_element (g.end() - 4800, g.end());
            EXPECT_LT (gainToDb (*hi) - gainToDb (*lo), 0.1) << modeNames[mode] << " ratio " << c.ratio;
        }
}

// Samples until the gain first comes within `marginDb` of `targetDb` (from above or below).
size_t timeToReach (const std::vector<double>& g, size_t from, double targetDb, double marginDb)
{
    for (size_t i = from; i < g.size(); ++i)
        if (std::fabs (gainToDb (g[i]) - targetDb) <= marginDb)
            return i - from;
    return g.size();
}

TEST (CompressorState, AttackAndReleaseTimesOrderTheResponseToALevelStep)
{
    // 0.5 s quiet, 1.5 s loud (peak 20 dB over the threshold), 3 s quiet.
    std::vector<double> x = sine (dbToGain (-50.0), 1000.0, size_t (0.5 * standardRate));
    const auto loud = sine (dbToGain (thresholdDb + 20.0), 1000.0, size_t (1.5 * standardRate), x.size());
    x.insert (x.end(), loud.begin(), loud.end());
    const size_t stepDown = x.size();
    const auto quiet = sine (dbToGain (-50.0), 1000.0, size_t (3.0 * standardRate), x.size());
    x.insert (x.end(), quiet.begin(), quiet.end());
    const size_t stepUp = size_t (0.5 * standardRate);

    for (int32_t mode = 0; mode <= CompressorState::modeBroadcast; ++mode)
    {
        struct Response
        {
            size_t attack;
            size_t release;
        };
        auto measure = [&] (double attack, double release) {
            CompressorState s = configured (mode, 4.0, attack, release);
            const auto g = gains (s, x);
            const auto quietMin = *std::min_element (g.begin(), g.begin() + long (stepUp));
            // The knees start at the origin, so 30 dB below the threshold a trace remains.
            EXPECT_NEAR (quietMin, 1.0, 2e-4) << modeNames[mode] << ": no reduction below the threshold";
            const double settledDb = gainToDb (g[stepDown - 1]);
            EXPECT_LT (settledDb, -6.0) << modeNames[mode];
            // Attack: within a quarter of the final reduction; release: back within 1 dB of unity.
            return Response { timeToReach (g, stepUp, settledDb, 0.25 * std::fabs (settledDb)),
                              timeToReach (g, stepDown, 0.0, 1.0) };
        };
        const Response fast = measure (0.001, 0.05);
        const Response slowAttack = measure (0.05, 0.05);
        const Response slowRelease = measure (0.001, 1.0);
        EXPECT_LT (fast.attack, slowAttack.attack) << modeNames[mode];
        EXPECT_LT (fast.release, slowRelease.release) << modeNames[mode];
        EXPECT_LT (fast.attack, size_t (0.05 * standardRate)) << modeNames[mode];
        EXPECT_LT (slowRelease.release, size_t (3.0 * standardRate)) << modeNames[mode] << ": recovers within 3 s";
    }
}

TEST (CompressorState, GainsDoNotDependOnTheBlockSize)
{
    std::vector<double> x = sine (dbToGain (-40.0), 440.0, 4800);
    const auto loud = sine (dbToGain (0.0), 3000.0, 9600, x.size());
    x.insert (x.end(), loud.begin(), loud.end());
    for (int32_t mode = 0; mode <= CompressorState::modeBroadcast; ++mode)
    {
        CompressorState a = configured (mode, 3.0);
        CompressorState b = configured (mode, 3.0);
        EXPECT_EQ (gains (a, x, 32), gains (b, x, 1)) << modeNames[mode];
    }
}

TEST (CompressorState, ZirraPairGivesEachLaneExactlyItsLoneGains)
{
    // Two "Zirra" lanes with their own settings and programme, run as a pair and each alone:
    // below the threshold, over it, deep into the curve's floor, and bursts after silence, so
    // that on the same sample the lanes take different branches of the detector.
    struct Lane
    {
        double ratio, attack, release;
        double quietDb, loudDb, hz;
    };
    const Lane cases[][2] = {
        { { 2.0, 0.05, 0.1, -40.0, 0.0, 440.0 }, { 2.0, 0.05, 0.1, -30.0, -10.0, 3000.0 } },
        { { 4.0, 0.005, 0.2, -60.0, 6.0, 100.0 }, { 1.5, 0.02, 0.05, -14.0, -20.0, 7000.0 } },
        { { 10.0, 0.001, 1.0, -20.0, 12.0, 1000.0 }, { 3.0, 0.1, 0.01, -90.0, 3.0, 60.0 } },
    };
    constexpr size_t half = 9600;
    for (const auto& c : cases)
        for (const int blockSize : { 32, 7 })
        {
            CompressorState alone[2], pair[2];
            std::vector<double> x[2];
            for (int k = 0; k < 2; ++k)
            {
                alone[k] = pair[k] = configured (CompressorState::modeZirra, c[k].ratio, c[k].attack, c[k].release);
                x[k] = sine (dbToGain (c[k].quietDb), c[k].hz, half);
                const auto loud = sine (dbToGain (c[k].loudDb), c[k].hz * 1.5, half, half);
                x[k].insert (x[k].end(), loud.begin(), loud.end());
                // Silence on one lane while the other plays, then a burst.
                std::fill (x[k].begin() + long (half / 2 + 1000 * size_t (k)), x[k].begin() + long (half), 0.0);
            }
            std::vector<double> together[2];
            CompressorOutput out[2];
            MonoSampleBlock in[2];
            for (size_t start = 0, n = 0; start < x[0].size(); start += n)
            {
                n = std::min (x[0].size() - start, size_t (blockSize));
                for (int k = 0; k < 2; ++k)
                {
                    in[k].count = int (n);
                    std::copy (x[k].begin() + long (start), x[k].begin() + long (start + n), in[k].data);
                    out[k].prepare (int (n));
                }
                CompressorState::processPair (pair, in[0], in[1], out);
                for (int k = 0; k < 2; ++k)
                    together[k].insert (together[k].end(), out[k].gain.data, out[k].gain.data + n);
            }
            for (int k = 0; k < 2; ++k)
            {
                EXPECT_EQ (together[k], gains (alone[k], x[k], blockSize)) << "ratio " << c[k].ratio << ", lane " << k;
                EXPECT_EQ (pair[k].displayLevelDb(), alone[k].displayLevelDb());
            }
        }
}

TEST (CompressorState, ResetClearsEveryHistoryButKeepsSettings)
{
    const auto loud = sine (1.0, 700.0, 24000);
    const auto probe = sine (dbToGain (-10.0), 1000.0, 4800);
    for (int32_t mode = 0; mode <= CompressorState::modeBroadcast; ++mode)
    {
        CompressorState fresh = configured (mode, 4.0);
        CompressorState used = configured (mode, 4.0);
        gains (used, loud);
        used.reset();
        EXPECT_EQ (used.displayLevelDb(), mode == CompressorState::modeBroadcast ? -200.0 + 3.08 : -200.0) << modeNames[mode];
        // Equal to rounding: a steady state rebuilt from other coefficients may differ in the last bit.
        const auto a = gains (used, probe);
        const auto b = gains (fresh, probe);
        for (size_t i = 0; i < a.size(); ++i)
            ASSERT_NEAR (a[i], b[i], 1e-12) << modeNames[mode] << " sample " << i;
    }
}

TEST (CompressorState, SilenceGivesUnityGainAndTheFloorLevel)
{
    const std::vector<double> silence (4800, 0.0);
    for (int32_t mode = 0; mode <= CompressorState::modeBroadcast; ++mode)
    {
        CompressorState s = configured (mode, 4.0);
        for (double g : gains (s, silence))
            ASSERT_NEAR (g, 1.0, 1e-12) << modeNames[mode];
        // "Leveler" floors its level at -60 dB; the others read -200 dB.
        if (mode == CompressorState::modeBroadcast)
            EXPECT_EQ (s.broadcast.detector.levelDb, -200.0);
        else
            EXPECT_NEAR (s.displayLevelDb(), mode == CompressorState::modeLeveler ? -60.0 : -200.0, 1e-9) << modeNames[mode];
    }
}

TEST (CompressorState, UnsetStateStillGivesFiniteGains)
{
    // Constructed and reset, but with no rate, times or threshold applied yet, every mode must
    // give finite gains: before the settings arrive nothing may be divided by a zero frequency.
    const auto x = sine (0.9, 1000.0, 4410);
    for (int32_t mode = 0; mode <= CompressorState::modeBroadcast; ++mode)
    {
        CompressorState s;
        s.mode = mode;
        s.reset();
        for (double g : gains (s, x))
            ASSERT_TRUE (std::isfinite (g) && g > 0.0 && g <= 1.0 + 1e-9) << modeNames[mode] << " gain " << g;
    }
}

TEST (CompressorState, ModeChangeResumesTheModesOwnState)
{
    CompressorState s = configured (CompressorState::modeZirra, 4.0);
    gains (s, sine (1.0, 1000.0, 9600));
    const double held = s.zirra.heldGain;
    EXPECT_LT (held, 0.9);

    s.mode = CompressorState::modeSigma;
    s.setTimeConstants (0.01, 0.1);
    s.setThresholdRatio (dbToGain (thresholdDb), 4.0);
    gains (s, sine (0.01, 1000.0, 9600));
    EXPECT_EQ (s.zirra.heldGain, held) << "a mode that does not run stands still";

    s.mode = CompressorState::modeZirra;
    const auto g = gains (s, std::vector<double> (1, 0.0));
    EXPECT_LT (g[0], 0.95) << "Zirra resumes from its held gain, not from unity";
}

TEST (CompressorState, SettingsMapping)
{
    // "Sigma" picks its detector by the attack time.
    struct SigmaCase
    {
        double attack;
        double trimDb;
    };
    const SigmaCase sigma[] = { { 0.009, 0.547 }, { 0.010, 1.536 }, { 0.024, 1.536 }, { 0.025, 2.237 }, { 0.5, 2.237 } };
    for (const auto& c : sigma)
    {
        CompressorState s = configured (CompressorState::modeSigma, 2.0, c.attack);
        EXPECT_NEAR (gainToDb (s.alphaSigma.detectorGain), c.trimDb, 1e-12) << c.attack;
        EXPECT_FALSE (s.alphaSigma.programDependent);
    }
    CompressorState alpha = configured (CompressorState::modeAlpha, 2.0, 0.2);
    EXPECT_NEAR (gainToDb (alpha.alphaSigma.detectorGain), 0.878, 1e-12);
    EXPECT_TRUE (alpha.alphaSigma.programDependent);

    // Each operation writes the current mode's group only.
    CompressorState s = configured (CompressorState::modeSigma, 2.0);
    const auto sigmaCurve = s.alphaSigma.ratioCurve;
    const double sigmaAttack = s.alphaSigma.gainFollower.attackCoefficient;
    s.mode = CompressorState::modeLeveler;
    s.setTimeConstants (0.3, 1.5);
    s.setThresholdRatio (dbToGain (-3.0), 8.0);
    EXPECT_EQ (s.alphaSigma.ratioCurve.row, sigmaCurve.row);
    EXPECT_EQ (s.alphaSigma.ratioCurve.threshold, sigmaCurve.threshold);
    EXPECT_EQ (s.alphaSigma.gainFollower.attackCoefficient, sigmaAttack);
    EXPECT_NEAR (s.leveler.thresholdDb, -3.0, 1e-12);
    EXPECT_DOUBLE_EQ (s.leveler.attackFrequency, compressor_design::tenDbFrequency (0.3, standardRate));
    EXPECT_EQ (s.attackTime, 0.3);
    EXPECT_EQ (s.releaseTime, 1.5);

    // "Broadcast": the low band runs at twice, the high band at half the times.
    CompressorState b = configured (CompressorState::modeBroadcast, 2.0, 0.01, 0.2);
    const double bandTimes[3] = { 0.02, 0.01, 0.005 };
    const double rangeDb[3] = { -12.0, -14.0, -16.0 };
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_EQ (b.broadcast.bands[k].fastAttack, compressor_design::exactOnePoleCoefficient (bandTimes[k], standardRate)) << k;
        EXPECT_EQ (b.broadcast.bands[k].fastRelease, compressor_design::exactOnePoleCoefficient (bandTimes[k] * 20, standardRate)) << k;
        EXPECT_EQ (b.broadcast.bands[k].rangeDb, rangeDb[k]);
        EXPECT_EQ (b.broadcast.bands[k].kneeHalfWidthDb, 6.0);
    }
}

TEST (CompressorState, DryMixTransformsTheGains)
{
    const auto x = sine (1.0, 1000.0, 9600);
    CompressorState plain = configured (CompressorState::modeSigma, 4.0);
    const auto g = gains (plain, x);

    struct Case
    {
        bool amountMode;
        double amountPercent;
        double dryLevelDb;
        double scale;
        double offset;
    };
    const Case cases[] = {
        { false, 0.0, -10.0, 1.0, dbToGain (-10.0) }, // "Dry Mix" at -10 dB adds the input at lin(-10)
        { true, 0.0, -60.0, 1.0, 0.0 },               // "Dry Amount" 0 %: unchanged
        { true, 25.0, -60.0, 0.75, 0.25 },
        { true, 100.0, -60.0, 0.0, 1.0 },             // only the input
    };
    for (const auto& c : cases)
    {
        CompressorState s = configured (CompressorState::modeSigma, 4.0);
        s.setDryMix (c.amountMode, c.amountPercent, dbToGain (c.dryLevelDb));
        const auto mixed = gains (s, x);
        for (size_t i = 0; i < g.size(); i += 97)
            ASSERT_NEAR (mixed[i], g[i] * c.scale + c.offset, 1e-15) << c.amountPercent << " % " << c.dryLevelDb << " dB";
    }
}

TEST (CompressorState, LevelerHysteresisHoldsOneDbWhileDeepeningAndFollowsWhenShrinking)
{
    CompressorState s = configured (CompressorState::modeLeveler, 10.0);
    gains (s, sine (dbToGain (thresholdDb + 20.0), 1000.0, size_t (2 * standardRate)));
    const auto& l = s.leveler;
    EXPECT_NEAR (l.heldGrDb - l.smoothedGrDb, 1.0, 0.05);
    gains (s, sine (dbToGain (thresholdDb + 10.0), 1000.0, size_t (2 * standardRate)));
    // Once the reduction has shrunk the output follows it again (to the tone's small ripple).
    EXPECT_NEAR (l.heldGrDb, l.smoothedGrDb, 0.02);
}
} // namespace
