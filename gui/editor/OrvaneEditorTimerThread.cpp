// OrvaneEditor::TimerThread, the editor's refresh thread, its tick message and the process-wide
// time of the last tick.
#include "gui/editor/LiveEditorRegistry.h"
#include "gui/editor/OrvaneEditor.h"

namespace
{
    /** The millisecond counter when any editor of the process last finished waiting for a tick. */
    std::atomic<juce::uint32> lastTickTime { 0 };

    /** How long the thread waits for a posted tick: 50 waits of 10 ms. */
    constexpr int tickWaitSlices = 50;
    constexpr int tickWaitSliceMs = 10;
    /** Extra wait when another editor ticked a moment ago, so their ticks do not bunch up. */
    constexpr int spreadMs = 2;
}

void OrvaneEditor::TimerThread::run()
{
    while (! threadShouldExit())
    {
        wait (periodMs);
        if (threadShouldExit())
            return;

        for (int rest = editor->framePacer.restMs (periodMs); rest > 0 && ! threadShouldExit();
             rest = editor->framePacer.restMs (periodMs))
            wait (rest);

        if (threadShouldExit())
            return;

        const auto now = juce::Time::getMillisecondCounter();
        const auto last = lastTickTime.load();

        if (now == last || now == last + 1)
        {
            wait (spreadMs);
            if (threadShouldExit())
                return;
        }

        // Without a message manager (or with one shutting down) the post is dropped and the
        // thread simply waits its full time.
        juce::ReferenceCountedObjectPtr<TimerThreadMessage> message (new TimerThreadMessage (editor));
        message->post();

        for (int i = 0; i < tickWaitSlices && ! threadShouldExit(); ++i)
            if (message->done.wait (tickWaitSliceMs))
                break;

        if (threadShouldExit())
            return;

        lastTickTime.exchange (juce::Time::getMillisecondCounter());
    }
}

bool OrvaneEditor::mayTickOnThisThread() const
{
    // A plug-in wrapper may run the plug-in's messages on a thread of its own until the host has
    // put the editor on the screen, while the host's thread is still setting the editor up
    // (JUCE's Linux VST3 wrapper does so until the view is attached). A tick there can resize the
    // editor, which the wrapper passes to the host at once: the host's window would change on a
    // thread that is not its own, beside its own thread working on it. Until the editor is shown
    // there is nothing to draw, so the tick waits for the host's thread.
    return getPeer() != nullptr || juce::Thread::getCurrentThreadId() == madeOnThread;
}

void OrvaneEditor::TimerThreadMessage::messageCallback()
{
    {
        juce::ScopedLock sl (LiveEditorRegistry::getLock());

        if (LiveEditorRegistry::getEditors().count (editor) != 0 && editor->mayTickOnThisThread())
        {
            ++editor->busyCount;

            {
                const juce::ScopedUnlock unlock (LiveEditorRegistry::getLock());
                editor->framePacer.tickBegan();
                editor->tick();
            }

            if (LiveEditorRegistry::getEditors().count (editor) != 0)
            {
                editor->framePacer.tickEnded();
                --editor->busyCount;
            }
        }
    }

    done.signal();
}
