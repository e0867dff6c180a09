#pragma once

#include "gui/overlays/NameDialogOverlay.h"

class StateController;

/**
    Asks for the name of a new user preset. The confirm button is enabled only for a name that
    no preset slot carries (ignoring letter case); confirming stores the trimmed name in
    newPresetName and sends actionPrefix + "add".
*/
class AddUserPresetOverlay : public NameDialogOverlay
{
public:
    AddUserPresetOverlay (const juce::String& title, StateController& controller);

    bool isNameAcceptable() const override;

    /** The rule for a new preset's name, also applied to a name that arrives in a pasted state
        code: not blank once trimmed, and no preset slot carries it (ignoring letter case). */
    static bool isNewPresetName (const StateController& controller, const juce::String& name);

    juce::String newPresetName;
    juce::String actionPrefix { "addUserPresetOverlay_" };
    StateController& stateController;

protected:
    void confirm() override;
    juce::String getMessage() const override;
    juce::String getLabel() const override { return "New preset name:"; }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AddUserPresetOverlay)
};
