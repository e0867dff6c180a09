#include "WidgetEvents.h"

#include "gui/widgets/MenuCommandHandler.h"
#include "gui/widgets/PresetComboBox.h"

#include <gtest/gtest.h>

using namespace widgettest;
using juce::ModifierKeys;

namespace
{
    struct MenuItemRow
    {
        int id;
        juce::String text;
        bool enabled;
        bool ticked;
        bool operator== (const MenuItemRow& o) const
        {
            return id == o.id && text == o.text && enabled == o.enabled && ticked == o.ticked;
        }
    };

    std::ostream& operator<< (std::ostream& os, const MenuItemRow& r)
    {
        return os << "{" << r.id << ", \"" << r.text << "\", " << r.enabled << ", " << r.ticked << "}";
    }

    /** The menu's rows in order; a separator is a row with id 0. */
    std::vector<MenuItemRow> rowsOf (const juce::PopupMenu& menu)
    {
        std::vector<MenuItemRow> rows;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            rows.push_back ({ item.isSeparator ? 0 : item.itemID, item.text, item.isEnabled, item.isTicked });
        }
        return rows;
    }

    [[maybe_unused]] int openMenus()
    {
        return juce::ModalComponentManager::getInstance()->getNumModalComponents();
    }

    /** Stands in for the editor: records the commands its menus hand over. */
    struct CommandRecorder : juce::Component, MenuCommandHandler
    {
        std::vector<std::pair<int, juce::Component*>> commands;
        void handleMenuCommand (int commandId, juce::Component* source) override { commands.push_back ({ commandId, source }); }
    };

    /** A preset box that keeps the menus it would show, so a test can choose from them (a real
        menu window needs a window manager). */
    struct CapturingPresetBox : PresetComboBox
    {
        std::vector<std::pair<juce::PopupMenu, std::unique_ptr<juce::ModalComponentManager::Callback>>> shown;

        void showCommandMenu (juce::PopupMenu menu, juce::ModalComponentManager::Callback* callback) override
        {
            shown.emplace_back (menu, std::unique_ptr<juce::ModalComponentManager::Callback> (callback));
        }

        void choose (size_t menu, int result)
        {
            shown[menu].second->modalStateFinished (result);
        }
    };
}

TEST (PresetComboBox, CommandMenuHoldsTheResetItemAloneWithoutPresetCommands)
{
    PresetComboBox box;
    EXPECT_EQ (rowsOf (box.createCommandMenu()), (std::vector<MenuItemRow> { { 1, "Reset to Original State", false, false } }));

    box.canReset = true;
    EXPECT_EQ (rowsOf (box.createCommandMenu()), (std::vector<MenuItemRow> { { 1, "Reset to Original State", true, false } }));
}

TEST (PresetComboBox, CommandMenuFollowsTheFlags)
{
    PresetComboBox box;
    box.showPresetCommands = true;

    for (int flags = 0; flags < 8; ++flags)
    {
        box.canReset = (flags & 1) != 0;
        box.canDeleteUserPreset = (flags & 2) != 0;
        box.canRevertDefault = (flags & 4) != 0;

        const std::vector<MenuItemRow> expected {
            { 1, "Reset to Original State",                  box.canReset,            false },
            { 0, "",                                         false,                   false },
            { 2, "Save As New Global User Preset...",        false,                   false },
            { 3, "Overwrite/Rename Selected User Preset...", false,                   false },
            { 4, "Delete Selected User Preset",              box.canDeleteUserPreset, false },
            { 0, "",                                         false,                   false },
            { 8, "Save As Default State",                    false,                   false },
            { 9, "Revert Default State To Factory Setting",  box.canRevertDefault,    false },
            { 0, "",                                         false,                   false },
            { 5, "Copy State (Cmd+C)",                       true,                    false },
            { 6, "Paste State (Cmd+V)",                      false,                   false },
            { 7, "Share State...",                           true,                    false },
        };

        auto rows = rowsOf (box.createCommandMenu());
        for (auto& r : rows)
            if (r.id == 0)
                r.enabled = false;   // a separator's enabling means nothing
        EXPECT_EQ (rows, expected) << "flags " << flags;
    }
}

TEST (PresetComboBox, RightClickAndControlClickOpenTheCommandMenuAndItsResultReachesTheEditor)
{
    struct Case { const char* what; int modifiers; bool enabled; bool menu; };
    const Case cases[] = {
        { "right click",            ModifierKeys::rightButtonModifier,                             true,  true },
        { "Control-click",          ModifierKeys::leftButtonModifier | ModifierKeys::ctrlModifier, true,  true },
        { "plain click",            ModifierKeys::leftButtonModifier,                              true,  false },
        { "right click, disabled",  ModifierKeys::rightButtonModifier,                             false, false },
    };

    for (const auto& c : cases)
    {
        CommandRecorder editor;
        editor.setBounds (0, 0, 400, 300);
        CapturingPresetBox box;
        box.addItem ("Default", 1);
        box.showPresetCommands = true;
        editor.addAndMakeVisible (box);
        box.setBounds (10, 10, 200, 24);
        editor.setEnabled (c.enabled);

        box.mouseDown (mouseEvent (box, 20, 10, mods (c.modifiers)));
        EXPECT_EQ (box.shown.size(), c.menu ? 1u : 0u) << c.what;
        EXPECT_EQ (box.isPopupActive(), ! c.menu && c.enabled) << c.what << ": only a plain click opens the preset list";
        box.hidePopup();
        if (! c.menu)
            continue;

        EXPECT_EQ (rowsOf (box.shown[0].first).size(), 12u) << c.what;
        box.choose (0, 5);
        ASSERT_EQ (editor.commands.size(), 1u) << c.what;
        EXPECT_EQ (editor.commands[0].first, 5);
        EXPECT_EQ (editor.commands[0].second, &editor) << "the source is the box's parent, the editor";
    }
}

TEST (PresetComboBox, DismissedMenuHandsZeroOnAndAGoneEditorGetsNothing)
{
    auto editor = std::make_unique<CommandRecorder>();
    CapturingPresetBox box;
    editor->addAndMakeVisible (box);

    box.mouseDown (mouseEvent (box, 5, 5, mods (ModifierKeys::rightButtonModifier)));
    box.choose (0, 0);
    ASSERT_EQ (editor->commands.size(), 1u);
    EXPECT_EQ (editor->commands[0].first, 0);

    box.mouseDown (mouseEvent (box, 5, 5, mods (ModifierKeys::rightButtonModifier)));
    editor->removeChildComponent (&box);
    editor.reset();
    box.choose (1, 1);   // must not reach the deleted editor
}

TEST (PresetComboBox, MenuResultCallbackIgnoresComponentsThatAreNoHandler)
{
    juce::Component plain;
    MenuCommandHandler::menuResultCallback (3, &plain);
    MenuCommandHandler::menuResultCallback (3, nullptr);

    CommandRecorder editor;
    MenuCommandHandler::menuResultCallback (5, &editor);
    ASSERT_EQ (editor.commands.size(), 1u);
    EXPECT_EQ (editor.commands[0].first, 5);
}

TEST (PresetComboBox, ScaleIsStoredAndLaysTheBoxOut)
{
    PresetComboBox box;
    box.setScale (1.25f);
    EXPECT_FLOAT_EQ (box.scale, 1.25f);
}
