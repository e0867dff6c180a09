// The editor in a window on the screen, as the Standalone and a host show it, driven through the
// X server as a user drives it (xdotool): Ctrl+C and Ctrl+V whichever control was clicked last,
// the place where each dialog opens, read back from the server, the typing a dialog takes with no
// click and keeps when its window takes the keyboard again, and where the file choosers start.
// These cases need the keyboard focus and a window manager: they run on a display of their own
// (tests/CMakeLists.txt).
#include "EditorFixture.h"

#include "GuiTestSupport.h"
#include "gui/editor/StateCode.h"
#include "gui/overlays/PresetDialogs.h"
#include "gui/overlays/SettingsOverlay.h"
#include "gui/overlays/SharePresetOverlay.h"

namespace
{
    /** A window as the Standalone's: it takes the keyboard focus itself when it is activated,
        a button of its own lies above the editor, and it follows the editor's size. It shows the
        editor, never owns it. */
    struct AppWindow : juce::DocumentWindow, juce::ComponentListener
    {
        explicit AppWindow (juce::Component& editorToShow)
            : juce::DocumentWindow ("Keys", juce::Colours::darkgrey, juce::DocumentWindow::closeButton, true),
              editor (editorToShow)
        {
            setUsingNativeTitleBar (true);
            content.addAndMakeVisible (options);
            content.addAndMakeVisible (editor);
            options.setBounds (4, 4, 60, 20);
            editor.setTopLeftPosition (0, 28);
            content.setSize (editor.getWidth(), editor.getBottom());
            setContentNonOwned (&content, true);
            editor.addComponentListener (this);
        }

        ~AppWindow() override
        {
            editor.removeComponentListener (this);
            clearContentComponent();
        }

        void closeButtonPressed() override {}

        void componentMovedOrResized (juce::Component&, bool, bool wasResized) override
        {
            if (wasResized)
                content.setSize (editor.getWidth(), editor.getBottom());
        }

        juce::Component& editor;

        juce::Component content;
        juce::TextButton options { "Options" };
    };

    /** What the X server knows of a window. */
    struct ServerWindow
    {
        juce::Rectangle<int> bounds;
        bool viewable = false;
    };

    unsigned long xWindowOf (juce::Component& window)
    {
        auto* peer = window.getPeer();
        return peer != nullptr ? (unsigned long) (juce::pointer_sized_uint) peer->getNativeHandle() : 0;
    }
}

struct WindowKeysFixture : EditorFixture
{
    FakeClipboard* clipboard = nullptr;
    std::unique_ptr<AppWindow> window;
    juce::Slider knob { juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox };
    const juce::File xdotool = guitest::findProgram ("xdotool");
    const juce::File xwininfo = guitest::findProgram ("xwininfo");

    void SetUp() override
    {
        if (! guitest::ensureWindowManager() || ! xdotool.exists() || ! xwininfo.exists())
            GTEST_SKIP() << "needs a display with a window manager, xdotool and xwininfo";

        openEditor();
        // The curtain goes at the fourth tick: until then it takes every click.
        ticks (4);
        ASSERT_EQ (editor->curtain.getParentComponent(), nullptr);
        auto fake = std::make_unique<FakeClipboard>();
        clipboard = fake.get();
        editor->clipboard = std::move (fake);

        // A control that does not take the keyboard focus when clicked, as a knob of a panel.
        editor->addAndMakeVisible (knob);
        knob.setBounds (150, 150, 60, 60);

        window = std::make_unique<AppWindow> (*editor);
        // Well away from the screen's corners, so a dialog at a corner is not near the editor.
        window->setTopLeftPosition (600, 250);
        const auto wanted = window->getBounds();
        window->setVisible (true);

        // On a loaded machine the window manager can map the window with an earlier size and
        // place (small, in the screen's corner, where most of the editor lies outside it and
        // takes no clicks), and JUCE can take them for its own. The window asks the server for
        // its bounds again, now and then, until the server shows it where it was wanted.
        // Asked to move and grow at once, a loaded openbox can move the frame after the window
        // heard of its growth, and it sends no event for that move (none is due for a window
        // that was resized): JUCE, reading its place when it hears of the growth, keeps the
        // frame's old one, and clicks aimed by it would land beside the controls. The window is
        // then told where the server shows it.
        auto askedAt = 0.0;
        ASSERT_TRUE (guitest::waitUntil ([&] {
            const auto server = serverWindow (*window);
            const auto placed = server.viewable && server.bounds.getWidth() == wanted.getWidth() && server.bounds.getHeight() == wanted.getHeight()
                             && server.bounds.getPosition().getDistanceFrom (wanted.getPosition()) <= 64;

            if (! placed || window->getScreenBounds() != server.bounds)
            {
                if (const auto now = juce::Time::getMillisecondCounterHiRes(); now > askedAt + 500)
                {
                    askedAt = now;
                    window->getPeer()->setBounds (placed ? server.bounds : wanted, false);
                }

                return false;
            }

            return guitest::takeWindowFocus (*window);
        })) << "the window is shown at " << serverWindow (*window).bounds.toString() << ", not at " << wanted.toString()
            << "; JUCE places it at " << window->getScreenBounds().toString();
    }

    void TearDown() override
    {
        if (editor != nullptr)
            editor->removeChildComponent (&knob);

        window.reset();
        EditorFixture::TearDown();
    }

