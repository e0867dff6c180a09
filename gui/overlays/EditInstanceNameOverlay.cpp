/*
 * Ties the name dialog to the processor. A name is acceptable when it is non-empty and no live
 * instance uses it, and confirming hands the trimmed name to the processor before sending both
 * messages.
 */
#include "gui/overlays/EditInstanceNameOverlay.h"

#include "framework/processor/OrvaneAudioProcessor.h"

EditInstanceNameOverlay::EditInstanceNameOverlay (OrvaneAudioProcessor& p)
    : NameDialogOverlay ("RENAME INSTANCE", {}, "Rename Instance"), processor (p)
{
    confirmButton.setEnabled (isNameAcceptable());
}

bool EditInstanceNameOverlay::isNameAcceptable() const
{
    const auto name = nameEditor.getText();
    return name.isNotEmpty() && ! OrvaneAudioProcessor::isInstanceNameInUse (name);
}

void EditInstanceNameOverlay::renameInstance()
{
    processor.makeUniqueInstanceName (nameEditor.getText().trim(), false);
    sendActionMessage ("editInstanceNamerOverlay_rename");
    sendChangeMessage();
}
