// The two popup menus and their commands.
#include "EditorFixture.h"

#include "gui/overlays/PresetDialogs.h"

#include <map>

namespace
{
    // Flat snapshot of one popup menu entry, so that a whole menu can be compared with a literal
    // list in one assertion.
    struct Item
    {
        int id;
        juce::String text;
        bool enabled, ticked, separator, header;
        // Needed so EXPECT_EQ can compare whole vectors of entries. All six fields must match, so
        // a wrongly ticked or enabled entry fails the comparison.
        bool operator== (const Item& o) const
        {
            return id == o.id && text == o.text && enabled == o.enabled && ticked == o.ticked
                && separator == o.separator && header == o.header;
        }
    };

    // Gives gtest readable failure output. It lives in the same namespace as Item, so
    // argument-dependent lookup finds it.
    std::ostream& operator<< (std::ostream& os, const Item& i)
    {
        return os << "{" << i.id << " '" << i.text << "' e" << i.enabled << " t" << i.ticked << " s" << i.separator << " h" << i.header << "}";
    }

    // Copies each entry the iterator yields, in menu order, keeping the id, the text and the four
    // flags that the tests check.
    std::vector<Item> itemsOf (const juce::PopupMenu& menu)
    {
        std::vector<Item> items;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& i = it.getItem();
            items.push_back ({ i.itemID, i.text, i.isEnabled, i.isTicked, i.isSeparator, i.isSectionHeader });
        }
        return items;
    }

    // Entries are enabled and unticked unless stated. Separators and headers below use id 0, since
    // the menu gives them no command.
    Item item (int id, const char* text, bool enabled = true, bool ticked = false) { return { id, text, enabled, ticked, false, false }; }
    Item separator() { return { 0, {}, true, false, true, false }; }
    Item header (const char* text) { return { 0, text, true, false, false, true }; }
}

// For each of the three scales, the context menu must tick exactly the entry matching the editor's
// scale: ids 20, 21 and 22 stand for 100%, 125% and 150%. The instance entry (id 99) shows the
// name set just before. Exact float comparison is sound because each scale is stored as given.
TEST_F (EditorFixture, EditorMenuTicksTheCurrentScaleAndNamesTheInstance)
{
    openEditor();
    product->makeUniqueInstanceName ("Bus Limiter", false);

    for (const float s : { 1.0f, 1.25f, 1.5f })
    {
        editor->setScale (s);
        const std::vector<Item> expected =
        {
            header ("User Interface Scale"),
            item (20, "100%", true, s == 1.0f), item (21, "125%", true, s == 1.25f), item (22, "150%", true, s == 1.5f),
            separator(),
            item (99, "Instance: Bus Limiter"),
            separator(),
            item (5, "Copy State (Cmd+C)"), item (6, "Paste State (Cmd+V)"), item (7, "Share State..."),
        };
        EXPECT_EQ (itemsOf (editor->buildContextMenu()), expected) << s;
    }
}

// The preset box menu is read only after a tick. The expected maps use command ids: 1 reset, 2
// create, 3 overwrite, 4 delete, 5 to 7 copy, paste and share, 8 store the default, 9 revert it.
TEST_F (EditorFixture, ThePresetBoxMenuOffersWhatTheStateAllowsAfterATick)
{
    openEditor();

    // Which of the commands with a condition the real box's menu enables, after a tick.
    const auto enabledOf = [this]
    {
        // The tick comes first so that the menu reflects the state changed by the previous step.
        editor->tick();
        std::map<int, bool> enabled;
        for (const auto& i : itemsOf (editor->presetComboBox.createCommandMenu()))
            if (! i.separator)
                enabled[i.id] = i.enabled;
        return enabled;
    };
    const auto confirmDialog = [this] (int command)
    {
        // Commands 8 and 9 open a confirmation overlay. Clicking its confirm button, then flushing
        // messages, lets the posted action run before the next check.
        editor->handleMenuCommand (command, editor.get());
        auto* confirm = dynamic_cast<ConfirmOverlay*> (editor->dialogOverlay);
        ASSERT_NE (confirm, nullptr) << command;
        confirm->buttonClicked (&confirm->confirmButton);
        flushMessages();
    };

    // A factory preset: a new preset, the default state and a pasted state can be made.
    EXPECT_EQ (enabledOf(), (std::map<int, bool> { { 1, false }, { 2, true }, { 3, false }, { 4, false },
                                                   { 8, true }, { 9, false }, { 5, true }, { 6, true }, { 7, true } }));

    // A user preset selected: it can be overwritten or renamed and deleted.
    ASSERT_TRUE (controller().storeUserPreset (manager().findFreeUserSlot (controller().fileName), "Mine"));
    // The map's operator[] inserts false for a missing id, so a command absent from the menu reads
    // as disabled.
    auto enabled = enabledOf();
    EXPECT_TRUE (enabled[3]);
    EXPECT_TRUE (enabled[4]);
    EXPECT_FALSE (enabled[9]);

    // Once the default state is stored it can be reverted, and after the revert no longer.
    confirmDialog (8);
    // Slot 0 holds the stored default state: storing sets it used, and the revert below clears it.
    EXPECT_TRUE (manager().slots[0].used);
    EXPECT_TRUE (enabledOf()[9]);
    confirmDialog (9);
    EXPECT_FALSE (manager().slots[0].used);
    EXPECT_FALSE (enabledOf()[9]);
}