    /** xdotool with the arguments, run to its end. */
    void send (const juce::StringArray& arguments)
    {
        juce::StringArray argv { xdotool.getFullPathName() };
        argv.addArray (arguments);
        ASSERT_EQ (guitest::runProgram (argv, false), "") << argv.joinIntoString (" ");
    }

    /** A left click at a point of the screen. */
    void clickAt (juce::Point<int> screen)
    {
        // xdotool's synchronous move waits for the pointer to leave where it was: a pointer
        // already at the point, as for a click made again, would hold it for 15 s.
        if (juce::Desktop::getMousePosition() == screen)
            send ({ "click", "1" });
        else
            send ({ "mousemove", "--sync", juce::String (screen.x), juce::String (screen.y), "click", "1" });
    }

    void clickOn (juce::Component& c) { clickAt (c.getScreenBounds().getCentre()); }

    /** Keys as xdotool names them ("ctrl+c"), to whichever window holds the focus. */
    void press (const juce::String& keys) { send ({ "key", keys }); }

    /** Gives the input (keys, clicks) until what it does is done: input sent while a loaded
        machine's window manager has moved the focus elsewhere for a moment is lost, and the user
        gives it again. The target window takes the focus back through the server first. */
    bool inputUntil (juce::Component& target, const std::function<void()>& input, const std::function<bool()>& done)
    {
        for (int attempt = 0; attempt < 5; ++attempt)
        {
            // Through the server whatever JUCE believes: a closed popup list's window can leave
            // the server's focus elsewhere while the window still counts itself focused.
            if (! guitest::waitUntil ([&] { return guitest::focusViewableWindow (xWindowOf (target)); }))
                return false;

            input();

            if (guitest::waitUntil (done, 5000))
                return true;
        }

        return false;
    }

    /** Presses the keys into the test window until what they do is done (inputUntil). */
    bool pressUntil (const juce::String& keys, const std::function<bool()>& done)
    {
        return inputUntil (*window, [&] { press (keys); }, done);
    }

    /** A state code whose gain is the value; the live state stays as it was. */
    juce::String codeWithGain (double value)
    {
        auto& gain = product->param (TestProduct::gain);
        const auto live = gain.getPlainValue();
        gain.setPlainValue (true, value);
        const auto code = editor->buildStateCode();
        gain.setPlainValue (true, live);
        return code;
    }

    juce::String gainText() { return product->param (TestProduct::gain).getText(); }
    juce::String gainText (double value) { return product->param (TestProduct::gain).valueToText (value); }

    /** Where JUCE and the X server have a window. When clicks aimed by JUCE's place miss, the
        two differ, or both hold a place the window was never meant to have. */
    juce::String placeOf (juce::Component& w)
    {
        return "JUCE has it at " + w.getScreenBounds().toString() + ", the server at " + serverWindow (w).bounds.toString();
    }

    /** Types the text into the focused field at its caret, as a user goes on typing: keys a busy
        window manager kept from the field are given again, only those that did not arrive.
        Whatever else the field then holds (the keys replaced a selection, or went elsewhere) is
        left for the caller to see. */
    void typeAtCaret (juce::TextEditor& field, juce::Component& window, const juce::String& text)
    {
        const auto before = field.getText();
        const int caret = field.getCaretPosition();
        const auto holding = [&] (int typed) { return before.replaceSection (caret, 0, text.substring (0, typed)); };
        const auto arrived = [&]() -> int
        {
            for (int typed = text.length(); typed >= 0; --typed)
                if (field.getText() == holding (typed))
                    return typed;

            return -1;
        };

        inputUntil (window, [&] {
            if (const int typed = arrived(); typed >= 0)
                send ({ "type", text.substring (typed) });
        }, [&] {
            const int typed = arrived();
            return typed < 0 || typed == text.length();
        });
    }

    /** The settings dialog opened with the settings button and showing its Local Data page, as a
        user opens it; none when it did not open. */
    SettingsOverlay* openLocalDataPage()
    {
        if (! inputUntil (*editor, [&] { clickOn (editor->settingsButton); },
                          [&] { return dynamic_cast<SettingsOverlay*> (editor->dialogOverlay) != nullptr; }))
        {
            ADD_FAILURE() << "no settings dialog; the window: " << placeOf (*window);
            return nullptr;
        }

        auto& settings = *dynamic_cast<SettingsOverlay*> (editor->dialogOverlay);

        if (! guitest::waitUntil ([&] { return serverWindow (*editor->dialog).viewable; })
            || ! inputUntil (*editor->dialog, [&] { clickOn (settings.sectionButtons[(size_t) SettingsOverlay::localDataSection]); },
                             [&] { return settings.exportButton.isShowing(); }))
        {
            ADD_FAILURE() << "the Local Data page did not show";
            return nullptr;
        }

        return &settings;
    }

    /** JUCE's own file chooser, while one is open. */
    static juce::FileChooserDialogBox* openChooser()
    {
        return dynamic_cast<juce::FileChooserDialogBox*> (juce::Component::getCurrentlyModalComponent());
    }

    static juce::FileBrowserComponent* browserIn (juce::Component& c)
    {
        if (auto* browser = dynamic_cast<juce::FileBrowserComponent*> (&c))
            return browser;

        for (auto* child : c.getChildren())
            if (auto* browser = browserIn (*child))
                return browser;

        return nullptr;
    }

