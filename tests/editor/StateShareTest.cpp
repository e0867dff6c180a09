// Copying, sharing and pasting the state code.
#include "EditorFixture.h"

#include "gui/editor/StateCode.h"
#include "gui/overlays/SharePresetOverlay.h"

namespace
{
    // Builds a key press with JUCE's command modifier, which is Cmd on macOS and Ctrl elsewhere.
    const juce::KeyPress commandKey (int key) { return { key, juce::ModifierKeys::commandModifier, 0 }; }
}

struct StateShareFixture : EditorFixture
{
    // A non-owning view of the fake clipboard; after SetUp the editor owns the object.
    FakeClipboard* clipboard = nullptr;

    void SetUp() override
    {
        openEditor();
        auto fake = std::make_unique<FakeClipboard>();
        // The raw pointer is taken before the move, because the unique_ptr is empty afterwards.
        clipboard = fake.get();
        editor->clipboard = std::move (fake);
        // The product settles after the editor and clipboard are in place, before any test body
        // runs.
        product->settle();
    }

    /** The notice for a pasted text that is not a state code, as the user reads it. */
    static constexpr const char* notAStateCode = "The pasted text is not a valid state code. Nothing was changed.";

    /** Every stored parameter's value text. */
    juce::StringArray valueTexts()
    {
        // Texts are collected in parameter index order, so two arrays are equal only when every
        // parameter displays the same value.
        juce::StringArray texts;
        for (int i = 0; i < TestProduct::numParameters; ++i)
            texts.add (product->param (i).getText());
        return texts;
    }

    /** Pastes a code that must change nothing (values, current preset, history, host) and
        must show the notice; the notice is removed afterwards. */
    void expectRefusedPaste (const juce::String& code, const juce::String& notice, const char* what)
    {
        // Snapshots the values and the current slot, and zeroes both host counters; the sum of the
        // counters must still be 0 after the paste.
        const auto expected = valueTexts();
        const int slotBefore = manager().currentSlot;
        host.parameterReports = 0;
        host.stateChanges = 0;
        clipboard->text = code;
        editor->pasteState();

        EXPECT_EQ (valueTexts(), expected) << what;
        EXPECT_EQ (manager().currentSlot, slotBefore) << what;
        EXPECT_FALSE (controller().history.canUndo()) << what;
        EXPECT_EQ (host.parameterReports + host.stateChanges, 0) << what;
        // ASSERT stops the helper before the banner is dereferenced when it is null. The reset
        // afterwards means the next call passes only if its own paste shows a banner again.
        ASSERT_NE (editor->banner, nullptr) << what;
        EXPECT_EQ (editor->banner->text, notice) << what;
        EXPECT_TRUE (editor->isParentOf (editor->banner.get())) << what;
        editor->banner.reset();
    }

    // Builds a name="text" pair as it appears in a state code; the copy test expects gain="4.5"
    // for a plain value of 4.5.
    juce::String attribute (int index, double plain)
    {
        auto& p = product->param (index);
        return p.getName() + "=\"" + p.valueToText (plain) + "\"";
    }
};

TEST_F (StateShareFixture, CopyPutsTheLiveStateOnTheClipboardAsOneEmptyElement)
{
    product->param (TestProduct::gain).setPlainValue (true, 4.5);
    // A true return means the editor handled Command+C itself.
    EXPECT_TRUE (editor->keyPressed (commandKey ('C'), editor.get()));

    const auto code = clipboard->text;
    EXPECT_EQ (clipboard->copies, 1);
    EXPECT_EQ (code, editor->buildStateCode());
    // The element is named TestStrip and the gain attribute comes first.
    EXPECT_TRUE (code.startsWith ("<TestStrip gain=\"4.5\" ")) << code;
    EXPECT_TRUE (code.endsWith ("\"/>")) << code;
    EXPECT_FALSE (code.containsAnyOf ("\r\n")) << code;
    EXPECT_FALSE (code.contains ("<?xml")) << code;
    // A plainly copied code carries no preset name attribute.
    EXPECT_FALSE (code.contains (StateCode::presetNameAttribute)) << code;

    // Every stored parameter once, in parameter order; the bypass is not part of the state.
    auto element = juce::parseXML (code);
    ASSERT_NE (element, nullptr);
    juce::StringArray names;
    for (int a = 0; a < element->getNumAttributes(); ++a)
        names.add (element->getAttributeName (a));
    // Exactly six names, in index order, with no bypass.
    EXPECT_EQ (names.joinIntoString (","), "gain,mode,enabled,quality,meta,trim");
}

