#pragma once

#include "gui/overlays/NameDialogOverlay.h"

class OrvaneAudioProcessor;

/**
    Renames this plug-in instance. The confirm button is enabled only for a name that no live
    instance (this one included) carries; the dialog renames the instance itself, then sends its
    action.
*/
class EditInstanceNameOverlay : public NameDialogOverlay
{
public:
    explicit EditInstanceNameOverlay (OrvaneAudioProcessor& processor);

    /** Gives the instance the trimmed name (unless another live instance holds it), then sends
        "editInstanceNamerOverlay_rename" and asks to be closed. */
    void renameInstance();

    bool isNameAcceptable() const override;

    OrvaneAudioProcessor& processor;

protected:
    void confirm() override { renameInstance(); }
    juce::String getMessage() const override { return "Rename this specific plugin instance."; }
    juce::String getLabel() const override { return "Instance name:"; }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditInstanceNameOverlay)
};
