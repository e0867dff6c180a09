#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    Where the editor puts and finds a state code: plain text on the system's clipboard. Behind
    this small interface so that tests can hand the editor a clipboard of their own.
*/
class StateClipboard
{
public:
    virtual ~StateClipboard() = default;

    /** Replaces the clipboard's content with the text. */
    virtual void copyText (const juce::String& text) = 0;
    /** The clipboard's plain text; empty when it holds none. */
    virtual juce::String pasteText() = 0;
};

/** The system's clipboard (on Linux the X11 clipboard selection). */
class SystemStateClipboard : public StateClipboard
{
public:
    void copyText (const juce::String& text) override { juce::SystemClipboard::copyTextToClipboard (text); }
    juce::String pasteText() override { return juce::SystemClipboard::getTextFromClipboard(); }
};