TEST_F (StateShareFixture, PresetNameIsInsertedFirstReplacedAndRemoved)
{
    const auto code = editor->buildStateCode();
    // Holds everything after "<TestStrip", so each named form must be the element name, then the
    // preset attribute, then the untouched remainder.
    const auto body = code.fromFirstOccurrenceOf ("<TestStrip", false, false);

    const struct { const char* from; const char* name; } steps[] =
    {
        { "plain", "" },          // no name: the shared code is the copied code
        { "plain", "My Mix" },    // inserted directly after the element name
        { "named", "Bus (2)" },   // replaced, never a second attribute
        { "named", "" },          // removed again
    };

    juce::String shared = code;
    // Each step is applied to the previous result, and the from label tells whether that input
    // already carried a name.
    for (const auto& step : steps)
    {
        shared = StateCode::withPresetName (shared, step.name);
        const juce::String name (step.name);
        // Worked example: "My Mix" expects <TestStrip _preset_name="My Mix" followed by the body,
        // while an empty name expects exactly the copied code.
        const auto expected = name.isEmpty() ? code : "<TestStrip _preset_name=\"" + name + "\"" + body;
        EXPECT_EQ (shared, expected) << step.from << " -> '" << step.name << "'";
        EXPECT_LE (shared.indexOf (StateCode::presetNameAttribute), shared.lastIndexOf (StateCode::presetNameAttribute));
    }
}

TEST_F (StateShareFixture, PasteRestoresTheCopiedStateAsOneUndoableChangeTheHostHears)
{
    // Five parameters are set; quality is left as it is.
    const std::pair<int, double> copied[] = { { TestProduct::gain, 6.5 }, { TestProduct::mode, 2.0 }, { TestProduct::enabled, 0.0 },
                                              { TestProduct::meta, -3.0 }, { TestProduct::trim, 0.5 } };
    for (const auto& [index, value] : copied)
        product->param (index).setPlainValue (true, value);

    ASSERT_TRUE (editor->keyPressed (commandKey ('C'), editor.get()));
    const auto expected = valueTexts();

    // Move away through the undoable path, so the paste has an undo entry before it.
    for (const auto& [index, value] : copied)
        controller().setParameterWithUndo (index, product->param (index).toNormalised (index == TestProduct::gain ? -12.0 : 1.0 - value));
    const auto before = valueTexts();
    ASSERT_NE (before, expected);
    // Settling and zeroing the counter confine the counted reports to the paste.
    product->settle();
    host.parameterReports = 0;

    ASSERT_TRUE (editor->keyPressed (commandKey ('V'), editor.get()));

    EXPECT_EQ (valueTexts(), expected);
    EXPECT_EQ (editor->banner, nullptr);
    // The check requires at least one host report per pasted parameter and allows more.
    EXPECT_GE (host.parameterReports, (int) std::size (copied));

    // One undo takes back the whole paste.
    ASSERT_TRUE (controller().undo());
    EXPECT_EQ (valueTexts(), before);
    // Redo reapplies the whole paste in one step as well.
    ASSERT_TRUE (controller().redo());
    EXPECT_EQ (valueTexts(), expected);
}

