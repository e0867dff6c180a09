/*
 * A plain click opens the preset list as the base combo box does. A right or Control click builds
 * the command menu from menuFlags and shows it asynchronously at the box. The chosen id goes to
 * the parent component through MenuCommandHandler's callback, which drops it when the parent is
 * not a handler or has been deleted.
 */
#include "gui/widgets/PresetComboBox.h"

#include "gui/widgets/MenuCommandHandler.h"
#include "gui/widgets/InputRules.h"

PresetComboBox::PresetComboBox()
{
    setPaintingIsUnclipped (true);
    setRepaintsOnMouseActivity (false);
}

PresetComboBox::~PresetComboBox() = default;

void PresetComboBox::setScale (float newScale)
{
    if (scale == newScale)
        return;

    scale = newScale;
    resized();
}

void PresetComboBox::resized()
{
    juce::ComboBox::resized();
}

juce::PopupMenu PresetComboBox::createCommandMenu() const
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (menuLookAndFeel);
    menu.addItem (resetToOriginal, "Reset to Original State", menuFlags.canResetPreset);

    if (! menuFlags.hasUserSlots)
        return menu;

    menu.addSeparator();
    menu.addItem (saveAsNewUserPreset, "Save As New Global User Preset...", true);
    menu.addItem (overwriteOrRenameUserPreset, "Overwrite/Rename Selected User Preset...", menuFlags.isUserPreset);
    menu.addItem (deleteUserPreset, "Delete Selected User Preset", menuFlags.canDeletePreset);
    menu.addSeparator();
    menu.addItem (saveAsDefaultState, "Save As Default State", true);
    menu.addItem (revertDefaultState, "Revert Default State To Factory Setting", menuFlags.hasStoredDefault);
    menu.addSeparator();
    menu.addItem (copyState, "Copy State (Cmd+C)", true);
    menu.addItem (pasteState, "Paste State (Cmd+V)", true);
    menu.addItem (shareState, "Share State...", true);
    return menu;
}

void PresetComboBox::mouseDown (const juce::MouseEvent& e)
{
    // JUCE treats Control as a popup-menu click only on macOS; everywhere else a Control-click
    // would open the preset list under the command menu.
    const auto commandClick = hasPopupMenuModifier (e.mods);
    // A command click never reaches the base class, so the preset list stays closed under the
    // command menu.
    if (! commandClick)
        juce::ComboBox::mouseDown (e);

    // A plain click stops here once the base has handled it, and a command click on a box with a
    // disabled parent opens nothing.
    if (! commandClick || ! isEnabledWithParents (*this))
        return;

    // The callback is bound to the parent, which as a MenuCommandHandler performs the command.
    // forComponent tracks it with a safe pointer, so a parent deleted before the choice arrives
    // receives null.
    showCommandMenu (createCommandMenu(),
                     juce::ModalCallbackFunction::forComponent (MenuCommandHandler::menuResultCallback,
                                                                getParentComponent()));
}

void PresetComboBox::showCommandMenu (juce::PopupMenu menu, juce::ModalComponentManager::Callback* callback)
{
    // mouseDown returns at once; the choice, or 0 for a dismissed menu, arrives later through the
    // callback.
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this), callback);
}
