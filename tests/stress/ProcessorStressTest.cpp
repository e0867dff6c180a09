// Editor-side setters on one thread while another runs processing under the callback lock, as a
// host does. Built into its own executable and run under ThreadSanitizer (label "stress"): any
// data race between the change path, the state operations and processing is reported there.
#include "../processor/ArrayEngineProduct.h"
#include "../processor/FixedPlayHead.h"
#include "tests/framework/TempFolders.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
    /** Blocks the audio thread processes, and frames per block. */
    constexpr int audioBlocks = 200000;
    constexpr int blockFrames = 256;
}

TEST (ProcessorStressTest, EditorSettersRaceProcessingWithoutDataRaces)
{
    TempConfigHome home;
    ArrayEngineProduct product;
    product.prepareToPlay (48000.0, blockFrames);
    product.setRateAndBufferSizeDetails (48000.0, blockFrames);

    FixedPlayHead hostA, hostB;
    std::atomic<bool> audioDone { false };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, blockFrames);
        juce::MidiBuffer midi;
        auto* automated = product.getParameters()[TestProduct::trim];

        for (int block = 0; block < audioBlocks; ++block)
        {
            buffer.clear();
            buffer.setSample (0, 0, 0.5f);

            // Hosts hand over automation and their play head on the audio thread.
            automated->setValue ((float) (block % 100) / 100.0f);
            product.setPlayHead ((block & 1) != 0 ? &hostA : &hostB);

            const juce::ScopedLock sl (product.getCallbackLock());
            product.processBlock (buffer, midi);
        }

        audioDone = true;
    });

    juce::Random random (7);
    juce::MemoryBlock state;
    int round = 0;

    while (! audioDone)
    {
        const int index = random.nextInt (TestProduct::numParameters);
        product.stateController.beginGesture (index);
        product.setParameterFromGui (index, random.nextFloat());
        product.stateController.endGesture (index);

        switch (round++ % 8)
        {
            case 0: product.setCurrentProgram (random.nextInt (product.getNumPrograms())); break;
            case 1: product.stateController.selectB(); product.stateController.selectA(); break;
            case 2: product.stateController.undo(); break;
            case 3: product.flushParameterChangesToHost(); product.notifyHostOfStateChange(); break;
            case 4: product.getStateInformation (state); break;
            case 5: product.setStateInformation (state.getData(), (int) state.getSize()); break;
            case 6: product.makeUniqueInstanceName ("Stress " + juce::String (round % 3), false); break;
            default: break;
        }

        product.requestValue (random.nextInt (DataInterface::numDataIds));
        receiveProcessorReplies (product);
        sendDirtyParameters (product);
        product.getInstanceName();
    }

    audio.join();
    ::testing::Test::RecordProperty ("editorRounds", round);
    EXPECT_GT (round, 0);
    EXPECT_GT (product.engineWrites, 0);
}
