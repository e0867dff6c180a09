#pragma once

#include "gui/overlays/WindowOverlay.h"

/**
    A dialog with a message and buttons, no field: the shared form of the overwrite-default,
    revert-default, delete and slots-full dialogs. Its confirm button (if it has one) sends the
    dialog's action; every button then asks the editor to close the dialog.
*/
class ConfirmOverlay : public WindowOverlay
{
public:
    /** How a dialog of this form looks. */
    struct Form
    {
        const char* title;
        const char* confirmText;        ///< the only button when there is no cancel button
        const char* action;             ///< empty: the confirm button only closes the dialog
        bool withCancel;
        float width, height;            ///< unscaled size (before + 0.5, x scale)
        enum class Buttons { wide, shortPair, single } buttons;
    };

    explicit ConfirmOverlay (const Form& form);
    ~ConfirmOverlay() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;
    void setScale (float newScale) override;

    /** The message drawn over the frame. */
    virtual juce::String getMessage() const = 0;
    /** The baseline of the message. */
    virtual int getMessageBaseline() const;
    /** The message's wrap width: the dialog's width less its margins. */
    int getMessageWidth() const;

    juce::TextButton confirmButton;
    juce::TextButton cancelButton { "Cancel" };

protected:
    const Form form;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ConfirmOverlay)
};

/** Stores the live state as the default preset. */
class OverwriteDefaultPresetOverlay : public ConfirmOverlay,
                                      public juce::ChangeListener
{
public:
    OverwriteDefaultPresetOverlay();
    juce::String getMessage() const override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override {}
};

/** Removes the stored default preset. */
class RevertDefaultPresetOverlay : public ConfirmOverlay
{
public:
    RevertDefaultPresetOverlay();
    juce::String getMessage() const override;
};

/** Deletes the user preset that was current when the dialog opened. */
class DeleteUserPresetOverlay : public ConfirmOverlay
{
public:
    DeleteUserPresetOverlay (int slot, const juce::String& presetName);
    juce::String getMessage() const override;
    int getMessageBaseline() const override;

    int slot;
    juce::String presetName;
};

/** Says that every user slot is in use. */
class CannotCreatePresetOverlay : public ConfirmOverlay
{
public:
    CannotCreatePresetOverlay();
    juce::String getMessage() const override;
};