// Each command must open a dialog whose overlay title and window name are the same string. The
// loop issues them back to back without closing any.
TEST_F (EditorFixture, MenuCommandsOpenTheirDialogs)
{
    openEditor();
    controller().setParameterWithUndo (TestProduct::gain, 0.9f);
    ASSERT_TRUE (controller().storeUserPreset (manager().findFreeUserSlot (controller().fileName), "Mine"));

    const struct { int id; const char* title; } cases[] =
    {
        { 2,  "CREATE USER PRESET" },
        { 3,  "OVERWRITE USER PRESET" },
        { 4,  "DELETE USER PRESET" },
        { 8,  "OVERWRITE DEFAULT PRESET" },
        { 9,  "REVERT DEFAULT PRESET" },
        { 99, "RENAME INSTANCE" },
    };

    for (const auto& c : cases)
    {
        editor->handleMenuCommand (c.id, editor.get());
        // ASSERT stops the test here, so the title checks below never dereference a missing
        // dialog.
        ASSERT_NE (editor->dialog, nullptr) << c.id;
        ASSERT_NE (editor->dialogOverlay, nullptr) << c.id;
        EXPECT_EQ (editor->dialogOverlay->title, c.title);
        EXPECT_EQ (editor->dialog->getName(), c.title);
    }

    // Only one dialog at a time: each command replaced the one before.
    EXPECT_EQ (dynamic_cast<EditInstanceNameOverlay*> (editor->dialogOverlay)->nameEditor.getText(), product->getInstanceName());
}

TEST_F (EditorFixture, OverwriteAndDeleteDialogsCarryTheCurrentPreset)
{
    openEditor();
    ASSERT_TRUE (controller().storeUserPreset (manager().findFreeUserSlot (controller().fileName), "Mine"));

    // Command 3 prefills the overwrite dialog with the selected preset's name, and its confirm
    // button starts enabled because that name is valid.
    editor->handleMenuCommand (3, editor.get());
    auto* overwrite = dynamic_cast<OverwriteUserPresetOverlay*> (editor->dialogOverlay);
    ASSERT_NE (overwrite, nullptr);
    EXPECT_EQ (overwrite->nameEditor.getText(), "Mine");
    EXPECT_EQ (overwrite->newPresetName, "Mine");
    EXPECT_EQ (overwrite->confirmButton.getButtonText(), "Overwrite preset");
    EXPECT_EQ (overwrite->actionPrefix, "overwriteUserPresetOverlay_");
    EXPECT_TRUE (overwrite->confirmButton.isEnabled());

    editor->handleMenuCommand (4, editor.get());
    auto* remove = dynamic_cast<DeleteUserPresetOverlay*> (editor->dialogOverlay);
    ASSERT_NE (remove, nullptr);
    // The first free user slot comes right after the factory presets, so the stored preset sits at
    // index factoryCount.
    EXPECT_EQ (remove->slot, TestProduct::factoryCount);
    EXPECT_EQ (remove->presetName, "Mine");
    EXPECT_EQ (remove->getMessage(), "You are about to delete \"Mine\", are you sure?");
}

