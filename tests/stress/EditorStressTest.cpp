// Editors opened and closed while another thread processes audio under the callback lock, as a
// host does when the user opens and closes the plug-in's window during playback. Run under
// ThreadSanitizer (label "stress"): the refresh threads, the registry of live editors and the
// ticks' try-locked parameter application must not race processing or each other.
#include "../editor/EditorFixture.h"

#include <thread>

namespace
{
    constexpr int openings = 50;
    constexpr int blockFrames = 256;
}

TEST (EditorStressTest, OpeningAndClosingEditorsWhileAudioRuns)
{
    TempConfigHome home;
    EditorTestProduct product;
    product.prepareToPlay (48000.0, blockFrames);
    std::atomic<bool> stop { false };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, blockFrames);
        juce::MidiBuffer midi;

        while (! stop)
        {
            buffer.clear();
            const juce::ScopedLock sl (product.getCallbackLock());
            product.processBlock (buffer, midi);
        }
    });

    for (int i = 0; i < openings; ++i)
    {
        std::unique_ptr<TestEditor> editor (static_cast<TestEditor*> (product.createEditor()));
        editor->startRefreshThread (100);

        // Two editors at once share the process-wide tick time and the registry.
        std::unique_ptr<TestEditor> second ((i % 5) == 0 ? static_cast<TestEditor*> (product.createEditor()) : nullptr);

        ASSERT_TRUE (pumpUntil ([&] { return editor->ticks.load() >= 3; }));
        product.stateController.setParameterWithUndo (TestProduct::gain, (float) (i % 10) / 10.0f);
        ASSERT_TRUE (pumpUntil ([&] { return editor->ticks.load() >= 5; }));
    }

    stop = true;
    audio.join();
    flushMessages();
    product.releaseResources();
}
