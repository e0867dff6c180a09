// Real-time safety of the processor base: once prepared, what the base does on the host's audio
// thread (the single-precision conversion, in pieces when a block is longer than announced, the
// change path, host automation and bypass writes, play-head swaps and position queries) makes no
// heap call and takes no lock. The callback lock is the wrapper's and is taken outside the count.
#include "../dsp_rt/ProcessHooks.h"
#include "../processor/TestProduct.h"
#include "tests/framework/TempFolders.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
    /** Frames the product passes to its engine at a time. */
    constexpr int subBlockFrames = 32;

    /** A product whose engine is a plain array, driven the way the real product drives the
        change path: everything pending at the start of a block, one more after each sub-block. */
    struct RealtimeProduct : TestProduct
    {
        void parameterChanged (int index) override
        {
            engine[(size_t) index] = param (index).getPlainValue();
            ++engineWrites;
        }

        void processDouble (juce::AudioBuffer<double>& buffer, juce::MidiBuffer&, bool) override
        {
            applyChangedParameters();

            for (int start = 0; start < buffer.getNumSamples(); start += subBlockFrames)
            {
                const int n = juce::jmin (subBlockFrames, buffer.getNumSamples() - start);
                buffer.applyGain (start, n, (double) juce::Decibels::decibelsToGain (engine[gain]));
                refreshNextParameter (n);
            }

            if (auto* head = getPlayHead())
                positionsSeen += head->getPosition().hasValue() ? 1 : 0;
        }

        std::array<double, numParameters> engine {};
        int engineWrites = 0;
        int positionsSeen = 0;
    };

    struct HostPlayHead : juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setTimeInSamples (samples);
            return info;
        }

        juce::int64 samples = 0;
    };
}

TEST (ProcessorRealtimeTest, AudioThreadWorkMakesNoHeapCallAndTakesNoLock)
{
    TempConfigHome home;
    RealtimeProduct product;
    constexpr int announced = 256;
    product.prepareToPlay (48000.0, announced);

    // Blocks as hosts send them: the announced size, longer ones (passed on in pieces), short
    // ones and an empty one; built before counting, as a wrapper builds its views beforehand.
    juce::AudioBuffer<float> storage (2, 4 * announced + 17);
    const int sizes[] = { announced, 4 * announced + 17, announced + 1, 31, 1, 0 };
    std::vector<std::unique_ptr<juce::AudioBuffer<float>>> blocks;
    for (int frames : sizes)
        blocks.push_back (std::make_unique<juce::AudioBuffer<float>> (storage.getArrayOfWritePointers(), 2, frames));

    juce::MidiBuffer midi;
    HostPlayHead hostA, hostB;
    auto* automated = product.getParameters()[TestProduct::gain];
    auto* bypass = product.getBypassParameter();
    ASSERT_NE (bypass, nullptr);

    const auto runBlocks = [&] (int rounds)
    {
        for (int round = 0; round < rounds; ++round)
        {
            for (int i = 0; i < TestProduct::numParameters; ++i)
                product.param (i).setChangeFlag (Parameter::engineChange);

            for (auto& block : blocks)
            {
                storage.setSample (0, 0, 0.5f);
                automated->setValue ((float) (round % 10) / 10.0f);
                bypass->setValue ((round & 1) != 0 ? 1.0f : 0.0f);
                product.setPlayHead ((round & 1) != 0 ? &hostA : &hostB);

                product.processBlock (*block, midi);
                product.processBlockBypassed (*block, midi);
            }
        }
    };

    const juce::ScopedLock callbackLock (product.getCallbackLock());
    runBlocks (1);   // first calls of anything lazily built happen outside the count

    const int writesBefore = product.engineWrites;
    rtcheck::clearAllowedLocks();
    rtcheck::begin();
    runBlocks (20);
    const auto counts = rtcheck::end();

    EXPECT_EQ (counts.heapCalls, 0u);
    EXPECT_EQ (counts.foreignLocks, 0u);
    EXPECT_GT (product.engineWrites, writesBefore) << "the change path had work to do";
    EXPECT_GT (product.positionsSeen, 0);
    EXPECT_TRUE (product.param (TestProduct::bypass).getBoolValue()) << "the last bypass write was on";
}
