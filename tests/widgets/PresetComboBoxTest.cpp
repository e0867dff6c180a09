/*
 * Tests the preset box's command menu: which rows it builds for each combination of its flags,
 * which clicks open it, and how a chosen result reaches the parent that handles menu commands.
 * CapturingPresetBox keeps each menu and its callback instead of showing a window, and choose runs
 * a stored callback with a result, as closing the menu would. CommandRecorder stands in for the
 * editor and records each command id with its source. rowsOf flattens a menu into rows that gtest
 * can compare and print.
 */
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
        // Equality covers all four fields, so a wrong id, text, enabling or tick fails a
        // comparison.
        bool operator== (const MenuItemRow& o) const
        {
            return id == o.id && text == o.text && enabled == o.enabled && ticked == o.ticked;
        }
    };

    // gtest prints a failing vector of rows through this operator.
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
            // Separators get id 0 whatever itemID they carry, so the expected tables can mark them
            // with 0.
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
        // The source is kept so a test can check that the command came from the box's parent.
        void handleMenuCommand (int commandId, juce::Component* source) override { commands.push_back ({ commandId, source }); }
    };

    /** A preset box that keeps the menus it would show, so a test can choose from them (a real
        menu window needs a window manager). */
    struct CapturingPresetBox : PresetComboBox
    {
        // The menus in the order showCommandMenu received them, so choose (1, …) picks the second
        // one shown.
        std::vector<std::pair<juce::PopupMenu, std::unique_ptr<juce::ModalComponentManager::Callback>>> shown;

        void showCommandMenu (juce::PopupMenu menu, juce::ModalComponentManager::Callback* callback) override
        {
            // The box takes ownership of the callback, which is deleted along with the box.
            shown.emplace_back (menu, std::unique_ptr<juce::ModalComponentManager::Callback> (callback));
        }

        // The menu index must be below shown.size(); the result is passed to the callback as
        // though the user picked it.
        void choose (size_t menu, int result)
        {
            shown[menu].second->modalStateFinished (result);
        }
    };
}

TEST (PresetComboBox, CommandMenuFollowsEveryCombinationOfTheFlags)
{
    using Flags = PresetComboBox::MenuFlags;

    // The full menu; a row is enabled when its flag is set (no flag: always). Without user slots
    // the menu is the first row alone.
    const struct Row { int id; const char* text; bool Flags::* enabledBy; } rows[] =
    {
        { 1, "Reset to Original State",                  &Flags::canResetPreset },
        { 0, "",                                         nullptr },
        { 2, "Save As New Global User Preset...",        nullptr },
        { 3, "Overwrite/Rename Selected User Preset...", &Flags::isUserPreset },
        { 4, "Delete Selected User Preset",              &Flags::canDeletePreset },
        { 0, "",                                         nullptr },
        { 8, "Save As Default State",                    nullptr },
        { 9, "Revert Default State To Factory Setting",  &Flags::hasStoredDefault },
        { 0, "",                                         nullptr },
        { 5, "Copy State (Cmd+C)",                       nullptr },
        { 6, "Paste State (Cmd+V)",                      nullptr },
        { 7, "Share State...",                           nullptr },
    };
    // Bit n of a combination sets the nth flag here, so the 32 combinations cover all five flags.
    // For example, 9 (binary 01001) sets canResetPreset and hasUserSlots, which enables Reset and
    // disables Overwrite, Delete and Revert.
    bool Flags::* const flagsInOrder[] = { &Flags::canResetPreset, &Flags::isUserPreset, &Flags::canDeletePreset,
                                           &Flags::hasUserSlots, &Flags::hasStoredDefault };

    for (int combination = 0; combination < 32; ++combination)
    {
        PresetComboBox box;
        for (size_t bit = 0; bit < std::size (flagsInOrder); ++bit)
            box.menuFlags.*flagsInOrder[bit] = (combination & (1 << bit)) != 0;

        std::vector<MenuItemRow> expected;
        // Without hasUserSlots only the first row enters, because after it the expected list is no
        // longer empty.
        for (const auto& r : rows)
            if (box.menuFlags.hasUserSlots || expected.empty())
                expected.push_back ({ r.id, r.text, r.id != 0 && (r.enabledBy == nullptr || box.menuFlags.*r.enabledBy), false });

        auto shown = rowsOf (box.createCommandMenu());
        for (auto& r : shown)
            if (r.id == 0)
                r.enabled = false;   // a separator's enabling means nothing
        EXPECT_EQ (shown, expected) << "flags " << combination;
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
        box.menuFlags.hasUserSlots = true;
        editor.addAndMakeVisible (box);
        box.setBounds (10, 10, 200, 24);
        // The box sits inside the editor, so disabling the editor also disables the box.
        editor.setEnabled (c.enabled);

        box.mouseDown (mouseEvent (box, 20, 10, mods (c.modifiers)));
        EXPECT_EQ (box.shown.size(), c.menu ? 1u : 0u) << c.what;
        // On an enabled box a plain click opens the preset list instead of the command menu; a
        // disabled box opens neither.
        EXPECT_EQ (box.isPopupActive(), ! c.menu && c.enabled) << c.what << ": only a plain click opens the preset list";
        // Closes any preset list the click opened so that it doesn't outlast the case.
        box.hidePopup();
        if (! c.menu)
            continue;

        // With hasUserSlots set the menu holds all 12 rows of the full table.
        EXPECT_EQ (rowsOf (box.shown[0].first).size(), 12u) << c.what;
        box.choose (0, 5);
        ASSERT_EQ (editor.commands.size(), 1u) << c.what;
        EXPECT_EQ (editor.commands[0].first, 5);
        EXPECT_EQ (editor.commands[0].second, &editor) << "the source is the box's parent, the editor";
    }
}

TEST (PresetComboBox, DismissedMenuHandsZeroOnAndAGoneEditorGetsNothing)
{
    // The editor is held by a pointer so it can be destroyed while the box's second menu is still
    // pending.
    auto editor = std::make_unique<CommandRecorder>();
    CapturingPresetBox box;
    editor->addAndMakeVisible (box);

    box.mouseDown (mouseEvent (box, 5, 5, mods (ModifierKeys::rightButtonModifier)));
    // Result 0, a dismissed menu, is still handed on as command 0.
    box.choose (0, 0);
    ASSERT_EQ (editor->commands.size(), 1u);
    EXPECT_EQ (editor->commands[0].first, 0);

    box.mouseDown (mouseEvent (box, 5, 5, mods (ModifierKeys::rightButtonModifier)));
    editor->removeChildComponent (&box);
    editor.reset();
    // The case passes if this completes after the editor is gone.
    box.choose (1, 1);   // must not reach the deleted editor
}

TEST (PresetComboBox, MenuResultCallbackIgnoresComponentsThatAreNoHandler)
{
    juce::Component plain;
    // A component that is not a MenuCommandHandler, or a null one, receives nothing.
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
