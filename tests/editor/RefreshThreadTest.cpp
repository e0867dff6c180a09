// The refresh thread, the registry of live editors, and opening and closing editors.
#include "EditorFixture.h"

#include "gui/editor/EditorSettings.h"
#include "gui/editor/LiveEditorRegistry.h"

#include <thread>

TEST_F (EditorFixture, AnOpenEditorIsLiveAndTicksUntilItCloses)
{
    auto* opened = static_cast<TestEditor*> (product->createEditor());
    std::unique_ptr<TestEditor> open (opened);

    EXPECT_TRUE (LiveEditorRegistry::contains (opened));
    EXPECT_TRUE (open->refreshThread.isThreadRunning());
    EXPECT_EQ (open->refreshThread.editor, opened);

    // The thread posts ticks on its own; the curtain is gone by the fourth.
    ASSERT_TRUE (pumpUntil ([&] { return open->ticks.load() >= 5; }));
    EXPECT_EQ (open->curtain.getParentComponent(), nullptr);

    open.reset();
    EXPECT_FALSE (LiveEditorRegistry::contains (opened));
}

TEST_F (EditorFixture, ClosingStopsTheThreadBeforeLeavingTheRegistry)
{
    openEditor();
    editor->startRefreshThread (100);
    ASSERT_TRUE (pumpUntil ([&] { return editor->ticks.load() >= 2; }));

    auto* raw = editor.get();
    editor.reset();

    EXPECT_FALSE (LiveEditorRegistry::contains (raw));
    // Ticks still queued for it run nothing.
    flushMessages();
}

TEST_F (EditorFixture, ATickMessageForADeletedEditorOnlySignals)
{
    openEditor();
    auto* raw = editor.get();
    editor.reset();

    juce::ReferenceCountedObjectPtr<OrvaneEditor::TimerThreadMessage> message (new OrvaneEditor::TimerThreadMessage (raw));
    message->messageCallback();

    EXPECT_TRUE (message->done.wait (0));
}

TEST_F (EditorFixture, ATickMessageForALiveEditorTicksIt)
{
    openEditor();
    const int before = editor->ticks;

    juce::ReferenceCountedObjectPtr<OrvaneEditor::TimerThreadMessage> message (new OrvaneEditor::TimerThreadMessage (editor.get()));
    message->messageCallback();

    EXPECT_EQ (editor->ticks.load(), before + 1);
    EXPECT_EQ (editor->busyCount.load(), 0);
    EXPECT_TRUE (message->done.wait (0));
}

// JUCE's Linux VST3 wrapper runs the plug-in's messages on a thread of its own until the host
// attaches the view, while the host's thread sets the editor up; a tick there resized the editor
// and so the host's window from the wrong thread (the host's heap was corrupted).
TEST_F (EditorFixture, ATickRunsElsewhereThanTheEditorsOwnThreadOnlyOnceTheEditorIsShown)
{
    openEditor();

    const auto mayTickOnAnotherThread = [this]
    {
        bool may = true;
        std::thread ([&] { may = editor->mayTickOnThisThread(); }).join();
        return may;
    };

    // Not shown yet: a tick message run by another thread only wakes the refresh thread.
    juce::ReferenceCountedObjectPtr<OrvaneEditor::TimerThreadMessage> message (new OrvaneEditor::TimerThreadMessage (editor.get()));
    const int before = editor->ticks;
    std::thread ([message] { message->messageCallback(); }).join();
    EXPECT_TRUE (message->done.wait (0));
    EXPECT_EQ (editor->ticks.load(), before);
    EXPECT_FALSE (mayTickOnAnotherThread());
    EXPECT_TRUE (editor->mayTickOnThisThread());

    // On the screen, the thread the host runs the plug-in's messages on is the message thread.
    editor->addToDesktop (0);
    EXPECT_TRUE (mayTickOnAnotherThread());
    editor->removeFromDesktop();
}

TEST_F (EditorFixture, AFrameRateChangeRestartsTheThreadWithTheNewPeriod)
{
    openEditor();
    editor->startRefreshThread (EditorSettings::clampFrameRate (150));

    EXPECT_TRUE (editor->refreshThread.isThreadRunning());
    EXPECT_EQ (editor->refreshThread.periodMs, 10);
    EXPECT_EQ (editor->framesPerSecond, 100u);
    ASSERT_TRUE (pumpUntil ([&] { return editor->ticks.load() >= 3; }));
}

TEST_F (EditorFixture, OpeningAndClosingWhileAudioRunsIsSafe)
{
    product->prepareToPlay (48000.0, 256);
    std::atomic<bool> stop { false };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;

        while (! stop)
        {
            buffer.clear();
            const juce::ScopedLock sl (product->getCallbackLock());
            product->processBlock (buffer, midi);
        }
    });

    const int desktopBefore = juce::Desktop::getInstance().getNumComponents();

    for (int i = 0; i < 50; ++i)
    {
        std::unique_ptr<TestEditor> open (static_cast<TestEditor*> (product->createEditor()));
        open->startRefreshThread (100);
        ASSERT_TRUE (pumpUntil ([&] { return open->ticks.load() >= 2; }));
        open->setScale (i % 3 == 0 ? 1.5f : 1.0f);
        product->stateController.setParameterWithUndo (TestProduct::gain, (float) (i % 10) / 10.0f);

        // Every few openings a dialog and a banner are open when the editor closes.
        if (i % 5 == 0)
        {
            open->handleMenuCommand (OrvaneEditor::renameInstanceCommand, open.get());
            open->showInfoBanner (juce::Colours::red, "x", {}, 0, false);
        }
    }

    stop = true;
    audio.join();
    product->releaseResources();
    flushMessages();

    // Nothing stays behind: no live editor, no dialog window on the desktop.
    EXPECT_TRUE (LiveEditorRegistry::getEditors().empty());
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), desktopBefore);
}

// The refresh thread rests while frames take longer than its period (the frame pacer's own cases);
// here the pacer hears the frames of the window the editor is put in, as a plug-in wrapper puts
// it in the host's: a frame whose painting takes 300 ms is measured as at least that.
TEST_F (EditorFixture, TheFramePacerMeasuresThePaintingOfTheWindowTheEditorIsIn)
{
    openEditor();
    constexpr double slowMs = 300.0;

    struct SlowPicture : juce::Component
    {
        void paint (juce::Graphics&) override
        {
            const auto start = juce::Time::getMillisecondCounterHiRes();
            while (juce::Time::getMillisecondCounterHiRes() - start < slowMs)
                ;
        }
    } slow;
    slow.setBounds (0, 0, 20, 20);
    editor->addAndMakeVisible (slow);

    juce::Component window;
    window.setSize (editor->getWidth(), editor->getHeight());
    window.addToDesktop (0);
    window.setVisible (true);
    window.addAndMakeVisible (editor.get());

    EXPECT_TRUE (pumpUntil ([&] { return editor->framePacer.lastFrameMs() >= slowMs; }));

    window.removeChildComponent (editor.get());
    editor->removeChildComponent (&slow);
}
