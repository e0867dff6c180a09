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
