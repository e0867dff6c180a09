/*
 * Backs the new-preset dialog. The name rule decides whether confirm is enabled, and confirming
 * hands the trimmed name to the editor through newPresetName, an action and a close request.
 */
#include "gui/overlays/AddUserPresetOverlay.h"

#include "framework/params/StateController.h"

AddUserPresetOverlay::AddUserPresetOverlay (const juce::String& dialogTitle, StateController& controller)
    : NameDialogOverlay (dialogTitle, "presetNameEditor", "Create preset"), stateController (controller)
{
    // Sets the button's starting state from the editor's initial text.
    confirmButton.setEnabled (isNameAcceptable());
}

juce::String AddUserPresetOverlay::getMessage() const
{
    return "You are about to create a new global user preset.";
}

bool AddUserPresetOverlay::isNewPresetName (const StateController& controller, const juce::String& name)
{
    const auto trimmed = name.trim();
    // A blank or whitespace-only name is refused before any lookup.
    return trimmed.isNotEmpty() && ! controller.findPresetByName (trimmed);
}

bool AddUserPresetOverlay::isNameAcceptable() const
{
    return isNewPresetName (stateController, nameEditor.getText());
}

void AddUserPresetOverlay::confirm()
{
    // newPresetName is stored before either message goes out, so a listener of the action finds it
    // filled.
    newPresetName = nameEditor.getText().trim();
    sendActionMessage (actionPrefix + "add");
    sendChangeMessage();
}