    /** The browser's file name box, its only text field. */
    static juce::TextEditor* fileNameBoxOf (juce::FileBrowserComponent& browser)
    {
        for (auto* child : browser.getChildren())
            if (auto* box = dynamic_cast<juce::TextEditor*> (child))
                return box;

        return nullptr;
    }

    /** The window's place on the screen and whether it is shown, as the X server has it. */
    ServerWindow serverWindow (juce::Component& w)
    {
        const auto info = guitest::runProgram ({ xwininfo.getFullPathName(), "-id", juce::String (xWindowOf (w)) }, true);
        const auto field = [&info] (const char* name)
        {
            return info.fromFirstOccurrenceOf (name, false, false).upToFirstOccurrenceOf ("\n", false, false).trim();
        };

        ServerWindow result;
        result.bounds = { field ("Absolute upper-left X:").getIntValue(), field ("Absolute upper-left Y:").getIntValue(),
                          field ("Width:").getIntValue(), field ("Height:").getIntValue() };
        result.viewable = field ("Map State:") == "IsViewable";
        return result;
    }
};

TEST_F (WindowKeysFixture, CtrlCAndCtrlVReachTheEditorWhicheverControlWasClickedLast)
{
    // Each case clicks a control, or nothing, then presses the keys as X11 reports them: the
    // lower-case letter while Ctrl alone is held, the upper-case one with Shift as well.
    const struct
    {
        const char* clicked;
        std::function<void (WindowKeysFixture&)> click;
        const char* copyKeys;
        const char* pasteKeys;
    } cases[] =
    {
        { "nothing: the window holds the focus", [] (WindowKeysFixture&) {}, "ctrl+c", "ctrl+v" },
        { "the window's own button", [] (WindowKeysFixture& f) { f.clickOn (f.window->options); }, "ctrl+c", "ctrl+shift+v" },
        { "a toolbar button", [] (WindowKeysFixture& f) { f.clickOn (f.editor->copyAToBButton); }, "ctrl+shift+c", "ctrl+v" },
        { "a knob", [] (WindowKeysFixture& f) { f.clickOn (f.knob); }, "ctrl+c", "ctrl+v" },
        { "a bare part of the editor",
          [] (WindowKeysFixture& f) { f.clickAt (f.editor->localPointToGlobal (juce::Point<int> (40, 250))); }, "ctrl+c", "ctrl+v" },
        { "the preset box, whose list was closed with Escape", [] (WindowKeysFixture& f)
            {
                auto& modal = *juce::ModalComponentManager::getInstance();
                // JUCE closes a popup list at once while its process has lost the X focus, as a
                // loaded machine's window manager now and then takes it for a moment: the user
                // then sees the list flash and clicks again.
                auto& box = f.editor->presetComboBox;
                struct PressCount : juce::MouseListener
                {
                    void mouseDown (const juce::MouseEvent&) override { ++presses; }
                    int presses = 0;
                } seen;
                box.addMouseListener (&seen, true);
                const bool opened = f.inputUntil (*f.window, [&] { f.clickOn (box); },
                                                  [&] { return modal.getNumModalComponents() > 0; });
                box.removeMouseListener (&seen);
                ASSERT_TRUE (opened) << "the box saw " << seen.presses << " presses; its list counts itself "
                                     << (box.isPopupActive() ? "open" : "closed") << "; the process is "
                                     << (juce::Process::isForegroundProcess() ? "" : "not ") << "in the foreground; "
                                     << "the window: " << f.placeOf (*f.window);
                ASSERT_TRUE (f.pressUntil ("Escape", [&] { return modal.getNumModalComponents() == 0; }));
                // The list's window had the focus; the window manager gives it back to the window.
                ASSERT_TRUE (guitest::waitUntil ([&] { return f.window->getPeer()->isFocused(); }));
            }, "ctrl+c", "ctrl+v" },
    };

    double value = 1.5;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.clicked);
        c.click (*this);

        product->param (TestProduct::gain).setPlainValue (true, value);
        clipboard->text = {};
        ASSERT_TRUE (pressUntil (c.copyKeys, [&] { return clipboard->text.isNotEmpty(); }));
        EXPECT_EQ (clipboard->text, editor->buildStateCode());

        clipboard->text = codeWithGain (value + 0.5);
        ASSERT_TRUE (pressUntil (c.pasteKeys, [&] { return gainText() == gainText (value + 0.5); })) << gainText();

        value += 1.0;
    }
}

