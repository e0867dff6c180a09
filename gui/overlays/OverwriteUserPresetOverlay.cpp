/*
 * Decides whether a typed name may overwrite the selected preset. An empty name is never accepted,
 * and a name that no preset carries always is. A name that is already taken is accepted only when
 * it is the current slot's own name. So keeping the current name works, while renaming to another
 * preset's name does not.
 */
#include "gui/overlays/OverwriteUserPresetOverlay.h"

#include "framework/params/StateController.h"

OverwriteUserPresetOverlay::OverwriteUserPresetOverlay (const juce::String& dialogTitle, StateController& controller)
    : AddUserPresetOverlay (dialogTitle, controller)
{
}

juce::String OverwriteUserPresetOverlay::getMessage() const
{
    return "You are about to overwrite the user preset.";
}

bool OverwriteUserPresetOverlay::isNameAcceptable() const
{
    const auto name = nameEditor.getText().trim();

    if (name.isEmpty())
        return false;

    if (! stateController.findPresetByName (name))
        return true;

    const juce::ScopedLock sl (stateController.lock);
    const auto& manager = *stateController.paramManager;
    return name == manager.slots[(size_t) manager.currentSlot].name;
}
