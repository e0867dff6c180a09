/*
 * Sends both the gain and the loss of keyboard focus to the base's focus-loss handling.
 */
#include "gui/widgets/BetterTextEditor.h"

BetterTextEditor::BetterTextEditor (const juce::String& name) : juce::TextEditor (name) {}

void BetterTextEditor::focusGained (FocusChangeType cause)
{
    juce::TextEditor::focusLost (cause);
}

void BetterTextEditor::focusLost (FocusChangeType cause)
{
    juce::TextEditor::focusLost (cause);
}