TEST_F (WindowKeysFixture, AFocusedTextFieldOfADialogKeepsItsOwnCopyAndPaste)
{
    editor->handleMenuCommand (OrvaneEditor::saveNewPresetCommand, nullptr);
    ASSERT_NE (editor->dialog, nullptr);
    auto* overlay = dynamic_cast<AddUserPresetOverlay*> (editor->dialogOverlay);
    ASSERT_NE (overlay, nullptr);
    ASSERT_TRUE (guitest::waitUntil ([&] { return guitest::takeWindowFocus (*editor->dialog); }));

    // The click gives the field the keyboard focus; the name is typed over whatever it shows, so
    // that typing it again after keys went astray gives the same name.
    auto& field = overlay->nameEditor;
    ASSERT_TRUE (inputUntil (*editor->dialog, [&] { clickOn (field); press ("ctrl+a"); send ({ "type", "Mine" }); },
                             [&] { return field.getText() == "Mine"; })) << field.getText();

    // The field copies its selection to the system's clipboard and pastes it back; the editor
    // neither copies its state nor pastes one. Before pasting again, the name is made whole
    // again should part of the keys have reached it.
    ASSERT_TRUE (inputUntil (*editor->dialog, [&] { press ("ctrl+a"); press ("ctrl+c"); },
                             [] { return juce::SystemClipboard::getTextFromClipboard() == "Mine"; }));
    ASSERT_TRUE (inputUntil (*editor->dialog, [&] {
        if (field.getText() != "Mine")
        {
            press ("ctrl+a");
            send ({ "type", "Mine" });
        }

        press ("End");
        press ("ctrl+v");
    }, [&] { return field.getText() == "MineMine"; })) << field.getText();

    EXPECT_EQ (clipboard->copies, 0);
    EXPECT_EQ (clipboard->pastes, 0);
}

TEST_F (WindowKeysFixture, EveryDialogOpensCentredOverTheEditorAtEveryScale)
{
    const struct
    {
        const char* title;
        std::function<void (OrvaneEditor&)> open;
    } dialogs[] =
    {
        { "CREATE USER PRESET",       [] (OrvaneEditor& e) { e.handleMenuCommand (OrvaneEditor::saveNewPresetCommand, nullptr); } },
        { "OVERWRITE USER PRESET",    [] (OrvaneEditor& e) { e.handleMenuCommand (OrvaneEditor::overwritePresetCommand, nullptr); } },
        { "DELETE USER PRESET",       [] (OrvaneEditor& e) { e.handleMenuCommand (OrvaneEditor::deletePresetCommand, nullptr); } },
        { "OVERWRITE DEFAULT PRESET", [] (OrvaneEditor& e) { e.handleMenuCommand (OrvaneEditor::saveDefaultCommand, nullptr); } },
        { "REVERT DEFAULT PRESET",    [] (OrvaneEditor& e) { e.handleMenuCommand (OrvaneEditor::revertDefaultCommand, nullptr); } },
        { "SHARE PRESET",             [] (OrvaneEditor& e) { e.handleMenuCommand (OrvaneEditor::shareStateCommand, nullptr); } },
        { "RENAME INSTANCE",          [] (OrvaneEditor& e) { e.handleMenuCommand (OrvaneEditor::renameInstanceCommand, nullptr); } },
        { "SETTINGS",                 [] (OrvaneEditor& e) { e.buttonClicked (&e.settingsButton); } },
    };

    for (const float scale : { 1.0f, 1.25f, 1.5f })
    {
        SCOPED_TRACE (scale);
        editor->setScale (scale);
        window->content.setSize (editor->getWidth(), editor->getBottom());

        // The editor where the server shows it: the window manager can shift a window JUCE
        // placed by its frame's title bar, the editor's window and a dialog alike.
        juce::Rectangle<int> editorShown;
        ASSERT_TRUE (guitest::waitUntil ([&] {
            const auto server = serverWindow (*window).bounds;
            editorShown = editor->getLocalBounds() + server.getPosition() + window->getLocalPoint (editor.get(), juce::Point<int>());
            return server.getWidth() == window->getWidth() && server.getHeight() == window->getHeight();
        }));
        const auto screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;

        for (const auto& d : dialogs)
        {
            SCOPED_TRACE (d.title);
            d.open (*editor);
            ASSERT_NE (editor->dialog, nullptr);
            ASSERT_EQ (editor->dialog->getName(), d.title);

            // Where the server shows it once the window manager has placed it: centred on the
            // editor, within the rounding of halving odd sizes, and kept 12 pixels inside the
            // screen where it would reach beyond.
            const auto size = editor->dialog->getBounds().getWidth();
            const auto centre = editorShown.getCentre();
            const auto expected = juce::Rectangle<int> (size, editor->dialog->getHeight()).withCentre (centre)
                                      .constrainedWithin (screen.reduced (12, 12));
            ServerWindow shown;
            EXPECT_TRUE (guitest::waitUntil ([&] {
                shown = serverWindow (*editor->dialog);
                return shown.viewable && shown.bounds.getPosition().getDistanceFrom (expected.getPosition()) <= 2;
            })) << "the dialog is shown at " << shown.bounds.toString() << (shown.viewable ? "" : ", not viewable")
                << ", not at " << expected.toString() << " around the editor's centre " << centre.toString()
                << "; JUCE places it at " << editor->dialog->getScreenBounds().toString();
            EXPECT_TRUE (editorShown.contains (shown.bounds.getCentre()))
                << "the dialog's centre " << shown.bounds.getCentre().toString() << " lies off the editor at " << editorShown.toString();

            editor->dialogClosed (editor->dialog.get());
        }
    }
}

