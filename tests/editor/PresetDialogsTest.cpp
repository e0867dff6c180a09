// Texts, confirm rules and confirmation of the preset and instance dialogs.
#include "EditorFixture.h"

#include "gui/overlays/PresetDialogs.h"

namespace
{
    /** Collects what a dialog sends. */
    struct Sent : juce::ActionListener, juce::ChangeListener
    {
        // A dialog is both broadcasters, so the same object is passed twice. Each change message
        // counts as one close.
        explicit Sent (juce::ActionBroadcaster& a, juce::ChangeBroadcaster& c) { a.addActionListener (this); c.addChangeListener (this); }
        void actionListenerCallback (const juce::String& m) override { actions.add (m); }
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++closes; }
        juce::StringArray actions;
        int closes = 0;
    };
}

// Confirm is enabled only for a non-empty trimmed name that no factory or user preset has,
// ignoring letter case. That is why "MINE" and " Mine " are rejected.
TEST_F (EditorFixture, CreateDialogAcceptsOnlyNewNames)
{
    ASSERT_TRUE (controller().storeUserPreset (manager().findFreeUserSlot (controller().fileName), "Mine"));
    AddUserPresetOverlay dialog ("CREATE USER PRESET", controller());
    EXPECT_FALSE (dialog.confirmButton.isEnabled());

    const struct { const char* typed; bool enabled; } cases[] =
    {
        { "",           false },
        { "   ",        false },
        { "New",        true },
        { "  New  ",    true },
        { "factory 3",  false },   // a factory name in other letter case
        { "MINE",       false },
        { " Mine ",     false },
        { "Mine2",      true },
    };

    for (const auto& c : cases)
    {
        dialog.nameEditor.setText (c.typed, true);
        flushMessages();
        EXPECT_EQ (dialog.confirmButton.isEnabled(), c.enabled) << "'" << c.typed << "'";
    }
}

TEST_F (EditorFixture, OverwriteDialogAcceptsTheCurrentNameExactly)
{
    ASSERT_TRUE (controller().storeUserPreset (manager().findFreeUserSlot (controller().fileName), "Mine"));
    OverwriteUserPresetOverlay dialog ("OVERWRITE USER PRESET", controller());

    // Unlike create, overwrite accepts the selected preset's own name after trimming, and any free
    // name. "mine" and factory names are refused.
    const struct { const char* typed; bool enabled; } cases[] =
    {
        { "Mine",      true },
        { " Mine ",    true },
        { "mine",      false },
        { "Factory 2", false },
        { "Other",     true },
        { "",          false },
    };

    for (const auto& c : cases)
    {
        dialog.nameEditor.setText (c.typed, true);
        flushMessages();
        EXPECT_EQ (dialog.confirmButton.isEnabled(), c.enabled) << "'" << c.typed << "'";
    }
}

TEST_F (EditorFixture, RenameDialogAcceptsOnlyNamesNoLiveInstanceHas)
{
    // The second instance is created before the dialog opens, so its name counts as taken.
    EditorTestProduct other;
    product->makeUniqueInstanceName ("Drums", false);
    other.makeUniqueInstanceName ("Bass", false);

    openEditor();
    editor->handleMenuCommand (99, editor.get());
    auto* dialog = dynamic_cast<EditInstanceNameOverlay*> (editor->dialogOverlay);
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->nameEditor.getText(), "Drums");
    EXPECT_FALSE (dialog->confirmButton.isEnabled());

    const struct { const char* typed; bool enabled; } cases[] =
        { { "Drums2", true }, { "Bass", false }, { "bass", true }, { "", false }, { "Drums", false }, { "Drums ", true } };

    for (const auto& c : cases)
    {
        dialog->nameEditor.setText (c.typed, true);
        flushMessages();
        EXPECT_EQ (dialog->confirmButton.isEnabled(), c.enabled) << "'" << c.typed << "'";
    }

    Sent sent (*dialog, *dialog);
    // Confirming applies the name trimmed: "  Keys " becomes "Keys".
    dialog->nameEditor.setText ("  Keys ", true);
    flushMessages();
    dialog->buttonClicked (&dialog->confirmButton);
    EXPECT_EQ (product->getInstanceName(), "Keys");
    flushMessages();
}

TEST_F (EditorFixture, ReturnConfirmsOnlyWhatTheButtonWould)
{
    ASSERT_TRUE (controller().storeUserPreset (manager().findFreeUserSlot (controller().fileName), "Mine"));
    AddUserPresetOverlay dialog ("CREATE USER PRESET", controller());
    Sent sent (dialog, dialog);

    // "mine" matches "Mine" ignoring case, so Return must do nothing, just as the disabled button
    // would.
    dialog.nameEditor.setText ("mine", true);
        flushMessages();
    dialog.textEditorReturnKeyPressed (dialog.nameEditor);
    flushMessages();
    EXPECT_TRUE (sent.actions.isEmpty());
    EXPECT_EQ (sent.closes, 0);

    dialog.nameEditor.setText (" Fresh ", true);
        flushMessages();
    // A valid name sends the add action once, stores the trimmed name and closes the dialog once.
    dialog.textEditorReturnKeyPressed (dialog.nameEditor);
    flushMessages();
    EXPECT_EQ (sent.actions, juce::StringArray { "addUserPresetOverlay_add" });
    EXPECT_EQ (dialog.newPresetName, "Fresh");
    EXPECT_EQ (sent.closes, 1);
}

