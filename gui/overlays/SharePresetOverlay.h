#pragma once

#include "gui/editor/StateClipboard.h"
#include "gui/lookandfeel/LfTextEditor.h"
#include "gui/overlays/WindowOverlay.h"
#include "gui/widgets/BetterTextEditor.h"

#include <functional>

/**
    The share dialog: shows the state code, lets the user name a preset that the code carries
    (the name is inserted as the code's first attribute), copies the code to the clipboard or
    starts an e-mail holding it.
*/
class SharePresetOverlay : public WindowOverlay,
                           public juce::TextEditor::Listener
{
public:
    /** The clipboard the copy button writes to; openUrl starts the e-mail. */
    SharePresetOverlay (StateClipboard& clipboard, std::function<void (const juce::URL&)> openUrl);
    ~SharePresetOverlay() override;

    /** code with the name field's text as its preset name (none while the field is empty). */
    juce::String buildShareCode() const;

    /** The e-mail that carries code between two marker lines. */
    static juce::URL buildMailUrl (const juce::String& productName, const juce::String& code);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;
    void setScale (float newScale) override;
    void textEditorTextChanged (juce::TextEditor& editor) override;

    /** The preset name field: a name goes into it as soon as the dialog shows, never into the
        read-only code field. */
    juce::TextEditor* getTypingField() override { return &presetNameField; }

    LfTextEditor codeFieldLookAndFeel;
    juce::TextButton copyButton { "Copy to Clipboard" };
    juce::TextButton emailButton { "Share via e-mail" };
    juce::TextEditor codeField;
    BetterTextEditor presetNameField;
    juce::String code;
    juce::String productName;

private:
    StateClipboard& clipboard;
    std::function<void (const juce::URL&)> openUrl;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SharePresetOverlay)
};