TEST_F (WindowKeysFixture, ANameDialogTakesTheTypedNameAndReturnWithNoClickIntoItsField)
{
    // Each dialog opens from the editor's command; the user waits for it, selects what the field
    // holds, types and presses Return: never a click into the field.
    const struct
    {
        const char* title;
        int command;
        const char* typed;
        std::function<bool (WindowKeysFixture&)> done;
    } dialogs[] =
    {
        { "CREATE USER PRESET", OrvaneEditor::saveNewPresetCommand, "Mine",
          [] (WindowKeysFixture& f) { return f.controller().findPresetByName ("Mine"); } },
        { "OVERWRITE USER PRESET", OrvaneEditor::overwritePresetCommand, "Ours",
          [] (WindowKeysFixture& f) { return f.controller().findPresetByName ("Ours") && ! f.controller().findPresetByName ("Mine"); } },
        { "RENAME INSTANCE", OrvaneEditor::renameInstanceCommand, "Desk",
          [] (WindowKeysFixture& f) { return f.product->getInstanceName() == "Desk"; } },
    };

    for (const auto& d : dialogs)
    {
        SCOPED_TRACE (d.title);
        editor->handleMenuCommand (d.command, nullptr);
        ASSERT_NE (editor->dialog, nullptr);
        ASSERT_EQ (editor->dialog->getName(), d.title);
        auto* overlay = dynamic_cast<NameDialogOverlay*> (editor->dialogOverlay);
        ASSERT_NE (overlay, nullptr);
        auto& field = overlay->nameEditor;

        ASSERT_TRUE (inputUntil (*editor->dialog, [&] { press ("ctrl+a"); send ({ "type", d.typed }); },
                                  [&] { return field.getText() == d.typed; }))
            << "the field holds '" << field.getText() << "'";
        EXPECT_TRUE (field.hasKeyboardFocus (false));

        // Return confirms, and the editor closes the dialog.
        ASSERT_TRUE (inputUntil (*editor->dialog, [&] { press ("Return"); },
                                  [&] { return editor->dialog == nullptr; }));
        EXPECT_TRUE (d.done (*this));
    }
}

TEST_F (WindowKeysFixture, APrefilledNameIsSelectedWhenItsDialogTakesTheKeyboardSoThatTypingReplacesIt)
{
    ASSERT_TRUE (controller().storeUserPreset (controller().findFreeUserSlot(), "Night One"));
    product->makeUniqueInstanceName ("Desk One", false);

    // The user opens the dialog, sees the old name and types the new one, with no click and no
    // Ctrl+A: what the field then holds, and what is stored, is exactly the typed name.
    const struct
    {
        const char* title;
        int command;
        const char* prefilled;
        const char* typed;
        std::function<bool (WindowKeysFixture&)> done;
    } dialogs[] =
    {
        { "OVERWRITE USER PRESET", OrvaneEditor::overwritePresetCommand, "Night One", "Night Two",
          [] (WindowKeysFixture& f) { return f.controller().getCurrentPreset().name == "Night Two"; } },
        { "RENAME INSTANCE", OrvaneEditor::renameInstanceCommand, "Desk One", "Desk Two",
          [] (WindowKeysFixture& f) { return f.product->getInstanceName() == "Desk Two"; } },
    };

    for (const auto& d : dialogs)
    {
        SCOPED_TRACE (d.title);
        editor->handleMenuCommand (d.command, nullptr);
        ASSERT_NE (editor->dialog, nullptr);
        auto* overlay = dynamic_cast<NameDialogOverlay*> (editor->dialogOverlay);
        ASSERT_NE (overlay, nullptr);
        auto& field = overlay->nameEditor;
        ASSERT_EQ (field.getText(), d.prefilled);

        ASSERT_TRUE (guitest::waitUntil ([&] { return guitest::focusViewableWindow (xWindowOf (*editor->dialog))
                                                       && field.hasKeyboardFocus (false); }));
        EXPECT_EQ (field.getHighlightedRegion(), juce::Range<int> (0, field.getTotalNumChars()))
            << "the field selects " << field.getHighlightedText();

        // Keys a busy window manager kept from the field are given again over a fresh selection,
        // as the user would after seeing the field unchanged or half typed.
        int attempts = 0;
        ASSERT_TRUE (inputUntil (*editor->dialog, [&] {
                                     if (attempts++ > 0)
                                         press ("ctrl+a");
                                     send ({ "type", d.typed });
                                 },
                                 [&] { return field.getText() == d.typed; }))
            << "the field holds '" << field.getText() << "'";
        ASSERT_TRUE (inputUntil (*editor->dialog, [&] { press ("Return"); }, [&] { return editor->dialog == nullptr; }));
        EXPECT_TRUE (d.done (*this));
    }

    // A click into the field places the caret where it lands; the selection is gone.
    editor->handleMenuCommand (OrvaneEditor::renameInstanceCommand, nullptr);
    ASSERT_NE (editor->dialog, nullptr);
    auto& field = dynamic_cast<NameDialogOverlay*> (editor->dialogOverlay)->nameEditor;
    ASSERT_TRUE (guitest::waitUntil ([&] { return guitest::focusViewableWindow (xWindowOf (*editor->dialog))
                                                   && field.hasKeyboardFocus (false); }));
    ASSERT_TRUE (inputUntil (*editor->dialog, [&] { clickOn (field); }, [&] { return field.getHighlightedRegion().isEmpty(); }))
        << "the field selects " << field.getHighlightedText();
}

