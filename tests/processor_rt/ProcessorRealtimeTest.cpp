// Real-time safety of the processor base: once prepared, what the base does on the host's audio
// thread (the single-precision conversion, in pieces when a block is longer than announced, the
// change path, host automation and bypass writes, play-head swaps and position queries) makes no
// heap call and takes no lock. The callback lock is the wrapper's and is taken outside the count.
#include "../dsp_rt/ProcessHooks.h"
#include "../processor/ArrayEngineProduct.h"
#include "../processor/FixedPlayHead.h"
#include "tests/framework/TempFolders.h"

#include <gtest/gtest.h>

TEST (ProcessorRealtimeTest, AudioThreadWorkMakesNoHeapCallAndTakesNoLock)
{
    TempConfigHome home;
    ArrayEngineProduct product;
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
    FixedPlayHead hostA, hostB;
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
