/*
 * Keeps the set of open editors and its lock in function-local statics, so both exist on first use
 * whatever the order of static initialisation. Every access to the set through these functions
 * holds that lock.
 */
#include "gui/editor/LiveEditorRegistry.h"

juce::CriticalSection& LiveEditorRegistry::getLock()
{
    static juce::CriticalSection lock;
    return lock;
}

std::set<OrvaneEditor*>& LiveEditorRegistry::getEditors()
{
    static std::set<OrvaneEditor*> editors;
    return editors;
}

void LiveEditorRegistry::enter (OrvaneEditor* editor)
{
    const juce::ScopedLock sl (getLock());
    getEditors().insert (editor);
}

void LiveEditorRegistry::leave (OrvaneEditor* editor)
{
    const juce::ScopedLock sl (getLock());
    getEditors().erase (editor);
}

bool LiveEditorRegistry::contains (OrvaneEditor* editor)
{
    const juce::ScopedLock sl (getLock());
    return getEditors().count (editor) != 0;
}