TEST_F (WindowKeysFixture, TheSettingsDialogStaysCentredOverTheEditorWhenItsScaleButtonChangesTheScale)
{
    editor->setScale (1.0f);
    ASSERT_TRUE (inputUntil (*editor, [&] { clickOn (editor->settingsButton); },
                              [&] { return dynamic_cast<SettingsOverlay*> (editor->dialogOverlay) != nullptr; }))
        << "no settings dialog; the window: " << placeOf (*window);
    auto& settings = *dynamic_cast<SettingsOverlay*> (editor->dialogOverlay);
    ASSERT_TRUE (guitest::waitUntil ([&] { return serverWindow (*editor->dialog).viewable; }));

    auto& graphics = settings.sectionButtons[(size_t) SettingsOverlay::graphicsSection];
    ASSERT_TRUE (inputUntil (*editor->dialog, [&] { clickOn (graphics); },
                              [&] { return settings.scale150Button.isShowing(); }));
    ASSERT_TRUE (inputUntil (*editor->dialog, [&] { clickOn (settings.scale150Button); },
                              [&] { return juce::approximatelyEqual (editor->scale, 1.5f); }));
    ASSERT_EQ (editor->dialogOverlay, &settings);

    // Both as the server shows them once the window manager has moved and sized them: the
    // dialog's centre is the editor's, within the rounding of halving odd sizes.
    juce::Point<int> editorCentre, dialogCentre;
    EXPECT_TRUE (guitest::waitUntil ([&] {
        const auto app = serverWindow (*window);
        const auto shown = serverWindow (*editor->dialog);
        editorCentre = (editor->getLocalBounds() + app.bounds.getPosition() + window->getLocalPoint (editor.get(), juce::Point<int>())).getCentre();
        dialogCentre = shown.bounds.getCentre();
        return app.bounds.getWidth() == window->getWidth() && app.bounds.getHeight() == window->getHeight()
            && shown.bounds.getWidth() == editor->dialog->getWidth() && dialogCentre.getDistanceFrom (editorCentre) <= 2;
    })) << "the dialog's centre " << dialogCentre.toString() << " is not the editor's centre " << editorCentre.toString();
}

TEST_F (WindowKeysFixture, TheExportChooserDrawsInJucesOwnLookOverTheEditorAndTakesATypedFileNameWithNoClick)
{
    // Where the desktop has no chooser program (zenity, kdialog), JUCE shows its own browser.
    if (juce::FileChooser::isPlatformDialogAvailable())
        GTEST_SKIP() << "the desktop's own chooser program would open";

    // A user who exports has local data, and a desktop folder the chooser starts in.
    const auto desktop = juce::File::getSpecialLocation (juce::File::userDesktopDirectory);
    ASSERT_TRUE (desktop.createDirectory());
    if (! home.makerFolder().getChildFile ("global.conf").exists())
    {
        ASSERT_TRUE (home.makerFolder().getChildFile ("global.conf").replaceWithText ("<Orvane/>"));
    }

    auto* shownSettings = openLocalDataPage();
    ASSERT_NE (shownSettings, nullptr);
    auto& settings = *shownSettings;

    ASSERT_TRUE (inputUntil (*editor->dialog, [&] { clickOn (settings.exportButton); }, [&] { return openChooser() != nullptr; }));
    auto& chooser = *openChooser();

    // JUCE's own look, not the one the editor makes the default for its dialogs: the file name
    // stands out from its box.
    EXPECT_NE (&chooser.getLookAndFeel(), &juce::LookAndFeel::getDefaultLookAndFeel());
    EXPECT_NE (dynamic_cast<juce::LookAndFeel_V4*> (&chooser.getLookAndFeel()), nullptr);
    auto* browser = browserIn (chooser);
    ASSERT_NE (browser, nullptr);
    auto* fileName = fileNameBoxOf (*browser);
    ASSERT_NE (fileName, nullptr);
    const auto text = fileName->findColour (juce::TextEditor::textColourId);
    const auto box = fileName->findColour (juce::TextEditor::backgroundColourId);
    EXPECT_GT (std::abs (text.getPerceivedBrightness() - box.getPerceivedBrightness()), 0.5f)
        << "text " << text.toDisplayString (true) << " on " << box.toDisplayString (true);

    // Over the editor's centre, as the server shows it once the window manager has placed it.
    juce::Point<int> editorCentre, chooserCentre;
    EXPECT_TRUE (guitest::waitUntil ([&] {
        const auto app = serverWindow (*window);
        const auto shown = serverWindow (chooser);
        editorCentre = (editor->getLocalBounds() + app.bounds.getPosition() + window->getLocalPoint (editor.get(), juce::Point<int>())).getCentre();
        chooserCentre = shown.bounds.getCentre();
        return shown.viewable && shown.bounds.getWidth() == chooser.getWidth() && chooserCentre.getDistanceFrom (editorCentre) <= 2;
    })) << "the chooser's centre " << chooserCentre.toString() << " is not the editor's centre " << editorCentre.toString();

    // The window's activation gives the file name box the keyboard: the name is typed with no
    // click, and Return exports under it.
    ASSERT_TRUE (guitest::waitUntil ([&] { return guitest::focusViewableWindow (xWindowOf (chooser)) && fileName->hasKeyboardFocus (false); }))
        << "the keyboard is with " << (juce::Component::getCurrentlyFocusedComponent() != nullptr
                                           ? juce::Component::getCurrentlyFocusedComponent()->getName() : juce::String ("nothing"));
    int attempts = 0;
    ASSERT_TRUE (inputUntil (chooser, [&] {
                                 if (attempts++ > 0)
                                     press ("ctrl+a");
                                 send ({ "type", "Desk Backup.zip" });
                             },
                             [&] { return fileName->getText() == "Desk Backup.zip"; }))
        << "the file name box holds '" << fileName->getText() << "'";
    const auto exported = desktop.getChildFile ("Desk Backup.zip");
    ASSERT_TRUE (inputUntil (chooser, [&] { press ("Return"); }, [&] { return openChooser() == nullptr; }));
    EXPECT_TRUE (guitest::waitUntil ([&] { return exported.existsAsFile() && exported.getSize() > 0; }))
        << exported.getFullPathName() << " was not written";

    // The notice of the export is confirmed as the user would.
    juce::Component* notice = nullptr;
    ASSERT_TRUE (guitest::waitUntil ([&] { return (notice = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent())) != nullptr; }));
    const juce::Component::SafePointer<juce::Component> shown (notice);
    EXPECT_EQ (notice->getName(), LocalData::exportCompleteTitle);
    EXPECT_TRUE (inputUntil (*notice, [&] { press ("Return"); }, [&] { return shown == nullptr; }))
        << "the notice '" << (shown != nullptr ? shown->getName() : juce::String()) << "' stayed";
}

