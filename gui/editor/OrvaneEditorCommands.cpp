// What the toolbar's buttons, the two popup menus and the overlays' action strings do.
#include "gui/editor/OrvaneEditor.h"

#include "framework/params/NumberText.h"
#include "framework/processor/OrvaneAudioProcessor.h"
#include "gui/editor/EditorSettings.h"
#include "gui/overlays/PresetDialogs.h"
#include "gui/overlays/SettingsOverlay.h"
#include "gui/overlays/SharePresetOverlay.h"

//==================================================================================================
// Toolbar

void OrvaneEditor::buttonClicked (juce::Button* button)
{
    // Undo, redo and the preset steps tell the host only when they changed something; the A/B
    // commands apply their values without announcing a new state.
    if (button == &undoButton)
    {
        // undo() reports whether it changed anything. A false result, such as an empty history,
        // skips applyAndNotifyHost entirely, so the host hears nothing.
        if (stateController.undo())
            applyAndNotifyHost();
    }
    else if (button == &redoButton)
    {
        if (stateController.redo())
            applyAndNotifyHost();
    }
    else if (button == &previousPresetButton)
    {
        // As with undo, a preset step that the controller refuses returns false and leaves the
        // parameters and the host untouched.
        if (stateController.selectPreviousPreset())
            applyAndNotifyHost();
    }
    else if (button == &nextPresetButton)
    {
        if (stateController.selectNextPreset())
            applyAndNotifyHost();
    }
    else if (button == &stateAButton)
    {
        stateController.selectB();
        applyToHost();
    }
    else if (button == &stateBButton)
    {
        stateController.selectA();
        applyToHost();
    }
    else if (button == &copyAToBButton)
    {
        stateController.copyAToB();
        applyToHost();
    }
    else if (button == &copyBToAButton)
    {
        stateController.copyBToA();
        applyToHost();
    }
    else if (button == &helpButton)
    {
        // A toggle button has already flipped its state when its click reaches listeners, so the
        // new state decides whether help opens or closes.
        if (helpButton.getToggleState())
            showHelpOverlay();
        else
            removeHelpOverlay();
    }
    else if (button == &settingsButton)
    {
        openSettingsDialog();
    }
    else if (button == &productPageButton)
    {
        // An empty product-page link makes the button do nothing.
        if (links.productPage.isNotEmpty())
            openInBrowser (juce::URL (links.productPage));
    }
}

// Builds a SettingsOverlay and fills each control from the stored settings and the processor. It
// then hands the overlay to openOverlayDialog, which owns it from then on. The dialog's later
// changes come back as changeSettings_ action strings, which the table below reads from the same
// controls.
void OrvaneEditor::openSettingsDialog()
{
    juce::String incrementMode;
    // The increment mode is stored as text in the settings store rather than as a global
    // parameter. It is parsed below by its leading integer.
    stateController.readSetting ("sliderIncrement", "mode", {}, incrementMode);

    // Created with new and never deleted here: openOverlayDialog takes it over.
    auto* settings = new SettingsOverlay ("SETTINGS", orvaneProcessor.wrapperType, stateController, *this);
    auto& globals = orvaneProcessor.globalSettings;
    const auto off = juce::dontSendNotification;

    // Filled without notification: opening the dialog changes no setting.
    const int sliderMode = globals.get (GlobalParamList::sliderMode)->getIntValue();
    // Only 1 (linear) and 0 (velocity) set the pair of buttons. Any other stored value leaves both
    // as the overlay made them.
    if (sliderMode == 1 || sliderMode == 0)
    {
        settings->linearButton.setToggleState (sliderMode == 1, off);
        settings->velocityButton.setToggleState (sliderMode == 0, off);
    }

    settings->sensitivitySlider.setValue (globals.get (GlobalParamList::mouseSensitivity)->getIntValue(), off);

    // Any nonzero leading integer counts as swapped. For example, "1" ticks the invert checkbox
    // and unticks the mouse picture, and "0" does the reverse. This mirrors
    // changeSettings_sliderIncrementMode, which writes "0" when the picture is ticked.
    const bool swapped = NumberText::leadingInteger (incrementMode) != 0;
    settings->mousePicture.setToggleState (! swapped, off);
    settings->invertButtonsCheckbox.setToggleState (swapped, off);

    // Exact comparisons: a scale other than these three values ticks no scale button.
    settings->scale100Button.setToggleState (scale == 1.0f, off);
    settings->scale125Button.setToggleState (scale == 1.25f, off);
    settings->scale150Button.setToggleState (scale == 1.5f, off);

    settings->checkForUpdateCheckbox.setToggleState (globals.get (GlobalParamList::checkForUpdate)->getBoolValue(), off);
    settings->highestQualityCheckbox.setToggleState (orvaneProcessor.alwaysHighestQuality.load(), off);

    // Each on_load flag is read as text. Only exactly "1" ticks its box, and a flag that is not
    // stored keeps the "0" it starts with.
    for (auto [box, flag] : { std::pair<juce::Button*, const char*> { &settings->oldStepModeCheckbox, "AAX_stepped_force_old_behavior" },
                              { &settings->legacyIdCheckbox, "AAX_useLegacyPluginID" } })
    {
        juce::String value ("0");
        stateController.readSetting ("on_load", flag, {}, value);
        box->setToggleState (value == "1", off);
    }

    // A latency change that waits for the host's next preparation is what the plug-in will have.
    const int latency = orvaneProcessor.latencyChangePending ? orvaneProcessor.latestLatency.load()
                                                             : orvaneProcessor.getLatencySamples();
    // The shown latency is the pending one when a change awaits the host's next preparation, as
    // the comment above explains.
    settings->setProcessingInfo (latency, orvaneProcessor.sampleRate);
    settings->aboutTextBox.setText (SettingsOverlay::aboutText (orvaneProcessor.wrapperType, SettingsOverlay::buildDate()), false);

    // The status line starts empty. updateAvailable is recomputed from the last stored reply, so
    // the marker is right without a new request.
    settings->setUpdateStatus ({});
    updateAvailableFromConfig();
    settings->updateMarker.setVisible (updateAvailable);

    // An open dialog is deleted first, so clicking settings again replaces the dialog instead of
    // stacking a second one.
    openOverlayDialog (settings);
}

