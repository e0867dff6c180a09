#pragma once

#include "gui/overlays/WindowOverlay.h"
#include "gui/widgets/BetterTextEditor.h"

/**
    The form of the dialogs that ask for a name: a message, a labelled one-line field, a confirm
    and a cancel button. The confirm button follows the subclass's rule for the typed name at
    every edit; Return confirms only when the button is enabled.
*/
class NameDialogOverlay : public WindowOverlay,
                          public juce::ChangeListener,
                          public juce::TextEditor::Listener
{
public:
    NameDialogOverlay (const juce::String& dialogTitle, const juce::String& fieldName, const juce::String& confirmText);
    ~NameDialogOverlay() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;
    void setScale (float newScale) override;
    void textEditorTextChanged (juce::TextEditor&) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override {}

    /** The name field: typing goes into it as soon as the dialog shows. */
    juce::TextEditor* getTypingField() override { return &nameEditor; }

    /** Whether the typed name may be confirmed. */
    virtual bool isNameAcceptable() const = 0;

    BetterTextEditor nameEditor;
    juce::TextButton confirmButton;
    juce::TextButton cancelButton { "Cancel" };

protected:
    /** Carries out the confirmation (the name is acceptable). */
    virtual void confirm() = 0;
    /** The message above the field and the field's label. */
    virtual juce::String getMessage() const = 0;
    virtual juce::String getLabel() const = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NameDialogOverlay)
};
