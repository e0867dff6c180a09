/*
 * Tests a peak level detector that takes each block's rectified peak through a first-order
 * envelope filter and turns it into a dB level, which rises at once and falls per frame by the
 * release recursion with coefficients r0, r1 and r2. Every test calls setCoefficients and then
 * reset before processing.
 */
#include "dsp/core/EngineConstants.h"
#include "dsp/modules/PeakLevelDetector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
using namespace vantel;

struct PeakLevelDetectorTest : ::testing::Test
{
    PeakLevelDetector detector;
    static constexpr double rate = 48000.0;

    void SetUp() override
    {
        // Pass-through envelope (so the block peak is the level), 0.3 s-style release.
        detector.setCoefficients (rate, 0.5305164769729844, rate);
        detector.reset (levelFloorDb);
    }
};

TEST_F (PeakLevelDetectorTest, SilenceReadsTheFloor)
{
    const std::vector<double> zeros (32, 0.0);
    detector.process (zeros.data(), 32);
    EXPECT_EQ (detector.levelDb, -200.0);
}

TEST_F (PeakLevelDetectorTest, InstantRiseSmoothedFallPerFrame)
{
    std::vector<double> block (32, 0.0);
    block[7] = -1.0;
    detector.levelDb = -40.0;
    detector.process (block.data(), 32);
    // The rise is immediate: the block's peak |-1| is 1, which is 0 dB, so the level jumps
    // straight from -40 dB to 0.
    EXPECT_EQ (detector.levelDb, 0.0);

    // A silent block of 32 frames falls exactly as 32 release steps towards -200 dB.
    double expected = 0.0;
    double previous = 0.0;
    for (int i = 0; i < 32; ++i)
    {
        // Mirrors the release recursion frame by frame. After the first step the previous target
        // is also the floor, so the second term keeps pulling towards -200.
        expected = detector.r0 * -200.0 + detector.r1 * previous + detector.r2 * expected;
        previous = -200.0;
    }
    const std::vector<double> zeros (32, 0.0);
    detector.process (zeros.data(), 32);
    EXPECT_DOUBLE_EQ (detector.levelDb, expected);
    EXPECT_LT (detector.levelDb, 0.0);
    EXPECT_GT (detector.levelDb, -1.0); // a 0.3 s release moves far less than 1 dB in 32 frames
}

TEST_F (PeakLevelDetectorTest, EmptyBlockChangesNothing)
{
    const double sample = 0.5;
    detector.process (&sample, 1);
    // The copy is taken after one real sample, so the history fields being compared hold nonzero
    // values.
    const PeakLevelDetector before = detector;
    detector.process (&sample, 0);
    EXPECT_EQ (detector.levelDb, before.levelDb);
    EXPECT_EQ (detector.previousSmoothed, before.previousSmoothed);
    EXPECT_EQ (detector.x1, before.x1);
    EXPECT_EQ (detector.y1, before.y1);
}

TEST (PeakLevelDetector, EnvelopeFilterSmoothsTheRectifiedInput)
{
    PeakLevelDetector detector;
    detector.setCoefficients (318.30988618379064, 0.5305164769729844, 48000.0);
    detector.reset (levelFloorDb);
    EXPECT_DOUBLE_EQ (detector.b0, detector.b1);
    EXPECT_NEAR (detector.b0 + detector.b1 + detector.a1, 1.0, 1e-15); // unity DC gain
    // A constant full-scale signal (alternating sign) settles at 0 dB.
    std::vector<double> block (32);
    // The alternating signs rectify to a constant 1.0, which should read 0 dB.
    for (int i = 0; i < 32; ++i)
        block[(size_t) i] = (i % 2) ? -1.0 : 1.0;
    // 200 blocks of 32 frames is 6400 frames, long enough for the envelope filter and the release
    // smoothing to settle.
    for (int b = 0; b < 200; ++b)
        detector.process (block.data(), 32);
    EXPECT_NEAR (detector.levelDb, 0.0, 1e-9);
}
} // namespace
