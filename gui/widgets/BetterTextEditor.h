#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    The text field of the editors' dialogs. Gaining the keyboard focus is handled like losing it:
    a new undo transaction starts and the editor's listeners hear of a focus loss, so a dialog that
    commits its field on focus loss also commits when the field is entered. The caret still shows
    while the field has the focus.
*/
class BetterTextEditor : public juce::TextEditor
{
public:
    explicit BetterTextEditor (const juce::String& name = {});

    void focusGained (FocusChangeType cause) override;
    void focusLost (FocusChangeType cause) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BetterTextEditor)
};