// The plain value goes through the setting's own toNormalised, so callers pass natural units such
// as an integer sensitivity. The callers in the action table call globalSettings.save() themselves
// afterwards.
void OrvaneEditor::setGlobalSetting (int index, double value)
{
    auto* setting = orvaneProcessor.globalSettings.get (index);
    setting->setNormalisedValue (false, Parameter::allConsumers, setting->toNormalised (value));
}

//==================================================================================================
// Dynamic help

void OrvaneEditor::showHelpOverlay()
{
    // The new overlay is built and its regions registered from the current layout before the old
    // overlay is removed.
    auto overlay = std::make_unique<DynamicHelpOverlay> (getProductHelpDocument());
    registerHelpRegions (*overlay);
    overlay->setScale (scale);

    // removeHelpOverlay re-enables the tooltips, which is why they are switched off again only
    // after this call.
    removeHelpOverlay();

    helpOverlay = std::move (overlay);
    // Change messages and action strings are the overlay's only route back to the editor.
    helpOverlay->addChangeListener (this);
    helpOverlay->addActionListener (this);
    helpOverlay->setScale (scale);
    // The overlay covers the whole editor so that its tips can sit over any control.
    helpOverlay->setBounds (0, 0, getWidth(), getHeight());
    addAndMakeVisible (*helpOverlay);

    // The help tips alone explain the controls while help is on.
    tooltipWindow.setEnabled (false);
}

void OrvaneEditor::registerHelpRegions (DynamicHelpOverlay& overlay)
{
    // Clearing first lets this run on every tick without piling up duplicate regions.
    overlay.removeAllRegions();

    // Rectangle unions skip an empty rectangle, so a button without a size adds nothing.
    const std::pair<const char*, juce::Rectangle<int>> toolbarRegions[] =
    {
        { "undoRedo", undoButton.getBounds().getUnion (redoButton.getBounds()) },
        { "presetManagement", presetComboBox.getBounds().getUnion (nextPresetButton.getBounds().getUnion (previousPresetButton.getBounds())) },
        { "abStates", copyAToBButton.getBounds().getUnion (stateAButton.getBounds()) },
        { "settings", settingsButton.getBounds() },
        { "keEdition", productPageButton.getBounds() },
        { "help", helpButton.getBounds() },
    };

    // The toolbar's regions go in before any a derived editor adds, which is what makes them win
    // where regions overlap.
    for (const auto& [id, bounds] : toolbarRegions)
        overlay.addRegion (bounds, id, HelpTipPlacement::below);
}

