#pragma once

#include <juce_core/juce_core.h>

#include <set>

class OrvaneEditor;

/**
    The process-wide set of open editors. A refresh message that arrives after its editor was
    deleted looks its editor up here and does nothing; an editor's destructor leaves the set only
    after its refresh thread has stopped and no tick runs. The lock is recursive with priority
    inheritance (JUCE's critical section on POSIX), because the message thread and the refresh
    threads, of differing priorities, meet on it.
*/
struct LiveEditorRegistry
{
    /** The registry's lock. */
    static juce::CriticalSection& getLock();

    /** Adds the editor when it is not in the set. */
    static void enter (OrvaneEditor* editor);

    /** Removes the editor. */
    static void leave (OrvaneEditor* editor);

    /** True when the editor is in the set. */
    static bool contains (OrvaneEditor* editor);

    /** The set itself; read or changed only with the lock held. */
    static std::set<OrvaneEditor*>& getEditors();
};
