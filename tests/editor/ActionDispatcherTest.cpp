// The action strings that overlays and banners send, and what the editor does for each.
#include "EditorFixture.h"

#include "gui/overlays/PresetDialogs.h"

namespace
{
    // Counts only user presets, scanning from factoryCount to the last slot and skipping the
    // factory ones.
    int usedUserSlots (ParamManager& m)
    {
        int n = 0;
        for (int s = m.factoryCount; s < m.getNumSlots(); ++s)
            n += m.slots[(size_t) s].used ? 1 : 0;
        return n;
    }
}

TEST_F (EditorFixture, CreatePresetStoresTheDialogsName)
{
    openEditor();
    // Menu command 2 opens the dialog for creating a user preset, which the cast below checks.
    editor->handleMenuCommand (2, editor.get());
    auto* create = dynamic_cast<AddUserPresetOverlay*> (editor->dialogOverlay);
    ASSERT_NE (create, nullptr);

    create->nameEditor.setText ("  Loud  ", true);
    flushMessages();
    flushMessages();
    create->buttonClicked (&create->confirmButton);
    flushMessages();

    // The name is stored trimmed, in the first user slot, which becomes current, and the host
    // hears of exactly one state change.
    EXPECT_EQ (manager().slots[(size_t) TestProduct::factoryCount].name, "Loud");
    EXPECT_EQ (manager().currentSlot, TestProduct::factoryCount);
    EXPECT_EQ (host.stateChanges, 1);
    EXPECT_EQ (editor->dialog, nullptr);   // its change message closed it
}

TEST_F (EditorFixture, CreatePresetWhenTheSlotsFilledMeanwhileShowsTheNotice)
{
    openEditor();
    editor->handleMenuCommand (2, editor.get());
    auto* create = dynamic_cast<AddUserPresetOverlay*> (editor->dialogOverlay);
    create->nameEditor.setText ("Late", true);
    flushMessages();

    // Every user slot is filled after the dialog opened, so its confirm finds no free slot.
    for (int i = 0; i < TestProduct::userCount; ++i)
        ASSERT_TRUE (controller().storeUserPreset (manager().findFreeUserSlot (controller().fileName), "P" + juce::String (i)));

    create->buttonClicked (&create->confirmButton);
    flushMessages();

    // Nothing is stored under the dialog's name, and the notice dialog takes its place.
    EXPECT_FALSE (controller().findPresetByName ("Late"));
    ASSERT_NE (dynamic_cast<CannotCreatePresetOverlay*> (editor->dialogOverlay), nullptr);
    EXPECT_NE (editor->dialog, nullptr);
}

TEST_F (EditorFixture, OverwriteRenamesOnlyWhenTheNameChanged)
{
    openEditor();
    ASSERT_TRUE (controller().storeUserPreset (manager().findFreeUserSlot (controller().fileName), "Mine"));

    // Overwriting under the same name must not notify the host; a new name renames the slot and
    // notifies once.
    const struct { const char* name; bool notified; } cases[] = { { "Mine", false }, { "Yours", true } };

    for (const auto& c : cases)
    {
        // A parameter change before each overwrite; once stored, presetModified must read false.
        controller().setParameterWithUndo (TestProduct::gain, 0.3f);
        editor->handleMenuCommand (3, editor.get());
        auto* overwrite = dynamic_cast<OverwriteUserPresetOverlay*> (editor->dialogOverlay);
        overwrite->nameEditor.setText (c.name, true);
        flushMessages();
        // Reset here so that only the confirm's notifications are counted.
        host.stateChanges = 0;

        overwrite->buttonClicked (&overwrite->confirmButton);
        flushMessages();

        EXPECT_EQ (manager().slots[(size_t) TestProduct::factoryCount].name, c.name);
        EXPECT_EQ (host.stateChanges, c.notified ? 1 : 0) << c.name;
        EXPECT_FALSE (controller().presetModified);
    }
}

