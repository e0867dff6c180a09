/*
 * Checks how compressLanes treats two compressor lanes fed unequal tones, with and without
 * linking. The Lanes fixture gives both CompressorState lanes the same settings. Its run method
 * then drives a loud tone on lane 0 and a quiet one on lane 1 through compressLanes, block by
 * block. It keeps copies of the inputs, because the lanes are scaled in place. Each test inspects
 * only the last block: separate gains when unlinked, one averaged gain when linked, and in
 * Broadcast mode shared low and mid band gains with a high band of its own per lane.
 */
#include "dsp/modules/CompressorLanes.h"
#include "dsp/modules/CompressorState.h"
#include "dsp/modules/LevelMath.h"

#include "SignalHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace vantel;

using testsignals::standardRate;

struct Lanes
{
    CompressorState states[2];
    CompressorOutput outputs[2];

    // Both lanes get a -24 dB threshold, ratio 4, 5 ms attack and 100 ms release, and reset is
    // called only after these settings.
    explicit Lanes (int32_t mode)
    {
        for (auto& s : states)
        {
            s.mode = mode;
            s.prepare (standardRate);
            s.setTimeConstants (0.005, 0.1);
            s.setThresholdRatio (dbToGain (-24.0), 4.0);
            s.reset();
        }
    }

    // A loud 1 kHz tone on lane 0 and a quiet 3 kHz tone on lane 1 for `blocks` blocks; the
    // lanes of the last block are left in lane0 and lane1.
    void run (bool linked, int blocks)
    {
        for (int b = 0; b < blocks; ++b)
        {
            lane0.count = lane1.count = 32;
            for (int i = 0; i < 32; ++i)
            {
                // Time counts from the first block, so each tone's phase runs on unbroken across
                // block boundaries.
                const double t = (b * 32 + i) / standardRate;
                input0[i] = lane0.data[i] = 0.9 * std::sin (2.0 * 3.141592653589793 * 1000.0 * t);
                input1[i] = lane1.data[i] = 0.001 * std::sin (2.0 * 3.141592653589793 * 3000.0 * t);
            }
            compressLanes (states, outputs, lane0, lane1, linked);
        }
    }

    MonoSampleBlock lane0;
    MonoSampleBlock lane1;
    double input0[32];
    double input1[32];
};

TEST (CompressorLanes, UnlinkedLanesCompressAlone)
{
    for (const int32_t mode : { CompressorState::modeSigma, CompressorState::modeZirra })
    {
        Lanes l (mode);
        // Only the last of the 1500 blocks is checked, long after the 5 ms attack has pulled lane
        // 0 down.
        l.run (false, 1500);
        for (int i = 0; i < 32; ++i)
        {
            EXPECT_LT (l.outputs[0].gain.data[i], 0.5) << mode;
            EXPECT_NEAR (l.outputs[1].gain.data[i], 1.0, 1e-4) << mode;
            // Exact equality: each lane is scaled in place by exactly the gain it reports.
            EXPECT_EQ (l.lane0.data[i], l.input0[i] * l.outputs[0].gain.data[i]);
            EXPECT_EQ (l.lane1.data[i], l.input1[i] * l.outputs[1].gain.data[i]);
        }
    }
}

TEST (CompressorLanes, LinkedLanesShareTheMeanGain)
{
    Lanes unlinked (CompressorState::modeSigma);
    unlinked.run (false, 1500);
    Lanes linked (CompressorState::modeSigma);
    linked.run (true, 1500);
    for (int i = 0; i < 32; ++i)
    {
        const double g = linked.outputs[0].gain.data[i];
        EXPECT_EQ (linked.outputs[1].gain.data[i], g);
        // Each lane computes its own gain; the link averages them.
        EXPECT_NEAR (g, 0.5 * (unlinked.outputs[0].gain.data[i] + unlinked.outputs[1].gain.data[i]), 1e-12);
        EXPECT_EQ (linked.lane1.data[i], linked.input1[i] * g);
        // laneGain reads the plain gain in this mode, so it gives the shared value.
        EXPECT_EQ (laneGain (linked.outputs[1], i), g);
    }
}

TEST (CompressorLanes, LinkedBroadcastSharesLowAndMidButNotHigh)
{
    Lanes l (CompressorState::modeBroadcast);
    l.run (true, 1500);
    const CompressorOutput& a = l.outputs[0];
    const CompressorOutput& b = l.outputs[1];
    EXPECT_EQ (a.isMultiband, 1);
    bool highDiffers = false;
    for (int i = 0; i < 32; ++i)
    {
        EXPECT_EQ (a.bandLowGain.data[i], b.bandLowGain.data[i]);
        EXPECT_EQ (a.bandMidGain.data[i], b.bandMidGain.data[i]);
        highDiffers = highDiffers || a.bandHighGain.data[i] != b.bandHighGain.data[i];
        // The meters read the smallest of the three band gains.
        EXPECT_EQ (laneGain (a, i), std::min ({ a.bandLowGain.data[i], a.bandMidGain.data[i], a.bandHighGain.data[i] }));
    }
    EXPECT_TRUE (highDiffers) << "the high band stays per lane";
}
} // namespace