TEST_F (WindowKeysFixture, ANameDialogKeepsWhatWasTypedAndItsCaretWhenItsWindowTakesTheKeyboardAgain)
{
    // The user types part of a name with no click, does something to the dialog's window that
    // gives the window the keyboard or leaves the field in it, and types on: every part goes in
    // where the caret was, and the preset is stored under the whole name.
    editor->handleMenuCommand (OrvaneEditor::saveNewPresetCommand, nullptr);
    ASSERT_NE (editor->dialog, nullptr);
    auto& dialog = *editor->dialog;
    auto* overlay = dynamic_cast<NameDialogOverlay*> (editor->dialogOverlay);
    ASSERT_NE (overlay, nullptr);
    auto& field = overlay->nameEditor;

    ASSERT_TRUE (inputUntil (dialog, [&] { press ("ctrl+a"); send ({ "type", "Mix" }); },
                              [&] { return field.getText() == "Mix"; })) << "the field holds '" << field.getText() << "'";

    // How often the field lost the keyboard, and the presses on the dialog's body.
    struct Watch : juce::TextEditor::Listener, juce::MouseListener
    {
        void textEditorFocusLost (juce::TextEditor&) override { ++losses; }
        void mouseDown (const juce::MouseEvent&) override { ++presses; }
        int losses = 0, presses = 0;
    } watch;
    field.addListener (&watch);
    overlay->addMouseListener (&watch, false);

    // Where the server shows the dialog, and a point of its content there.
    const auto shown = [&] { return serverWindow (dialog).bounds; };
    const auto contentPoint = [&] (juce::Point<int> p) { return shown().getPosition() + dialog.getLocalPoint (overlay, p); };

    const struct
    {
        const char* what;
        int caretLeft;            // keys moving the caret left first (none: it stays after the typed part)
        std::function<bool (WindowKeysFixture&)> interrupt;   // true once it was done
        const char* typedAfter;
        const char* holds;
    } steps[] =
    {
        { "a drag by its title bar", 0, [&] (WindowKeysFixture& f)
            {
                // Pressed on the title bar left of the close button, moved in steps, released.
                const juce::Point<int> by (-90, 70);
                juce::Point<int> target;
                int losses = watch.losses;
                return f.inputUntil (dialog, [&] {
                    const auto from = shown().getPosition();
                    const auto grip = from + juce::Point<int> (60, dialog.getTitleBarHeight() / 2);
                    target = from + by;
                    losses = watch.losses;
                    f.send ({ "mousemove", "--sync", juce::String (grip.x), juce::String (grip.y) });
                    f.send ({ "mousedown", "1" });
                    for (int step = 1; step <= 4; ++step)
                        f.send ({ "mousemove", "--sync", juce::String (grip.x + by.x * step / 4), juce::String (grip.y + by.y * step / 4) });
                    f.send ({ "mouseup", "1" });
                }, [&] { return watch.losses > losses && shown().getPosition().getDistanceFrom (target) <= 2
                                && field.hasKeyboardFocus (false); });
            }, " Bus", "Mix Bus" },
        { "a click on its body", 4, [&] (WindowKeysFixture& f)
            {
                const int presses = watch.presses;
                return f.inputUntil (dialog, [&] { f.clickAt (contentPoint ({ overlay->getWidth() / 2, 12 })); },
                                     [&] { return watch.presses > presses; });
            }, "ed", "Mixed Bus" },
        { "a click on the editor behind it, which gives the dialog the keyboard back", 0, [&] (WindowKeysFixture& f)
            {
                int losses = watch.losses;
                return f.inputUntil (*f.window, [&] {
                    losses = watch.losses;
                    f.clickAt (f.editor->localPointToGlobal (juce::Point<int> (40, 250)));
                }, [&] { return watch.losses > losses && dialog.getPeer()->isFocused() && field.hasKeyboardFocus (false); });
            }, " Two", "Mixed Two Bus" },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);

        if (step.caretLeft > 0)
        {
            const int caret = field.getCaretPosition() - step.caretLeft;
            ASSERT_TRUE (inputUntil (dialog, [&] {
                for (int key = field.getCaretPosition(); key > caret; --key)
                    press ("Left");
            }, [&] { return field.getCaretPosition() == caret; })) << "the caret is at " << field.getCaretPosition();
        }

        const auto text = field.getText();
        const int caret = field.getCaretPosition();
        ASSERT_TRUE (step.interrupt (*this)) << "the dialog: " << placeOf (dialog) << "; the field lost the keyboard "
                                             << watch.losses << " times and has it " << (field.hasKeyboardFocus (false) ? "now" : "not");

        EXPECT_EQ (field.getText(), text);
        EXPECT_EQ (field.getCaretPosition(), caret);
        EXPECT_TRUE (field.getHighlightedRegion().isEmpty()) << "the field selects '" << field.getHighlightedText() << "'";
        EXPECT_TRUE (field.hasKeyboardFocus (false));

        typeAtCaret (field, dialog, step.typedAfter);
        ASSERT_EQ (field.getText(), juce::String (step.holds));
    }

    field.removeListener (&watch);
    overlay->removeMouseListener (&watch);
    ASSERT_TRUE (inputUntil (dialog, [&] { press ("Return"); }, [&] { return editor->dialog == nullptr; }));
    EXPECT_TRUE (controller().findPresetByName ("Mixed Two Bus"));
}

