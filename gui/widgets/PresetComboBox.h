#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    The preset selector of the editor's toolbar. A left click opens the list of presets as any
    combo box does; a right click or Control-click opens the menu of preset and state commands,
    whose choice goes to the parent component (the editor) as a `MenuCommandHandler`.

    The editor framework refreshes the menu's flags on every tick, and owns the menu's
    look-and-feel and keeps its scale: the looks sit above the widgets, so the box only points at
    it.
*/
class PresetComboBox : public juce::ComboBox
{
public:
    /** Command ids of the menu, shared with the editor's command handler. */
    enum CommandId
    {
        resetToOriginal = 1,
        saveAsNewUserPreset = 2,
        overwriteOrRenameUserPreset = 3,
        deleteUserPreset = 4,
        copyState = 5,
        pasteState = 6,
        shareState = 7,
        saveAsDefaultState = 8,
        revertDefaultState = 9
    };

    /** What the command menu offers; the editor refreshes them on every tick. */
    struct MenuFlags
    {
        bool canResetPreset = false;     ///< the live state differs from the selected preset's stored version
        bool isUserPreset = false;       ///< the selected slot is a user slot
        bool canDeletePreset = false;    ///< the selected slot is a user slot holding a stored preset
        bool hasUserSlots = false;       ///< the store has user slots; without, the menu is the reset item alone
        bool hasStoredDefault = false;   ///< the default preset has a stored user version
    };

    PresetComboBox();
    ~PresetComboBox() override;

    void mouseDown (const juce::MouseEvent& e) override;
    /** The combo box's own layout, run again when the scale changes. */
    void resized() override;

    /** Stores a new user-interface scale and lays the box out again; equal values do nothing. */
    virtual void setScale (float newScale);

    /** The command menu as the current flags make it: the reset item, and with user slots the
        preset, default-state and state commands. */
    juce::PopupMenu createCommandMenu() const;

    /** Look-and-feel of the command menu, not owned; null means the box's own. */
    juce::LookAndFeel* menuLookAndFeel = nullptr;
    MenuFlags menuFlags;
    float scale = 1.0f;
    /** Width the toolbar gives the box in pixels, still limited by the room; -1 leaves the
        toolbar's own width. */
    int fixedWidth = -1;

protected:
    /** Shows the command menu asynchronously at the box; the callback receives the choice. */
    virtual void showCommandMenu (juce::PopupMenu menu, juce::ModalComponentManager::Callback* callback);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetComboBox)
};