//==================================================================================================
// Menus

juce::PopupMenu OrvaneEditor::buildContextMenu (juce::PopupMenu menu)
{
    // The tick marks use the same exact comparisons as the settings dialog, so an unlisted scale
    // ticks none.
    menu.addSectionHeader ("User Interface Scale");
    menu.addItem (scale100Command, "100%", true, scale == 1.0f);
    menu.addItem (scale125Command, "125%", true, scale == 1.25f);
    menu.addItem (scale150Command, "150%", true, scale == 1.5f);
    menu.addSeparator();
    // The item shows the current instance name and, when chosen, opens the rename dialog.
    menu.addItem (renameInstanceCommand, "Instance: " + orvaneProcessor.getInstanceName(), true, false);
    menu.addSeparator();
    // The shortcut in each label is only text; the keys themselves are handled in keyPressed.
    menu.addItem (copyStateCommand, "Copy State (Cmd+C)", true);
    menu.addItem (pasteStateCommand, "Paste State (Cmd+V)", true);
    menu.addItem (shareStateCommand, "Share State...", true);
    return menu;
}

void OrvaneEditor::fillContextMenu (const juce::MouseEvent& e, juce::PopupMenu given)
{
    // The given menu is taken by value, so the caller's copy stays unchanged and these entries are
    // appended to it.
    auto menu = buildContextMenu (given);
    menu.setLookAndFeel (&contextMenuLookAndFeel);
    const auto screen = e.getScreenPosition();
    // A zero-size target area at the mouse's screen position opens the menu at the pointer.
    // forComponent hands the editor to the callback, or null if the editor has gone before the
    // menu closes.
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea ({ screen.x, screen.y, 0, 0 }),
                        juce::ModalCallbackFunction::forComponent (menuResultCallback, static_cast<juce::Component*> (this)));
}

// The ids share one numbering with PresetComboBox's items, so this one switch serves both the
// preset box's menu and the editor's context menu.
void OrvaneEditor::handleMenuCommand (int id, juce::Component*)
{
    switch (id)
    {
        // The preset is reloaded from its file, then its values are applied and the host is told
        // of the new state.
        case resetPresetCommand:
            stateController.reloadPresetFile();
            applyAndNotifyHost();
            break;

        case saveNewPresetCommand:
        {
            // A negative slot means every preset slot is in use, so a notice dialog opens instead
            // of the name dialog. The add action checks the slot again when the user confirms.
            if (stateController.findFreeUserSlot() < 0)
                openOverlayDialog (new CannotCreatePresetOverlay());
            else
                openOverlayDialog (new AddUserPresetOverlay ("CREATE USER PRESET", stateController));
            break;
        }

        case overwritePresetCommand:
        {
            auto* overlay = new OverwriteUserPresetOverlay ("OVERWRITE USER PRESET", stateController);
            // The action table below answers overwriteUserPresetOverlay_add, the string that
            // carries this prefix.
            overlay->actionPrefix = "overwriteUserPresetOverlay_";
            overlay->confirmButton.setButtonText ("Overwrite preset");

            const auto current = stateController.getCurrentPreset().name;
            // The name field and newPresetName start as the current preset's name. Confirming
            // without editing therefore takes the overwrite action's save-in-place branch.
            overlay->confirmButton.setEnabled (false);
            overlay->nameEditor.setText (current, false);
            overlay->newPresetName = current;
            overlay->confirmButton.setEnabled (true);
            openOverlayDialog (overlay);
            break;
        }

        case deletePresetCommand:
        {
            // The slot and name are captured now; the delete action passes both, so that only this
            // preset can be deleted.
            const auto current = stateController.getCurrentPreset();
            openOverlayDialog (new DeleteUserPresetOverlay (current.slot, current.name));
            break;
        }

        case copyStateCommand:   copyState(); break;
        case pasteStateCommand:  pasteState(); break;
        case shareStateCommand:
        {
            // The share overlay gets the clipboard and the browser opener. The state code carries
            // no preset name, the share code is built from it, and the preset-name field starts
            // empty.
            auto* overlay = new SharePresetOverlay (*clipboard, openInBrowser);
            overlay->productName = orvaneProcessor.getName();
            overlay->code = buildStateCode();
            overlay->codeField.setText (overlay->buildShareCode(), true);
            overlay->presetNameField.setText ({}, false);
            openOverlayDialog (overlay);
            break;
        }

        case saveDefaultCommand: openOverlayDialog (new OverwriteDefaultPresetOverlay()); break;
        case revertDefaultCommand: openOverlayDialog (new RevertDefaultPresetOverlay()); break;
        case scale100Command:    setScale (1.0f); break;
        case scale125Command:    setScale (1.25f); break;
        case scale150Command:    setScale (1.5f); break;

        case renameInstanceCommand:
        {
            // The name is in the field before the dialog shows: a window manager that activates
            // the dialog at once would otherwise select an empty field, and typing would append.
            auto* overlay = new EditInstanceNameOverlay (orvaneProcessor);
            overlay->nameEditor.setText (orvaneProcessor.getInstanceName(), true);
            openOverlayDialog (overlay);
            break;
        }

        // Ids with no case here, including other PresetComboBox items, are ignored.
        default:
            break;
    }
}

