#include "dsp/modules/BandCompressor.h"
#include "dsp/modules/BroadcastBands.h"
#include "dsp/modules/CompressorState.h"
#include "dsp/modules/LevelMath.h"

#include "SignalHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
using namespace vantel;

using testsignals::standardRate;

CompressorState broadcastState (double thresholdDb, double ratio)
{
    CompressorState s;
    s.mode = CompressorState::modeBroadcast;
    s.prepare (standardRate);
    s.setTimeConstants (0.01, 0.2);
    s.setThresholdRatio (dbToGain (thresholdDb), ratio);
    s.reset();
    return s;
}

// Runs a sine through split, band gains and recombination; returns the output's amplitude
// (RMS times sqrt 2) over the last `tail` samples, a whole number of periods.
double outputAmplitude (CompressorState& s, double hz, double amplitude, int samples, int tail)
{
    CompressorOutput out;
    MonoSampleBlock lane;
    double sumSquares = 0.0;
    for (int start = 0; start < samples; start += 32)
    {
        lane.count = 32;
        for (int i = 0; i < 32; ++i)
            lane.data[i] = amplitude * std::sin (2.0 * 3.141592653589793 * hz * (start + i) / standardRate);
        out.prepare (32);
        s.process (lane, out);
        EXPECT_EQ (out.isMultiband, 1);
        s.applyGain (out, lane);
        if (start >= samples - tail)
            for (int i = 0; i < 32; ++i)
                sumSquares += lane.data[i] * lane.data[i];
    }
    return std::sqrt (2.0 * sumSquares / tail);
}

TEST (BroadcastBands, BandsRecombineFlatWithoutCompression)
{
    // With every band gain at 1 ("Dry Amount" 100 %) the lane is the input through an all-pass:
    // the same amplitude at every frequency, across both crossovers.
    for (const double hz : { 40.0, 150.0, 200.0, 300.0, 1000.0, 6100.0, 12000.0 })
    {
        CompressorState s = broadcastState (-20.0, 4.0);
        s.setDryMix (true, 100.0, 0.0);
        EXPECT_NEAR (outputAmplitude (s, hz, 0.5, 48000, 4800), 0.5, 0.5 * 1e-4) << hz << " Hz";
    }
}

TEST (BroadcastBands, BandGainsEqualGiveTheScaledAllPass)
{
    // Low and mid bands held at the same gain (high band too): the output is that gain times the
    // all-passed input. Check with a tone below the threshold, where every band gain is 1, and
    // with a "Dry Mix" offset that adds 0.5 to each gain: 1.5 times the all-pass.
    for (const double hz : { 100.0, 1000.0, 9000.0 })
    {
        CompressorState s = broadcastState (0.0, 4.0);
        s.setDryMix (false, 0.0, 0.5);
        EXPECT_NEAR (outputAmplitude (s, hz, 0.01, 48000, 4800), 0.015, 0.015 * 1e-4) << hz << " Hz";
    }
}

TEST (BroadcastBands, ReductionNeverExceedsTheBandsRange)
{
    const double rangeDb[3] = { -12.0, -14.0, -16.0 };
    const double toneHz[3] = { 60.0, 1000.0, 15000.0 };
    for (int band = 0; band < 3; ++band)
    {
        CompressorState s = broadcastState (-30.0, 10.0);
        CompressorOutput out;
        MonoSampleBlock lane;
        double smallest = 1.0;
        for (int start = 0; start < 96000; start += 32)
        {
            lane.count = 32;
            for (int i = 0; i < 32; ++i)
                lane.data[i] = 2.0 * std::sin (2.0 * 3.141592653589793 * toneHz[band] * (start + i) / standardRate);
            out.prepare (32);
            s.process (lane, out);
            const MonoSampleBlock* g[3] = { &out.bandLowGain, &out.bandMidGain, &out.bandHighGain };
            for (int i = 0; i < 32; ++i)
                smallest = std::min (smallest, g[band]->data[i]);
        }
        EXPECT_GE (gainToDb (smallest), rangeDb[band] - 1e-9) << band;
        EXPECT_LT (gainToDb (smallest), rangeDb[band] + 0.5) << band << ": a tone 30 dB over reaches its floor";
    }
}

