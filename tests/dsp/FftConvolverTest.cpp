#include "dsp/metering/FftConvolver.h"

#include "dsp/core/FirDesign.h"
#include "SignalHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
using vantel::FftConvolver;

constexpr uint32_t blockLength = 1152;
constexpr uint32_t kernelTaps = 1025;

std::vector<double> meterKernel()
{
    const std::unique_ptr<float[]> taps (vantel::designWindowedSincFir (kernelTaps, vantel::SincWindow::BlackmanHarris4, 0, 8.0));
    return std::vector<double> (taps.get(), taps.get() + kernelTaps);
}

std::vector<float> run (FftConvolver& convolver, const std::vector<double>& input)
{
    std::vector<float> output;
    output.reserve (input.size());
    for (double x : input)
        output.push_back (convolver.processSample (float (x)));
    return output;
}

TEST (FftConvolver, ConstructionChoosesTheBlockAndKernel)
{
    const FftConvolver convolver;
    EXPECT_EQ (FftConvolver::chooseBlockLength (kernelTaps), blockLength); // 2^7 3^2
    EXPECT_EQ (convolver.blockLength, blockLength);
    EXPECT_EQ (convolver.fftLength, 2 * blockLength);
    EXPECT_EQ (convolver.phaseCount, 4u);
    EXPECT_EQ (convolver.kernelDelay, 512u);
    EXPECT_EQ (convolver.writeIndex, 0);
    for (const auto* block : { &convolver.inputBlock, &convolver.outputBlocks[0], &convolver.kernelSpectrum, &convolver.workBlock })
    {
        EXPECT_EQ (block->count, 2 * blockLength);
        EXPECT_EQ (reinterpret_cast<std::uintptr_t> (block->data) % 64, 0u);
    }
}

// Over several blocks of noise the output is the linear convolution with 4 x kernel, delayed by
// exactly one block; the first block reads 0.
TEST (FftConvolver, MatchesDirectConvolutionDelayedByOneBlock)
{
    FftConvolver convolver;
    const auto kernel = meterKernel();
    const auto input = testsignals::whiteNoise (4 * blockLength + 300, 5u);
    const auto output = run (convolver, input);

    double worst = 0.0;
    for (std::size_t t = 0; t < output.size(); ++t)
    {
        double direct = 0.0;
        for (std::size_t i = 0; i < kernelTaps && i + blockLength <= t; ++i)
            direct += 4.0 * kernel[i] * double (float (input[t - blockLength - i]));
        if (t < blockLength)
        {
            ASSERT_EQ (output[t], 0.0f) << t;
        }
        worst = std::max (worst, std::abs (double (output[t]) - direct));
    }
    EXPECT_LT (worst, 2e-5);
}

TEST (FftConvolver, ImpulsePeaksAtTheKernelCentreOneBlockLater)
{
    FftConvolver convolver;
    const auto kernel = meterKernel();
    const std::size_t at = 700; // straddles a block boundary on its way out
    const auto output = run (convolver, testsignals::impulse (at + blockLength + kernelTaps + 10, at));
    for (std::size_t i = 0; i < kernelTaps; ++i)
        ASSERT_NEAR (output[at + blockLength + i], 4.0 * kernel[i], 1e-6) << i;
    const auto peak = std::max_element (output.begin(), output.end()) - output.begin();
    EXPECT_EQ (std::size_t (peak), at + blockLength + 512);
    EXPECT_NEAR (output[std::size_t (peak)], 4.0 * kernel[512], 1e-6);
}

// The meter's use: each frame followed by three zeros. The four phases of a constant frame sum to
// four times the constant, so their mean is the constant.
TEST (FftConvolver, FourPhasesOfAConstantAverageToIt)
{
    FftConvolver convolver;
    const double c = 0.375;
    std::vector<double> input;
    for (int frame = 0; frame < 1000; ++frame)
        input.insert (input.end(), { c, 0.0, 0.0, 0.0 });
    const auto output = run (convolver, input);
    for (std::size_t frame = 800; frame < 1000; ++frame)
    {
        const double sum = output[4 * frame] + output[4 * frame + 1] + output[4 * frame + 2] + output[4 * frame + 3];
        ASSERT_NEAR (sum, 4.0 * c, 1e-5) << frame;
    }
}

// The meter's frame step is four sample steps (the frame, three zeros), bit for bit, across block
// ends and a restart.
TEST (FftConvolver, FrameStepGivesTheSampleStepsBitForBit)
{
    FftConvolver bySample, byFrame;
    const auto frames = testsignals::whiteNoise (3 * blockLength / 4 + 100, 11u);
    for (int round = 0; round < 2; ++round)
    {
        for (std::size_t f = 0; f < frames.size(); ++f)
        {
            float y[4];
            byFrame.processFrame (float (frames[f]), y);
            for (int k = 0; k < 4; ++k)
                ASSERT_EQ (y[k], bySample.processSample (k == 0 ? float (frames[f]) : 0.0f)) << round << ", " << f << ", " << k;
        }
        bySample.restart();
        byFrame.restart();
    }
}

// Two convolvers stepped together by frames (one transform for both blocks) give what each gives
// alone, by frames or by single samples (the general transform), across block ends.
TEST (FftConvolver, FramesOfTwoConvolversGiveEachOnesOwnOutput)
{
    FftConvolver left, right, leftAlone, rightAlone;
    const auto l = testsignals::whiteNoise (3 * blockLength / 4 + 100, 12u);
    const auto r = testsignals::whiteNoise (3 * blockLength / 4 + 100, 13u);
    for (std::size_t f = 0; f < l.size(); ++f)
    {
        float yl[4], yr[4], el[4], er[4];
        FftConvolver::processFrames (left, right, float (l[f]), float (r[f]), yl, yr);
        leftAlone.processFrame (float (l[f]), el);
        for (int k = 0; k < 4; ++k)
            er[k] = rightAlone.processSample (k == 0 ? float (r[f]) : 0.0f);
        for (int k = 0; k < 4; ++k)
        {
            ASSERT_EQ (yl[k], el[k]) << f << ", " << k;
            ASSERT_EQ (yr[k], er[k]) << f << ", " << k;
        }
    }
}

TEST (FftConvolver, RestartClearsTheHistory)
{
    FftConvolver convolver;
    run (convolver, testsignals::constant (blockLength + 500, 1.0));
    convolver.restart();
    const auto output = run (convolver, testsignals::constant (blockLength, 0.0));
    EXPECT_TRUE (std::all_of (output.begin(), output.end(), [] (float y) { return y == 0.0f; }));
}
} // namespace