TEST_F (EditorFixture, DeleteActsOnlyOnThePresetTheDialogNamed)
{
    openEditor();
    ASSERT_TRUE (controller().storeUserPreset (manager().findFreeUserSlot (controller().fileName), "First"));
    ASSERT_TRUE (controller().storeUserPreset (manager().findFreeUserSlot (controller().fileName), "Second"));

    editor->handleMenuCommand (4, editor.get());   // names "Second"
    auto* remove = dynamic_cast<DeleteUserPresetOverlay*> (editor->dialogOverlay);
    ASSERT_EQ (remove->presetName, "Second");

    // The host selects another program while the dialog is open.
    product->setCurrentProgram (TestProduct::factoryCount);
    // The host moved to the first user slot, so the preset the dialog named is no longer current
    // and confirming deletes neither preset.
    remove->buttonClicked (&remove->confirmButton);
    flushMessages();
    EXPECT_EQ (usedUserSlots (manager()), 2);
    EXPECT_TRUE (controller().findPresetByName ("First"));

    // With Second selected again the dialog names the current preset, so this confirm deletes it
    // and notifies the host once.
    controller().selectPreset (TestProduct::factoryCount + 1);
    flushMessages();   // the processor's own report of the selection reaches the host first
    editor->handleMenuCommand (4, editor.get());
    remove = dynamic_cast<DeleteUserPresetOverlay*> (editor->dialogOverlay);
    host.stateChanges = 0;
    remove->buttonClicked (&remove->confirmButton);
    flushMessages();
    EXPECT_EQ (usedUserSlots (manager()), 1);
    EXPECT_EQ (host.stateChanges, 1);
}

TEST_F (EditorFixture, DefaultPresetActionsActWhateverDialogIsOpen)
{
    openEditor();
    controller().setParameterWithUndo (TestProduct::gain, 0.77f);

    // The default-preset actions need no dialog of their own: overwrite fills slot 0 with the
    // changed parameter.
    editor->actionListenerCallback ("overwriteDefaultPresetOverlay_overwrite");
    EXPECT_TRUE (manager().slots[0].used);

    // Command 99 opens a different dialog, and revert still empties slot 0.
    editor->handleMenuCommand (99, editor.get());
    editor->actionListenerCallback ("revertDefaultPresetOverlay_revert");
    EXPECT_FALSE (manager().slots[0].used);
}

TEST_F (EditorFixture, ActionsNeedingAnotherDialogDoNothing)
{
    openEditor();
    const int used = usedUserSlots (manager());

    editor->handleMenuCommand (99, editor.get());   // the rename dialog is open
    // Each action belongs to a dialog that is not open, so none stores a preset or notifies the
    // host.
    for (const char* action : { "addUserPresetOverlay_add", "overwriteUserPresetOverlay_add", "deleteUserPresetOverlay_delete" })
        editor->actionListenerCallback (action);

    EXPECT_EQ (usedUserSlots (manager()), used);
    EXPECT_EQ (host.stateChanges, 0);
}

TEST_F (EditorFixture, ActionStringsAreMatchedWhole)
{
    openEditor();
    struct Case { const char* action; int updateChecks; int pages; };
    // Only exact strings act: a trailing character, other letter case, a leading space, a bare
    // prefix, an unhandled action or an empty string all do nothing.
    const Case cases[] =
    {
        { "infoOverlay_checkForUpdate",          1, 0 },
        { "updateNotificationBanner_download",   0, 1 },
        { "infoOverlay_checkForUpdateX",         0, 0 },
        { "infoOverlay_checkforupdate",          0, 0 },
        { " updateNotificationBanner_download",  0, 0 },
        { "updateNotificationBanner_",           0, 0 },
        { "editInstanceNamerOverlay_rename",     0, 0 },
        { "",                                    0, 0 },
    };

    for (const auto& c : cases)
    {
        // Counters are cleared per case so each count belongs to that action alone.
        editor->updateChecks = 0;
        browsed.clear();
        editor->actionListenerCallback (c.action);
        EXPECT_EQ (editor->updateChecks, c.updateChecks) << c.action;
        EXPECT_EQ (browsed.size(), c.pages) << c.action;
    }

    controller().setParameterWithUndo (TestProduct::gain, 0.77f);
    // A trailing underscore keeps the overwrite from matching, so slot 0 stays unused despite the
    // changed parameter.
    editor->actionListenerCallback ("overwriteDefaultPresetOverlay_overwrite_");
    EXPECT_FALSE (manager().slots[0].used);
}
