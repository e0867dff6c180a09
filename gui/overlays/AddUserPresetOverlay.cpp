#include "gui/overlays/AddUserPresetOverlay.h"

#include "framework/params/StateController.h"

AddUserPresetOverlay::AddUserPresetOverlay (const juce::String& dialogTitle, StateController& controller)
    : NameDialogOverlay (dialogTitle, "presetNameEditor", "Create preset"), stateController (controller)
{
    confirmButton.setEnabled (isNameAcceptable());
}

juce::String AddUserPresetOverlay::getMessage() const
{
    return "You are about to create a new global user preset.";
}

bool AddUserPresetOverlay::isNameAcceptable() const
{
    const auto name = nameEditor.getText().trim();
    return name.isNotEmpty() && ! stateController.findPresetByName (name);
}

void AddUserPresetOverlay::confirm()
{
    newPresetName = nameEditor.getText().trim();
    sendActionMessage (actionPrefix + "add");
    sendChangeMessage();
}
