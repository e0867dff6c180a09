#include "dsp/modules/BroadcastBands.h"
#include "dsp/modules/CompressorState.h"
#include "dsp/modules/LevelMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using namespace vantel;

constexpr double rate = 48000.0;

CompressorState broadcastState (double thresholdDb, double ratio)
{
    CompressorState s;
    s.mode = CompressorState::modeBroadcast;
    s.setSampleRate (rate);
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
            lane.data[i] = amplitude * std::sin (2.0 * 3.141592653589793 * hz * (start + i) / rate);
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
                lane.data[i] = 2.0 * std::sin (2.0 * 3.141592653589793 * toneHz[band] * (start + i) / rate);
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
    b.init();
    b.setSampleRate (44100.0);
    CompressorOutput out;
    MonoSampleBlock in;
    in.count = 32;
    for (int i = 0; i < 32; ++i)
        in.data[i] = std::sin (0.05 * i);
    out.prepare (32);
    b.process (in, out);
    const BiquadFilter low = b.lowSplit.sections[1];
    const BiquadFilter high = b.recombine[2].sections[0];
    b.setSampleRate (88200.0);
    EXPECT_EQ (b.lowSplit.sectionCount, 2);
    EXPECT_EQ (b.lowSplit.sections[1].y1, low.y1);
    EXPECT_EQ (b.lowSplit.sections[1].x2, low.x2);
    EXPECT_NE (b.lowSplit.sections[1].b0, low.b0);
    EXPECT_EQ (b.recombine[2].sections[0].y2, high.y2);
    EXPECT_EQ (b.bands[0].powerAverage.a.ring.size(), 8u); // n = ceil(0.00015 * 88200) = 14
}
} // namespace