//==================================================================================================
// Action strings

namespace
{
    // dynamic_cast yields null when no dialog is open or the open one is of another kind. Each
    // action then does nothing for a dialog it does not belong to.
    template <typename OverlayType>
    OverlayType* currentOverlayAs (WindowOverlay* overlay)
    {
        return dynamic_cast<OverlayType*> (overlay);
    }
}

void OrvaneEditor::actionListenerCallback (const juce::String& message)
{
    // A plain function pointer: each entry is a captureless lambda, which converts to one.
    struct Action
    {
        const char* name;
        void (*perform) (OrvaneEditor&);
    };

    // The one table of action strings, compared whole and case-sensitively in this order.
    static const Action actions[] =
    {
        // The settings dialog's changes: each reads the new value back from the dialog's control.
        { "changeSettings_scale", [] (OrvaneEditor& e)
            {
                // 125% wins over 150%, and with neither ticked the scale falls back to 100%.
                if (auto* s = currentOverlayAs<SettingsOverlay> (e.dialogOverlay))
                    e.setScale (s->scale125Button.getToggleState() ? 1.25f : s->scale150Button.getToggleState() ? 1.5f : 1.0f);
            } },

        { "changeSettings_framerate", [] (OrvaneEditor& e)
            {
                // The slider's value is clamped by EditorSettings before the refresh thread
                // restarts at that rate.
                if (auto* s = currentOverlayAs<SettingsOverlay> (e.dialogOverlay))
                    e.startRefreshThread (EditorSettings::clampFrameRate ((int) s->framerateSlider.getValue()));
            } },

        { "changeSettings_sliderMode", [] (OrvaneEditor& e)
            {
                if (auto* s = currentOverlayAs<SettingsOverlay> (e.dialogOverlay))
                {
                    // Linear is stored as 1 and velocity as 0, the same encoding
                    // openSettingsDialog reads back.
                    e.setGlobalSetting (GlobalParamList::sliderMode, s->linearButton.getToggleState() ? 1.0 : 0.0);
                    e.orvaneProcessor.globalSettings.save();
                }
            } },

        { "changeSettings_sliderIncrementMode", [] (OrvaneEditor& e)
            {
                if (auto* s = currentOverlayAs<SettingsOverlay> (e.dialogOverlay))
                {
                    // Stored as text, "0" when the mouse picture is ticked and "1" otherwise. The
                    // pending flag marks the slider settings to be applied anew.
                    e.stateController.writeSetting ("sliderIncrement", "mode", s->mousePicture.getToggleState() ? "0" : "1");
                    e.sliderSettingsPending = true;
                }
            } },

        { "changeSettings_mouseSensitivity", [] (OrvaneEditor& e)
            {
                if (auto* s = currentOverlayAs<SettingsOverlay> (e.dialogOverlay))
                {
                    // The cast truncates the slider's value to an integer before it is stored.
                    e.setGlobalSetting (GlobalParamList::mouseSensitivity, (int) s->sensitivitySlider.getValue());
                    e.orvaneProcessor.globalSettings.save();
                }
            } },

        { "changeSettings_checkForUpdate", [] (OrvaneEditor& e)
            {
                if (auto* s = currentOverlayAs<SettingsOverlay> (e.dialogOverlay))
                {
                    // Without checks there is nothing to notify about either.
                    const double on = s->checkForUpdateCheckbox.getToggleState() ? 1.0 : 0.0;
                    // Both settings get the same value, so switching checks off also switches
                    // notifications off.
                    e.setGlobalSetting (GlobalParamList::checkForUpdate, on);
                    e.setGlobalSetting (GlobalParamList::showUpdateNotifications, on);
                    e.orvaneProcessor.globalSettings.save();
                }
            } },

        { "changeSettings_useHighestQualityRendering", [] (OrvaneEditor& e)
            {
                if (auto* s = currentOverlayAs<SettingsOverlay> (e.dialogOverlay))
                {
                    const bool on = s->highestQualityCheckbox.getToggleState();
                    // The processor's flag takes effect at once, and the settings store keeps it
                    // as "yes" or "no".
                    e.orvaneProcessor.alwaysHighestQuality = on;
                    e.stateController.writeSetting ("rendering", "always_highest_quality", on ? "yes" : "no");
                }
            } },

        { "addUserPresetOverlay_add", [] (OrvaneEditor& e)
            {
                auto* dialogOverlayAsAdd = currentOverlayAs<AddUserPresetOverlay> (e.dialogOverlay);
                if (dialogOverlayAsAdd == nullptr)
                    return;

                // The free slot is looked up at confirm time, not when the dialog opened.
                const int freeSlot = e.stateController.findFreeUserSlot();

                // Every slot filled since the dialog opened: say so instead of storing nothing.
                if (freeSlot < 0)
                {
                    e.openOverlayDialog (new CannotCreatePresetOverlay());
                    return;
                }

                // The preset is stored under the name typed in the dialog. The host is told the
                // state changed, but no parameters are applied because the live values stay the
                // same.
                e.stateController.storeUserPreset (freeSlot, dialogOverlayAsAdd->newPresetName);
                e.orvaneProcessor.notifyHostOfStateChange();
            } },

        { "overwriteUserPresetOverlay_add", [] (OrvaneEditor& e)
            {
                auto* overlay = currentOverlayAs<OverwriteUserPresetOverlay> (e.dialogOverlay);
                if (overlay == nullptr)
                    return;

                const auto current = e.stateController.getCurrentPreset();

                // The preset is renamed and the host told only when the name was edited. An
                // unchanged name saves in place without a message to the host.
                if (current.name != overlay->newPresetName)
                {
                    e.stateController.renamePreset (current.slot, overlay->newPresetName);
                    e.stateController.saveCurrentPreset();
                    e.orvaneProcessor.notifyHostOfStateChange();
                }
                else
                {
                    e.stateController.saveCurrentPreset();
                }
            } },

        { "deleteUserPresetOverlay_delete", [] (OrvaneEditor& e)
            {
                // Only a delete dialog's confirmation acts here.
                auto* overlay = currentOverlayAs<DeleteUserPresetOverlay> (e.dialogOverlay);
                if (overlay == nullptr)
                    return;

                // Delete only the preset the dialog named: a host program change while the
                // dialog was open must not delete another one.
                if (e.stateController.deleteUserPreset (overlay->slot, overlay->presetName))
                    e.applyAndNotifyHost();
            } },

        { "revertDefaultPresetOverlay_revert", [] (OrvaneEditor& e)
            {
                // Reverting changes the live values, so they are applied and reported, though no
                // new state is announced.
                e.stateController.revertDefaultPreset();
                e.applyToHost();
            } },

        { "overwriteDefaultPresetOverlay_overwrite", [] (OrvaneEditor& e)
            {
                // Only the stored default changes; the live parameters are untouched, so nothing
                // is applied.
                e.stateController.overwriteDefaultPreset();
            } },

        { "infoOverlay_checkForUpdate", [] (OrvaneEditor& e)
            {
                // startUpdateCheck itself skips the request while a check of this editor is
                // running.
                e.startUpdateCheck();
            } },

        { "updateNotificationBanner_download", [] (OrvaneEditor& e)
            {
                // As with the toolbar button, an empty product-page link makes the download action
                // do nothing.
                if (e.links.productPage.isNotEmpty())
                    e.openInBrowser (juce::URL (e.links.productPage));
            } },
    };

    // The first whole match runs and ends the search. Any string not in the table is ignored, so
    // overlays may send actions the editor does not handle.
    for (const auto& action : actions)
    {
        if (message == action.name)
        {
            action.perform (*this);
            return;
        }
    }
}