TEST_F (StateShareFixture, NamedCodeCreatesAUserPresetOfItsValues)
{
    product->param (TestProduct::gain).setPlainValue (true, 5.5);
    // The name carries surrounding spaces. The paste must trim them, giving "Shared Mix (2)".
    const auto code = StateCode::withPresetName (editor->buildStateCode(), "  Shared Mix (2)  ");
    product->param (TestProduct::gain).setPlainValue (true, 0.0);
    product->settle();
    host.stateChanges = 0;

    clipboard->text = code;
    editor->pasteState();

    // The name is taken trimmed, as the create dialog takes it; the new preset is current and
    // holds the pasted values.
    EXPECT_EQ (editor->banner, nullptr);
    const int slot = manager().currentSlot;
    // The new preset's slot lies at or beyond factoryCount, which makes it a user slot.
    ASSERT_GE (slot, manager().factoryCount);
    EXPECT_TRUE (manager().slots[(size_t) slot].used);
    EXPECT_EQ (manager().slots[(size_t) slot].name, "Shared Mix (2)");
    EXPECT_EQ (product->param (TestProduct::gain).getText(), product->param (TestProduct::gain).valueToText (5.5));
    EXPECT_NEAR (manager().slots[(size_t) slot].values[(size_t) TestProduct::gain], 5.5, 1e-6);
    EXPECT_GE (host.stateChanges, 1);

    // Stored in the product file.
    EXPECT_TRUE (juce::File (controller().getFilePath()).loadFileAsString().contains ("\"Shared Mix (2)\""));

    // The same code again names a preset that exists now.
    editor->pasteState();
    // The clipboard still holds the same code. Now that the preset exists, the second paste is
    // refused with a banner.
    ASSERT_NE (editor->banner, nullptr);
    EXPECT_EQ (editor->banner->text, "A preset named \"Shared Mix (2)\" already exists. Nothing was changed.");
}

TEST_F (StateShareFixture, NamedCodesThatCannotBecomeAPresetChangeNothing)
{
    auto& gain = product->param (TestProduct::gain);
    gain.setPlainValue (true, 7.0);
    const auto valid = editor->buildStateCode();
    gain.setPlainValue (true, 0.0);
    product->settle();

    const juce::String invalidName (OrvaneEditor::invalidPresetNameText);
    // Names are refused when blank, longer than 32 characters, or containing a quote, markup, an
    // ampersand, a line break or a slash, with entities decoded by XML first. Factory names are
    // matched regardless of letter case, and the notice quotes the pasted spelling. A second
    // _preset_name attribute makes the code itself invalid, so it gets the not-a-state-code
    // notice.
    const struct { const char* what; juce::String code; juce::String notice; } cases[] =
    {
        { "blank",                StateCode::withPresetName (valid, "   "), invalidName },
        { "33 characters",        StateCode::withPresetName (valid, juce::String::repeatedString ("a", 33)), invalidName },
        { "a quote by entity",    StateCode::withPresetName (valid, "My &quot;Mix&quot;"), invalidName },
        { "markup by entity",     StateCode::withPresetName (valid, "&lt;b&gt;Mix"), invalidName },
        { "an ampersand",         StateCode::withPresetName (valid, "Drums &amp; Bass"), invalidName },
        { "a line break",         StateCode::withPresetName (valid, "Two&#10;Lines"), invalidName },
        { "not in the name set",  StateCode::withPresetName (valid, "Mix/2"), invalidName },
        { "a factory name",       StateCode::withPresetName (valid, "Factory 3"), "A preset named \"Factory 3\" already exists. Nothing was changed." },
        { "in other letter case", StateCode::withPresetName (valid, "fACTORY 3"), "A preset named \"fACTORY 3\" already exists. Nothing was changed." },
        { "named twice",          StateCode::withPresetName (valid, "One").replace ("/>", " _preset_name=\"Two\"/>"),
                                  notAStateCode },
    };

    for (const auto& c : cases)
        expectRefusedPaste (c.code, c.notice, c.what);

    // None of the refused pastes stored a preset, so every user slot is still unused.
    for (int slot = manager().factoryCount; slot < manager().getNumSlots(); ++slot)
        EXPECT_FALSE (manager().slots[(size_t) slot].used) << slot;
}

TEST_F (StateShareFixture, NamedCodeWithEveryUserSlotTakenChangesNothing)
{
    // Fills every user slot first, with the names "Kept 0", "Kept 1" and so on, each in the first
    // free slot found.
    for (int i = 0; i < TestProduct::userCount; ++i)
        ASSERT_TRUE (controller().storeUserPreset (manager().findFreeUserSlot (controller().fileName), "Kept " + juce::String (i)));

    auto& gain = product->param (TestProduct::gain);
    gain.setPlainValue (true, 7.0);
    const auto code = StateCode::withPresetName (editor->buildStateCode(), "One Too Many");
    gain.setPlainValue (true, 0.0);
    product->settle();
    const auto expected = valueTexts();
    // The history write position is compared as well as the values, so even an entry that was
    // undone would show.
    const int historyBefore = controller().history.write;

    clipboard->text = code;
    editor->pasteState();

    EXPECT_EQ (valueTexts(), expected);
    EXPECT_EQ (controller().history.write, historyBefore);
    EXPECT_FALSE (controller().findPresetByName ("One Too Many"));
    ASSERT_NE (editor->banner, nullptr);
    EXPECT_EQ (editor->banner->text, "All available preset slots are already in use. Nothing was changed.");
}