TEST_F (WindowKeysFixture, TheShareDialogTakesAPresetNameTypedWithNoClickAndItsCodeCarriesIt)
{
    editor->handleMenuCommand (OrvaneEditor::shareStateCommand, nullptr);
    ASSERT_NE (editor->dialog, nullptr);
    auto* overlay = dynamic_cast<SharePresetOverlay*> (editor->dialogOverlay);
    ASSERT_NE (overlay, nullptr);
    auto& field = overlay->presetNameField;

    // The name field takes the keyboard when the dialog's window is activated; the code field
    // (which selects all of itself when it gets the keyboard) does not.
    ASSERT_TRUE (guitest::waitUntil ([&] { return guitest::focusViewableWindow (xWindowOf (*editor->dialog))
                                                   && field.hasKeyboardFocus (false); }))
        << "the keyboard is with " << (juce::Component::getCurrentlyFocusedComponent() == &overlay->codeField ? "the code field" : "neither field");

    int attempts = 0;
    ASSERT_TRUE (inputUntil (*editor->dialog, [&] {
                                 if (attempts++ > 0)
                                     press ("ctrl+a");
                                 send ({ "type", "Bus Mix" });
                             },
                             [&] { return field.getText() == "Bus Mix"; }))
        << "the field holds '" << field.getText() << "'";
    EXPECT_FALSE (overlay->codeField.hasKeyboardFocus (false));

    // The field tells its listeners of a change from the message loop, after the keys went in.
    const auto named = StateCode::withPresetName (editor->buildStateCode(), "Bus Mix");
    EXPECT_TRUE (guitest::waitUntil ([&] { return overlay->codeField.getText() == named; }))
        << "the code shown is " << overlay->codeField.getText();
    ASSERT_TRUE (inputUntil (*editor->dialog, [&] { clickOn (overlay->copyButton); }, [&] { return clipboard->copies > 0; }));
    EXPECT_EQ (clipboard->text, named);
}

TEST_F (WindowKeysFixture, TheLocalDataChoosersStartInTheDesktopFolderOrElseAtHomeWithAnEmptyFileName)
{
    // Where the desktop has no chooser program (zenity, kdialog), JUCE shows its own browser.
    if (juce::FileChooser::isPlatformDialogAvailable())
        GTEST_SKIP() << "the desktop's own chooser program would open";

    const auto homeFolder = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const auto desktop = homeFolder.getChildFile ("Desktop");
    ASSERT_FALSE (desktop.exists());
    ASSERT_TRUE (home.makerFolder().getChildFile ("global.conf").replaceWithText ("<Orvane/>"));

    auto* shownSettings = openLocalDataPage();
    ASSERT_NE (shownSettings, nullptr);
    auto& settings = *shownSettings;

    // Each chooser is opened and closed again with Escape, as a user looks where it starts.
    const struct
    {
        const char* what;
        bool hasDesktop;
        juce::Button& button;
        juce::File startsIn;
    } cases[] =
    {
        { "export, no desktop folder", false, settings.exportButton, homeFolder },
        { "import, no desktop folder", false, settings.importButton, homeFolder },
        { "export, a desktop folder", true, settings.exportButton, desktop },
        { "import, a desktop folder", true, settings.importButton, desktop },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);

        if (c.hasDesktop)
        {
            ASSERT_TRUE (desktop.createDirectory());
        }

        ASSERT_TRUE (inputUntil (*editor->dialog, [&] { clickOn (c.button); }, [&] { return openChooser() != nullptr; }));
        auto& chooser = *openChooser();
        auto* browser = browserIn (chooser);
        ASSERT_NE (browser, nullptr);
        auto* fileName = fileNameBoxOf (*browser);
        ASSERT_NE (fileName, nullptr);

        EXPECT_EQ (browser->getRoot().getFullPathName(), c.startsIn.getFullPathName());
        EXPECT_EQ (fileName->getText(), juce::String());

        ASSERT_TRUE (inputUntil (chooser, [&] { press ("Escape"); }, [&] { return openChooser() == nullptr; }));
    }
}
