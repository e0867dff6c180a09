#pragma once

#include "gui/overlays/AddUserPresetOverlay.h"

/**
    Overwrites (and perhaps renames) the selected user preset. The current name is accepted as it
    is; another name only when no preset slot carries it.
*/
class OverwriteUserPresetOverlay : public AddUserPresetOverlay
{
public:
    OverwriteUserPresetOverlay (const juce::String& title, StateController& controller);

    bool isNameAcceptable() const override;

protected:
    juce::String getMessage() const override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OverwriteUserPresetOverlay)
};