TEST_F (StateShareFixture, NamedCodeWhosePresetCannotBeStoredTakesItsValuesBack)
{
    auto& gain = product->param (TestProduct::gain);
    gain.setPlainValue (true, 7.0);
    const auto code = StateCode::withPresetName (editor->buildStateCode(), "Unwritable");
    gain.setPlainValue (true, 0.0);
    product->settle();
    const auto expected = valueTexts();

    // The product file cannot be rewritten: the preset is not stored.
    const auto file = juce::File (controller().getFilePath());
    ASSERT_TRUE (file.existsAsFile()) << file.getFullPathName();
    ASSERT_TRUE (file.setReadOnly (true));

    clipboard->text = code;
    editor->pasteState();
    file.setReadOnly (false);

    // The parameters show the values from before the paste, even though the code would have moved
    // the gain to 7.0.
    EXPECT_EQ (valueTexts(), expected);
    ASSERT_NE (editor->banner, nullptr);
    EXPECT_TRUE (editor->banner->text.startsWith ("The preset could not be stored: ")) << editor->banner->text;
    EXPECT_TRUE (editor->banner->text.endsWith (" Nothing was changed.")) << editor->banner->text;

    // The refused preset's name never reached the file.
    EXPECT_FALSE (file.loadFileAsString().contains ("Unwritable"));
}

TEST_F (StateShareFixture, PastingTheLiveStateAgainRecordsNothing)
{
    // Pasting the code just copied changes no value, so no undo entry is recorded and no banner is
    // shown.
    editor->copyState();
    editor->pasteState();
    EXPECT_FALSE (controller().history.canUndo());
    EXPECT_EQ (editor->banner, nullptr);
}

TEST_F (StateShareFixture, DamagedOrHostileCodesChangeNothingAndShowANotice)
{
    // A valid code that would move the gain: every case below is damaged on top of it, so a
    // reader that is too lenient shows as a changed gain.
    auto& gain = product->param (TestProduct::gain);
    gain.setPlainValue (true, 7.0);
    const auto valid = editor->buildStateCode();
    gain.setPlainValue (true, 0.0);
    product->settle();
    // The ASSERT guarantees that the helpers below find this exact text. Otherwise withGain would
    // return the valid code unchanged, and that case would apply instead of being refused.
    const auto gainAttribute = attribute (TestProduct::gain, 7.0);
    ASSERT_TRUE (valid.contains (gainAttribute)) << valid;

    // withGain swaps in a new gain value; afterName inserts an extra attribute straight after the
    // element name, ahead of gain.
    const auto withGain = [&] (const juce::String& value) { return valid.replace (gainAttribute, "gain=\"" + value + "\""); };
    const auto afterName = [&] (const juce::String& extra) { return valid.replaceFirstOccurrenceOf ("<TestStrip ", "<TestStrip " + extra + " "); };

    // Only a single empty TestStrip element is accepted, with each stored parameter given once as
    // an in-range number. Prologs, DTD entities, comments, children, text, trailing data and a
    // second element are all refused.
    const struct { const char* what; juce::String text; } cases[] =
    {
        { "empty clipboard",          {} },
        { "plain text",               "hello" },
        { "truncated",                valid.dropLastCharacters (12) },
        { "without its closing mark", valid.dropLastCharacters (2) },
        { "another element",          valid.replaceFirstOccurrenceOf ("<TestStrip", "<OtherStrip") },
        { "unknown name",             afterName ("Bogus=\"1.0\"") },
        { "not a stored parameter",   afterName ("bypass=\"Off\"") },
        { "a name twice",             afterName (attribute (TestProduct::gain, 3.0)) },
        { "above the range",          withGain ("99.0") },
        { "below the range",          withGain ("-18.5") },
        { "not a number",             withGain ("loud") },
        { "nan",                      withGain ("nan") },
        { "infinity",                 withGain ("inf") },
        { "overflowing",              withGain ("1e999") },
        { "entity of its own",        "<!DOCTYPE TestStrip [<!ENTITY g \"3.0\">]>" + withGain ("&g;") },
        { "undeclared entity",        withGain ("&g;") },
        { "declaration",              "<?xml version=\"1.0\"?>" + valid },
        { "comment",                  "<!-- x -->" + valid },
        { "nested element",           valid.dropLastCharacters (2) + "><TestStrip " + attribute (TestProduct::gain, 2.0) + "/></TestStrip>" },
        { "text content",             valid.dropLastCharacters (2) + ">7.0</TestStrip>" },
        { "two elements",             valid + valid },
        { "trailing text",            valid + " x" },
    };

    // Every damaged case shows the same not-a-state-code notice.
    for (const auto& c : cases)
        expectRefusedPaste (c.text, notAStateCode, c.what);

    // The undamaged code does apply: the cases failed for their damage alone.
    clipboard->text = valid;
    // The same valid code applies, moving the gain to 7.0 without a banner.
    editor->pasteState();
    EXPECT_EQ (gain.getText(), gain.valueToText (7.0));
    EXPECT_EQ (editor->banner, nullptr);
}