// Every user slot is filled first, with names P0, P1 and so on, so that create can find no free
// slot.
TEST_F (EditorFixture, CreatingWithEveryUserSlotUsedShowsTheSlotsFullNotice)
{
    openEditor();
    for (int i = 0; i < TestProduct::userCount; ++i)
        ASSERT_TRUE (controller().storeUserPreset (manager().findFreeUserSlot (controller().fileName), "P" + juce::String (i)));

    editor->handleMenuCommand (2, editor.get());
    ASSERT_NE (dynamic_cast<CannotCreatePresetOverlay*> (editor->dialogOverlay), nullptr);
    EXPECT_EQ (editor->dialogOverlay->title, "ALL USER PRESET SLOTS IN USE");
}

TEST_F (EditorFixture, ScaleCommandsAndIgnoredResults)
{
    openEditor();
    // Ids 22, 21 and 20 set the scale; 21 repeats to show that setting the same scale again is
    // harmless. Ids 0, 23 and -1 are not scale commands, so the scale stays at 1.0 from the case
    // before and no dialog opens.
    const std::pair<int, float> cases[] = { { 22, 1.5f }, { 21, 1.25f }, { 21, 1.25f }, { 20, 1.0f }, { 0, 1.0f }, { 23, 1.0f }, { -1, 1.0f } };

    for (const auto& [id, expected] : cases)
    {
        // The static callback receives the editor as a component pointer, as a menu result
        // callback would.
        OrvaneEditor::menuResultCallback (id, editor.get());
        EXPECT_EQ (editor->scale, expected) << id;
        EXPECT_EQ (editor->dialog, nullptr) << id;
    }

    juce::Component notAnEditor;
    // A component that is not an editor, and a null pointer, must both be ignored. The check below
    // confirms the scale stayed at 1.0.
    OrvaneEditor::menuResultCallback (22, &notAnEditor);
    OrvaneEditor::menuResultCallback (22, nullptr);
    EXPECT_EQ (editor->scale, 1.0f);
}

TEST_F (EditorFixture, ResetCommandRestoresThePresetAndTellsTheHost)
{
    openEditor();
    // The normalised gain of the loaded preset is kept so the reset can be checked against it.
    const auto stored = product->param (TestProduct::gain).getNormalisedValue();
    controller().setParameterWithUndo (TestProduct::gain, 0.95f);
    // The counter is zeroed after the edit, so exactly one notification must come from the reset
    // itself.
    host.stateChanges = 0;

    editor->handleMenuCommand (1, editor.get());
    EXPECT_FLOAT_EQ (product->param (TestProduct::gain).getNormalisedValue(), stored);
    EXPECT_EQ (host.stateChanges, 1);
}

TEST_F (EditorFixture, PopupClickOnADisabledEditorShowsNoMenu)
{
    openEditor();
    juce::Component parent;
    // The parent is disabled, which in JUCE makes the editor count as disabled too, without
    // touching the editor's own flag.
    parent.addAndMakeVisible (editor.get());
    parent.setEnabled (false);

    const juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(), {}, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier),
                              0.0f, 0.0f, 0.0f, 0.0f, 0.0f, editor.get(), editor.get(), juce::Time(), {}, juce::Time(), 1, false);
    editor->mouseDown (e);
    // dismissAllActiveMenus returns whether any menu was open, so false shows that no menu was
    // shown.
    EXPECT_EQ (juce::PopupMenu::dismissAllActiveMenus(), false);
    // The editor is detached before the local parent is destroyed at the end of the scope.
    parent.removeChildComponent (editor.get());
}

TEST_F (EditorFixture, RightOrControlClickOpensTheEditorMenu)
{
    openEditor();
    // The editor is given a desktop window so that a popup menu can actually be shown from it.
    editor->addToDesktop (0);
    editor->setVisible (true);

    using juce::ModifierKeys;
    const struct { int mods; bool opens; } cases[] =
    {
        { ModifierKeys::rightButtonModifier, true },
        { ModifierKeys::leftButtonModifier | ModifierKeys::ctrlModifier, true },
        { ModifierKeys::leftButtonModifier, false },
    };

    for (const auto& c : cases)
    {
        const juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(), { 200.0f, 200.0f }, ModifierKeys (c.mods),
                                  0.0f, 0.0f, 0.0f, 0.0f, 0.0f, editor.get(), editor.get(), juce::Time(), { 200.0f, 200.0f },
                                  juce::Time(), 1, false);
        editor->mouseDown (e);
        // Dismissing here both checks that a menu appeared and closes it. The flush lets the
        // closed menu finish before the next case.
        EXPECT_EQ (juce::PopupMenu::dismissAllActiveMenus(), c.opens) << c.mods;
        flushMessages();
    }

    editor->removeFromDesktop();
}