TEST (BroadcastBands, RateChangeKeepsTheCascadeHistories)
{
    BroadcastBands b;
    b.prepare (44100.0);
    CompressorOutput out;
    MonoSampleBlock in;
    in.count = 32;
    for (int i = 0; i < 32; ++i)
        in.data[i] = std::sin (0.05 * i);
    out.prepare (32);
    b.process (in, out);
    const BiquadFilter low = b.lowSplit.sections[1];
    const BiquadFilter high = b.recombine[2].sections[0];
    b.prepare (88200.0);
    EXPECT_EQ (b.lowSplit.sectionCount, 2);
    EXPECT_EQ (b.lowSplit.sections[1].y1, low.y1);
    EXPECT_EQ (b.lowSplit.sections[1].x2, low.x2);
    EXPECT_NE (b.lowSplit.sections[1].b0, low.b0);
    EXPECT_EQ (b.recombine[2].sections[0].y2, high.y2);
    EXPECT_EQ (b.bands[0].powerAverage.a.ring.size(), 8u); // n = ceil(0.00015 * 88200) = 14
}
// One band held on its range floor (a tone far over the threshold: the target is exactly -12 dB),
// then silence. While the reduction deepens half of it migrates into the slow stage; in silence
// (target above the current reduction) each stage decays by its own release step alone.
TEST (BandCompressor, SlowStageHoldsALongReductionAndEachStageReleasesAlone)
{
    struct Case
    {
        double loudSeconds;
        double slowAtLeastDb; // the slow stage's share after the loud part lies in [slowAtLeastDb, slowAtMostDb]
        double slowAtMostDb;
    };
    const Case cases[] = { { 0.05, -0.2, 0.0 }, { 10.0, -6.0, -2.0 } };
    for (const auto& c : cases)
    {
        BandCompressor band;
        band.prepare (standardRate);
        band.setTimeConstants (0.01, 0.1, standardRate);
        band.thresholdDb = -30.0;
        band.ratio = 4.0;
        band.kneeHalfWidthDb = 3.0;
        band.rangeDb = -12.0;
        band.rangeKneeDb = 4.0;

        MonoSampleBlock in;
        MonoSampleBlock gains;
        long sample = 0;
        double deepestDb = 0.0;
        const auto run = [&] (long length, double amplitude)
        {
            for (long done = 0; done < length; done += 32)
            {
                const int n = int (std::min (32L, length - done));
                in.count = gains.count = n;
                for (int i = 0; i < n; ++i, ++sample)
                    in.data[i] = amplitude * std::sin (0.5 * 3.141592653589793 * double (sample % 4) + 0.3);
                band.process (in, gains);
                deepestDb = std::min (deepestDb, band.fastStageDb + band.slowStageDb);
                EXPECT_NEAR (gainToDb (gains.data[n - 1]), band.fastStageDb + band.slowStageDb, 1e-9);
            }
        };

        run (long (c.loudSeconds * standardRate), 1.0);
        EXPECT_GE (deepestDb, -12.0) << c.loudSeconds;
        EXPECT_LT (band.fastStageDb + band.slowStageDb, -11.5) << c.loudSeconds;
        EXPECT_GE (band.slowStageDb, c.slowAtLeastDb) << c.loudSeconds;
        EXPECT_LE (band.slowStageDb, c.slowAtMostDb) << c.loudSeconds;

        // Let the detector fall below the threshold, then time both releases.
        run (long (0.05 * standardRate), 0.0);
        const double fast = band.fastStageDb;
        const double slow = band.slowStageDb;
        const long releaseSamples = long (0.5 * standardRate);
        run (releaseSamples, 0.0);
        EXPECT_NEAR (band.fastStageDb / fast, std::pow (1.0 - band.fastRelease, double (releaseSamples)), 1e-9) << c.loudSeconds;
        EXPECT_NEAR (band.slowStageDb / slow, std::pow (1.0 - band.slowRelease, double (releaseSamples)), 1e-9) << c.loudSeconds;
    }
}
} // namespace