TEST_F (StateShareFixture, ShareDialogShowsTheCodeAndCarriesTheTypedName)
{
    // Opens the share dialog through the menu command path, with a null second argument.
    editor->handleMenuCommand (OrvaneEditor::shareStateCommand, nullptr);
    auto* overlay = dynamic_cast<SharePresetOverlay*> (editor->dialogOverlay);
    ASSERT_NE (overlay, nullptr);
    EXPECT_EQ (overlay->title, "SHARE PRESET");
    EXPECT_EQ (overlay->getWidth(), 440);
    EXPECT_EQ (overlay->getHeight(), 370);

    // Copying after opening gives the reference code, which the code field must already show.
    editor->copyState();
    const auto copied = clipboard->text;
    EXPECT_EQ (overlay->codeField.getText(), copied);
    EXPECT_TRUE (overlay->presetNameField.isEmpty());

    // The field keeps to the name rules: no quotes or markup, at most 32 characters.
    overlay->presetNameField.insertTextAtCaret ("My \"<Mix>\" & Master Bus Chain (Live) 2024 take");
    // Flushing lets the field's change handling run before the text and the code are read.
    flushMessages();
    const auto name = overlay->presetNameField.getText();
    // Worked example: quotes, <, > and & are stripped, which leaves two spaces where " & " stood.
    // The result is then cut to 32 characters, keeping the trailing space after "(Live)".
    EXPECT_EQ (name, "My Mix  Master Bus Chain (Live) ");
    // The overlay's code follows the typed name, and the code field shows the same text.
    EXPECT_EQ (overlay->code, StateCode::withPresetName (copied, name));
    EXPECT_EQ (overlay->codeField.getText(), overlay->code);

    overlay->presetNameField.setText ({}, true);
    flushMessages();
    // Clearing the name gives back exactly the copied code.
    EXPECT_EQ (overlay->code, copied);
    EXPECT_EQ (overlay->codeField.getText(), copied);

    overlay->presetNameField.setText ("Drums", true);
    flushMessages();
    // The clipboard is emptied first, so stale text cannot satisfy the copy check.
    clipboard->text = {};
    overlay->buttonClicked (&overlay->copyButton);
    EXPECT_EQ (clipboard->text, StateCode::withPresetName (copied, "Drums"));

    // The email button opens one mailto URL, recorded in browsed. The URL must be percent-encoded,
    // with no plus, raw space, newline, quote or angle bracket.
    overlay->buttonClicked (&overlay->emailButton);
    ASSERT_EQ (browsed.size(), 1);
    const auto url = browsed[0];
    EXPECT_TRUE (url.startsWith ("mailto:?subject=Test%20Strip%20Preset&body=This%20e-mail%20contains%20a%20Test%20Strip")) << url;
    EXPECT_FALSE (url.containsAnyOf ("+ \n\"<>")) << url;
    // After decoding, the body must end with the overlay's code between the two marker lines.
    const auto body = juce::URL::removeEscapeChars (url.fromFirstOccurrenceOf ("&body=", false, false));
    EXPECT_TRUE (body.endsWith (" instance.\n\n-------- copy code below this line --------\n\n" + overlay->code
                                + "\n\n-------- copy code above this line --------\n\n\n")) << body;
    EXPECT_NE (editor->dialogOverlay, nullptr);   // the dialog stays open
}
