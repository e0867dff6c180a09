/*
 * Tests the float entry points that feed the product's double processing. Blocks longer than the
 * prepared size are cut into pieces of that size, extra channels are left alone, missing inputs
 * become silence, and double blocks pass through whole.
 */
#include "ProcessorFixture.h"

namespace
{
    struct FloatConversionTest : ProcessorFixture
    {
        // Channel c ramps by (c + 1) × 0.001 per frame, so channel 1 at frame 50 holds 0.1.
        juce::AudioBuffer<float> ramp (int channels, int frames)
        {
            juce::AudioBuffer<float> buffer (channels, frames);
            for (int c = 0; c < channels; ++c)
                for (int i = 0; i < frames; ++i)
                    buffer.setSample (c, i, (float) (c + 1) * 0.001f * (float) i);
            return buffer;
        }

        juce::MidiBuffer midi;
    };
}

TEST_F (FloatConversionTest, LongerBlocksThanAnnouncedArePassedInPreparedPieces)
{
    product->prepareToPlay (48000.0, 64);
    auto buffer = ramp (2, 200);
    const auto input = buffer;

    product->processBlock (buffer, midi);

    // 200 frames at 64 prepared give three full pieces and 200 − 192 = 8. The output is half the
    // input, computed in double and rounded back to float.
    EXPECT_EQ (product->pieces, (std::vector<int> { 64, 64, 64, 8 }));
    EXPECT_FALSE (product->lastBypassed);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 200; ++i)
            ASSERT_EQ (buffer.getSample (c, i), (float) (0.5 * (double) input.getSample (c, i))) << c << " " << i;

    product->processBlockBypassed (buffer, midi);
    EXPECT_TRUE (product->lastBypassed);
}

TEST_F (FloatConversionTest, ExtraChannelsAreIgnoredAndMissingOnesAreSilence)
{
    product->prepareToPlay (48000.0, 128);

    // More channels than the processor has: the third is left alone.
    auto wide = ramp (3, 100);
    const auto wideInput = wide;
    product->processBlock (wide, midi);
    EXPECT_EQ (wide.getSample (2, 50), wideInput.getSample (2, 50));
    EXPECT_EQ (wide.getSample (1, 50), 0.5f * wideInput.getSample (1, 50));

    // Fewer: the missing input is processed as silence and the missing output not written.
    struct Capture : TestProduct
    {
        void processDouble (juce::AudioBuffer<double>& buffer, juce::MidiBuffer&, bool) override
        {
            secondChannelPeak = buffer.getMagnitude (1, 0, buffer.getNumSamples());
        }
        double secondChannelPeak = -1.0;
    };

    product.reset();
    Capture capture;
    capture.prepareToPlay (48000.0, 128);
    auto narrow = ramp (1, 100);
    capture.processBlock (narrow, midi);
    // The double buffer still has a second channel, and its peak of 0 shows that the missing input
    // became silence.
    EXPECT_EQ (capture.secondChannelPeak, 0.0);
}

TEST_F (FloatConversionTest, DoubleBlocksGoStraightToTheProduct)
{
    product->prepareToPlay (48000.0, 16);
    juce::AudioBuffer<double> buffer (2, 100);
    buffer.clear();
    product->processBlock (buffer, midi);
    // 100 frames with 16 prepared are not cut when the block is already double.
    EXPECT_EQ (product->pieces, std::vector<int> { 100 });
}
