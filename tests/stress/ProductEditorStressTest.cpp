// The product's editor open, ticking on its refresh thread, while another thread plays programme
// through the processor under the callback lock, as a host does during playback: the host writes
// parameters, the user changes the scale, and editors close and open again. Run under
// ThreadSanitizer (label "stress"): the frames' value fetch, the meters fed through the data
// interface, the try-locked parameter application and the count of live editors must not race
// processing.
#include "../product_editor/ProductEditorFixture.h"
#include "product/processor/VantelParamIndex.h"
#include "tools/common/ProgrammeSignal.h"

#include <atomic>
#include <thread>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockFrames = 256;
constexpr int openings = 6;
constexpr int framesPerOpening = 12;

/** Runs the message loop until the condition holds or a generous limit passes. */
bool pumpUntil (const std::function<bool()>& condition)
{
    const auto start = juce::Time::getMillisecondCounter();
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() - start > 60000)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }
    return true;
}
} // namespace

TEST (ProductEditorStressTest, TheEditorTicksWhileProgrammePlaysAndTheHostWrites)
{
    TempConfigHome home;
    OrvaneVantelAudioProcessor processor;
    processor.prepareToPlay (sampleRate, blockFrames);
    const auto programme = vantel::host::makeProgrammeSignal (sampleRate, 1.0);
    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };

    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, blockFrames);
        juce::MidiBuffer midi;
        int position = 0;
        while (! stop)
        {
            for (int c = 0; c < 2; ++c)
                buffer.copyFrom (c, 0, programme, c, position, blockFrames);
            position = (position + blockFrames) % (programme.getNumSamples() - blockFrames);
            const juce::ScopedLock sl (processor.getCallbackLock());
            processor.processBlock (buffer, midi);
            ++blocks;
        }
    });

    const float scales[] = { 1.0f, 1.25f, 1.5f };
    for (int i = 0; i < openings; ++i)
    {
        auto editor = std::make_unique<OrvaneVantelAudioProcessorEditor> (processor);
        editor->startRefreshThread (100);
        auto& drive = *processor.hostParameters[(size_t) processor.getHostIndex (outputDrive)];

        for (int frame = 0; frame < framesPerOpening; ++frame)
        {
            const int seen = editor->tickCounter;
            const int played = blocks;
            ASSERT_TRUE (pumpUntil ([&] { return editor->tickCounter > seen && blocks > played; }));
            drive.setValue ((float) ((i + frame) % 10) / 10.0f);
            if (frame == framesPerOpening / 2)
                editor->setScale (scales[i % 3]);
        }
    }

    stop = true;
    audio.join();
    processor.releaseResources();
}

// JUCE's Linux VST3 wrapper runs the plug-in's messages on a thread of its own until the host
// shows the editor, beside the host's thread that prepares the plug-in: the announcement that
// applies parameter changes to the engine ran there while the engine was being prepared (its
// filter designs and time constants written from both threads at once).
TEST (ProductEditorStressTest, ParameterChangesAppliedOnAnotherThreadNeverMeetAPreparation)
{
    TempConfigHome home;
    OrvaneVantelAudioProcessor processor;
    processor.prepareToPlay (sampleRate, blockFrames);
    std::atomic<bool> stop { false };
    std::atomic<int> announcements { 0 };

    std::thread pluginMessages ([&] {
        juce::Random random (11);
        while (! stop)
        {
            const int index = random.nextInt (processor.getParameters().size());
            processor.setParameterFromGui (index, random.nextFloat());
            processor.notifyHostOfStateChange();
            ++announcements;
        }
    });

    const double rates[] = { 44100.0, 48000.0, 96000.0 };
    for (int i = 0; i < 60; ++i)
    {
        processor.releaseResources();
        processor.prepareToPlay (rates[i % 3], blockFrames);
    }

    stop = true;
    pluginMessages.join();
    EXPECT_GT (announcements.load(), 0);
}