TEST_F (EditorFixture, RenameReturnIgnoresATakenName)
{
    EditorTestProduct other;
    other.makeUniqueInstanceName ("Bass", false);
    EditInstanceNameOverlay dialog (*product);
    Sent sent (dialog, dialog);
    const auto before = product->getInstanceName();

    // "Bass" belongs to the other live instance, so Return leaves the name alone and sends
    // nothing.
    dialog.nameEditor.setText ("Bass", true);
        flushMessages();
    dialog.textEditorReturnKeyPressed (dialog.nameEditor);
    flushMessages();
    EXPECT_EQ (product->getInstanceName(), before);
    EXPECT_TRUE (sent.actions.isEmpty());

    dialog.nameEditor.setText ("Lead", true);
        flushMessages();
    dialog.textEditorReturnKeyPressed (dialog.nameEditor);
    flushMessages();
    EXPECT_EQ (product->getInstanceName(), "Lead");
    EXPECT_EQ (sent.actions, juce::StringArray { "editInstanceNamerOverlay_rename" });
    EXPECT_EQ (sent.closes, 1);
}

TEST_F (EditorFixture, ButtonsSendTheirActionsThenClose)
{
    // For each dialog, confirm sends its action, or nothing for the notice with an empty action,
    // and both buttons send exactly one close.
    struct Case { std::function<ConfirmOverlay*()> make; const char* action; };
    const Case cases[] =
    {
        { [] { return new OverwriteDefaultPresetOverlay(); }, "overwriteDefaultPresetOverlay_overwrite" },
        { [] { return new RevertDefaultPresetOverlay(); },    "revertDefaultPresetOverlay_revert" },
        { [] { return new DeleteUserPresetOverlay (12, "X"); }, "deleteUserPresetOverlay_delete" },
        { [] { return new CannotCreatePresetOverlay(); },     "" },
    };

    for (const auto& c : cases)
    {
        for (const bool confirm : { true, false })
        {
            std::unique_ptr<ConfirmOverlay> dialog (c.make());
            // A cancel button without a parent is not shown, so the cancel path is skipped for the
            // notice.
            if (! confirm && dialog->cancelButton.getParentComponent() == nullptr)
                continue;   // the notice has its one button only

            Sent sent (*dialog, *dialog);
            dialog->buttonClicked (confirm ? &dialog->confirmButton : &dialog->cancelButton);
            flushMessages();

            const auto expected = confirm && juce::String (c.action).isNotEmpty() ? juce::StringArray { c.action } : juce::StringArray();
            EXPECT_EQ (sent.actions, expected) << c.action << " " << confirm;
            EXPECT_EQ (sent.closes, 1) << c.action << " " << confirm;
        }
    }
}

TEST_F (EditorFixture, DialogTexts)
{
    EXPECT_EQ (OverwriteDefaultPresetOverlay().getMessage(),
               "You are about to overwrite the default preset. Are you sure?\n(the default present can be reset to factory any time).");
    EXPECT_EQ (RevertDefaultPresetOverlay().getMessage(),
               "You are about to revert your default preset back to the factory setting, are you sure?");
    EXPECT_EQ (CannotCreatePresetOverlay().getMessage(),
               "All available preset slots are already in use. You'll have to delete at least one preset before creating a new one.");

    // Raw pointers in the table are taken over by unique_ptr in the loop, so each dialog is
    // deleted after its checks.
    const struct { ConfirmOverlay* d; const char* title; const char* confirm; bool cancel; } buttons[] =
    {
        { new OverwriteDefaultPresetOverlay(), "OVERWRITE DEFAULT PRESET", "Yes, overwrite", true },
        { new RevertDefaultPresetOverlay(), "REVERT DEFAULT PRESET", "Yes, Delete", true },
        { new DeleteUserPresetOverlay (3, "A"), "DELETE USER PRESET", "Yes, Delete", true },
        { new CannotCreatePresetOverlay(), "ALL USER PRESET SLOTS IN USE", "Ok", false },
    };

    for (const auto& b : buttons)
    {
        std::unique_ptr<ConfirmOverlay> owned (b.d);
        EXPECT_EQ (owned->title, b.title);
        EXPECT_EQ (owned->confirmButton.getButtonText(), b.confirm);
        // Whether the cancel button is shown is read from whether it has a parent.
        EXPECT_EQ (owned->cancelButton.getParentComponent() != nullptr, b.cancel);
    }

    AddUserPresetOverlay create ("CREATE USER PRESET", controller());
    EXPECT_EQ (create.confirmButton.getButtonText(), "Create preset");
    EXPECT_EQ (create.nameEditor.getName(), "presetNameEditor");
    EditInstanceNameOverlay rename (*product);
    EXPECT_EQ (rename.confirmButton.getButtonText(), "Rename Instance");
    EXPECT_EQ (rename.title, "RENAME INSTANCE");
}

TEST_F (EditorFixture, NameFieldsTakeAtMost32AllowedCharacters)
{
    AddUserPresetOverlay dialog ("CREATE USER PRESET", controller());
    // Characters such as "_" and "!" are dropped, and the rest is cut to 32: "abcd(e)-f+g,h" (13),
    // a space, ten digits and "ABCDEFGH" (8) make 32.
    dialog.nameEditor.insertTextAtCaret ("ab_c!d(e)-f+g,h 1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ (dialog.nameEditor.getText(), "abcd(e)-f+g,h 1234567890ABCDEFGH");
}
