// The settings dialog: how it opens, its sections and layout, what each control sends and what
// the editor does with it, and its texts.
#include "EditorFixture.h"

#include "GuiTestSupport.h"
#include "framework/params/SettingsStore.h"
#include "gui/overlays/SettingsOverlay.h"
#include "gui/widgets/SharedFonts.h"
#include "tests/widgets/WidgetEvents.h"

#include <sys/stat.h>

namespace
{
    using Wrapper = juce::AudioProcessor::WrapperType;

    /** Every action string a dialog sends, in order. */
    struct ActionRecorder : juce::ActionListener
    {
        // Each action string is kept in arrival order, then passed to onMessage if one is set, so
        // a test can look at stored settings at the very moment the dialog sends (the frame-rate
        // test does this).
        void actionListenerCallback (const juce::String& message) override
        {
            messages.add (message);
            // onMessage is optional; an empty std::function would throw if called, so it is
            // checked first.
            if (onMessage)
                onMessage (message);
        }

        // Tests clear this list between cases so that each check sees only the strings one gesture
        // produced.
        juce::StringArray messages;
        std::function<void (const juce::String&)> onMessage;
    };

    /** A click as the user makes it: the button toggles itself (radio groups included) and
        tells its listeners. */
    void click (juce::Button& button)
    {
        // triggerClick only posts the click to the message queue; the button toggles and tells its
        // listeners when that message is handled.
        button.triggerClick();
        // Flushing the queue here makes the posted click, and any action messages it sends, run
        // before the caller checks toggle states or recorded strings.
        flushMessages();
    }
}

// Fixture for the settings-dialog tests: it opens the editor's settings dialog the way the
// settings button does, and it can attach a shared recorder that hears every action string the
// dialog sends.
struct SettingsDialog : EditorFixture
{
    void SetUp() override
    {
        // lastSettingsSection is static and outlives dialogs and editors, so it is reset here;
        // otherwise the section chosen in one test would carry into the next. Section 0 is the
        // sliders page (see the first check of the remembering test).
        SettingsOverlay::lastSettingsSection = 0;
        // The shared fonts singleton is created before any dialog is built.
        SharedFonts::getInstance();
    }

    /** Opens the editor and its settings dialog as the settings button does. */
    SettingsOverlay& open()
    {
        // A test may open the editor itself and change stored settings first; open() then reuses
        // that editor rather than replacing it.
        if (editor == nullptr)
            openEditor();

        // Clicking the settings button while a dialog is open closes it and opens a new one, so
        // each call gives a fresh dialog filled from the settings stored at that moment. The loops
        // that write a setting and then call open() rely on this.
        editor->buttonClicked (&editor->settingsButton);
        // The dialog is reached through the editor's dialogOverlay; the cast yields null if that
        // overlay is not a settings dialog.
        auto* settings = dynamic_cast<SettingsOverlay*> (editor->dialogOverlay);
        EXPECT_NE (settings, nullptr);
        return *settings;
    }

    /** The dialog's action strings from now on, besides the editor's own handling. */
    ActionRecorder& record (SettingsOverlay& settings)
    {
        // The recorder listens alongside the editor's own handling, so actions are still applied
        // while they are recorded.
        settings.addActionListener (&recorder);
        return recorder;
    }

    void TearDown() override
    {
        // The recorder is detached from whatever settings dialog is still open before the base
        // fixture tears the editor down. With no editor, or with a dialog of another kind, there
        // is nothing to detach.
        if (auto* settings = dynamic_cast<SettingsOverlay*> (editor != nullptr ? editor->dialogOverlay : nullptr))
            settings->removeActionListener (&recorder);

        EditorFixture::TearDown();
    }

    // One recorder per test; record() adds it to whichever dialog it is given.
    ActionRecorder recorder;
};

//==================================================================================================
// Opening

TEST_F (SettingsDialog, OpensWithTheStoredSettings)
{
    // Each row holds the settings stored before opening, then the toggle states the dialog must
    // show.
    struct Case
    {
        const char* name;
        double sliderMode, sensitivity, checkForUpdate;
        const char* increment;   // nullptr: not stored
        float scale;
        bool highestQuality;
        const char* oldStep, *legacyId;
        // expected
        bool velocity, linear, picture, invert, s100, s125, s150;
    };

    // For example, "linear, swapped" stores sliderMode 1 and increment "1", so Linear and Invert
    // are ticked and Velocity and the mouse picture are not; scale 1.25 ticks only the 125%
    // button. "odd increment text" shows that "abc" counts as not inverted, and "explicitly
    // unswapped" shows that legacyId "yes" leaves its box clear.
    const Case cases[] =
    {
        { "defaults",           0, 100, 0, nullptr, 1.0f,  false, nullptr, nullptr, true,  false, true,  false, true,  false, false },
        { "linear, swapped",    1, 37,  1, "1",     1.25f, true,  "1",     "1",     false, true,  false, true,  false, true,  false },
        { "explicitly unswapped", 0, 200, 1, "0",   1.5f,  false, "0",     "yes",   true,  false, true,  false, false, false, true },
        { "odd increment text", 1, 1,   0, "abc",   1.0f,  false, nullptr, nullptr, false, true,  true,  false, true,  false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Every case gets a fresh editor, so no dialog or scale from the previous row remains.
        editor.reset();
        openEditor();
        setGlobal (GlobalParamList::sliderMode, c.sliderMode);
        setGlobal (GlobalParamList::mouseSensitivity, c.sensitivity);
        setGlobal (GlobalParamList::checkForUpdate, c.checkForUpdate);
        // A null increment is written as empty text, so the value from the previous row cannot
        // linger.
        controller().writeSetting ("sliderIncrement", "mode", c.increment != nullptr ? c.increment : "");
        controller().writeSetting ("on_load", "AAX_stepped_force_old_behavior", c.oldStep != nullptr ? c.oldStep : "0");
        controller().writeSetting ("on_load", "AAX_useLegacyPluginID", c.legacyId != nullptr ? c.legacyId : "0");
        // The highest-quality box is filled from this product flag, not from a stored setting.
        product->alwaysHighestQuality = c.highestQuality;
        // The scale radio buttons reflect the editor's current scale, so it is set before the
        // dialog opens.
        editor->setScale (c.scale);

        auto& s = open();
        EXPECT_EQ (s.velocityButton.getToggleState(), c.velocity);
        EXPECT_EQ (s.linearButton.getToggleState(), c.linear);
        EXPECT_EQ (s.sensitivitySlider.getValue(), c.sensitivity);
        EXPECT_EQ (s.mousePicture.getToggleState(), c.picture);
        EXPECT_EQ (s.invertButtonsCheckbox.getToggleState(), c.invert);
        EXPECT_EQ (s.scale100Button.getToggleState(), c.s100);
        EXPECT_EQ (s.scale125Button.getToggleState(), c.s125);
        EXPECT_EQ (s.scale150Button.getToggleState(), c.s150);
        EXPECT_EQ (s.checkForUpdateCheckbox.getToggleState(), c.checkForUpdate == 1);
        EXPECT_EQ (s.highestQualityCheckbox.getToggleState(), c.highestQuality);
        // Only the exact text "1" ticks the two format flags; "0", "yes" and unwritten values all
        // leave them clear.
        EXPECT_EQ (s.oldStepModeCheckbox.getToggleState(), juce::String (c.oldStep) == "1");
        EXPECT_EQ (s.legacyIdCheckbox.getToggleState(), juce::String (c.legacyId) == "1");
    }
}

TEST_F (SettingsDialog, FillingChangesNoSettingAndSendsNothing)
{
    openEditor();
    flushMessages();
    // Any write while the controls are being filled would show up as a new settings generation or
    // as a later modification time on the global settings file.
    const auto generation = SettingsStore::getSettingsGeneration();
    const auto globals = juce::File (product->globalSettings.getFullPath()).getLastModificationTime();
    const float scaleBefore = editor->scale;

    open();
    flushMessages();

    EXPECT_EQ (SettingsStore::getSettingsGeneration(), generation);
    EXPECT_EQ (juce::File (product->globalSettings.getFullPath()).getLastModificationTime(), globals);
    EXPECT_EQ (editor->scale, scaleBefore);
    // The dialog is still open after the flush; filling it did not close it.
    EXPECT_NE (editor->dialog, nullptr);
}

TEST_F (SettingsDialog, TheFrameRateOpensAtTheStoredValueWithinItsRange)
{
    // The stored text is read as its leading number and then held within 1 to 100: "12fps" gives
    // 12, "250" gives 100, and "0", "-5", "fast" and empty text all give 1.
    const struct { const char* stored; double shown; } cases[] =
    {
        { "30", 30 }, { "250", 100 }, { "0", 1 }, { "-5", 1 }, { "fast", 1 }, { "12fps", 12 }, { "", 1 },
    };

    openEditor();

    for (const auto& c : cases)
    {
        controller().writeSetting ("refreshRate", "fps", c.stored);
        // Each open() builds a new dialog, so it reads the value this case just wrote.
        EXPECT_EQ (open().framerateSlider.getValue(), c.shown) << c.stored;
    }
}

TEST_F (SettingsDialog, ThePendingLatencyIsShown)
{
    openEditor();
    // 32 samples at 48000 Hz is 32 / 48000 s, shown as 0.667 ms.
    product->setLatencySamples (32);
    product->sampleRate = 48000.0;

    EXPECT_EQ (open().processingTextBox.getText(), "Plugin Latency: 32 samples (0.667 ms)\n\nI/O Sample-Rate: 48000 Hz");

    // While a latency change is pending, the dialog shows latestLatency (256 samples, 5.333 ms)
    // instead of the latency set on the product, and keeps that count in latencySamples.
    product->latestLatency = 256;
    product->latencyChangePending = true;
    EXPECT_EQ (open().processingTextBox.getText(), "Plugin Latency: 256 samples (5.333 ms)\n\nI/O Sample-Rate: 48000 Hz");
    EXPECT_EQ (open().latencySamples, 256);
}

TEST_F (SettingsDialog, ProcessingText)
{
    // Milliseconds are samples / rate * 1000 to three decimals: 3000 / 192000 gives 15.625, and 10
    // / 22050.5 gives 0.4535, shown as 0.454. A negative count keeps its sign but shows 0.000 ms,
    // and a rate with a fraction keeps it in the text.
    const struct { int latency; double rate; const char* text; } cases[] =
    {
        { 0,    44100.0,  "Plugin Latency: 0 samples (0.000 ms)\n\nI/O Sample-Rate: 44100 Hz" },
        { 64,   48000.0,  "Plugin Latency: 64 samples (1.333 ms)\n\nI/O Sample-Rate: 48000 Hz" },
        { 1,    44100.0,  "Plugin Latency: 1 samples (0.023 ms)\n\nI/O Sample-Rate: 44100 Hz" },
        { 3000, 192000.0, "Plugin Latency: 3000 samples (15.625 ms)\n\nI/O Sample-Rate: 192000 Hz" },
        { -4,   44100.0,  "Plugin Latency: -4 samples (0.000 ms)\n\nI/O Sample-Rate: 44100 Hz" },
        { 10,   22050.5,  "Plugin Latency: 10 samples (0.454 ms)\n\nI/O Sample-Rate: 22050.5 Hz" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (SettingsOverlay::processingText (c.latency, c.rate), c.text);
}

TEST_F (SettingsDialog, AboutTextNamesTheHostFormat)
{
    // Each wrapper type maps to its format word, with the plain VST wrapper shown as VST2;
    // Undefined and Unity have no word.
    const struct { Wrapper wrapper; const char* line; } cases[] =
    {
        { juce::AudioProcessor::wrapperType_VST3,       "Format:  VST3 64bit (Intel)" },
        { juce::AudioProcessor::wrapperType_LV2,        "Format:  LV2 64bit (Intel)" },
        { juce::AudioProcessor::wrapperType_Standalone, "Format:  Standalone 64bit (Intel)" },
        { juce::AudioProcessor::wrapperType_VST,        "Format:  VST2 64bit (Intel)" },
        { juce::AudioProcessor::wrapperType_AudioUnit,  "Format:  AU 64bit (Intel)" },
        { juce::AudioProcessor::wrapperType_AAX,        "Format:  AAX 64bit (Intel)" },
        // The format word brings its own leading blank, so the line keeps two after the colon.
        { juce::AudioProcessor::wrapperType_Undefined,  "Format:  64bit (Intel)" },
        { juce::AudioProcessor::wrapperType_Unity,      "Format:  64bit (Intel)" },
    };

    for (const auto& c : cases)
    {
        // A fixed build date is passed in so that the second line can be compared exactly; the
        // ASSERT_GE guards the indexing into the first four lines.
        const auto lines = juce::StringArray::fromLines (SettingsOverlay::aboutText (c.wrapper, "Jun 21 2022, 02:03:18"));
        ASSERT_GE (lines.size(), 6);
        EXPECT_EQ (lines[0], "Version: 1.2.5");
        EXPECT_EQ (lines[1], "Build date: Jun 21 2022, 02:03:18");
        EXPECT_EQ (lines[2], c.line);
        EXPECT_EQ (lines[3], "");
    }

    // "Mmm d yyyy, hh:mm:ss", one space before a one-digit day.
    EXPECT_TRUE (SettingsOverlay::buildDate().matchesWildcard ("??? * ????, ??:??:??", false)) << SettingsOverlay::buildDate();
    // Together with the wildcard, this rules out a doubled blank anywhere in the real build date.
    EXPECT_FALSE (SettingsOverlay::buildDate().contains ("  "));
}

TEST_F (SettingsDialog, OpeningMakesTheConfigurationFolderWritableForItsOwner)
{
    openEditor();
    // makerFolder is the configuration folder the dialog checks when it opens.
    const auto folder = home.makerFolder();

    // Missing: created by the probe. Read-only: the owner may write again, nobody else.
    folder.deleteRecursively();
    // Opening the dialog creates the missing folder, and the probe file it writes there is gone
    // again afterwards.
    open();
    EXPECT_TRUE (folder.isDirectory());
    EXPECT_FALSE (folder.getChildFile (".tmp").exists());

    // 0555 leaves the folder readable but writable by nobody, which the next open() must undo.
    ASSERT_EQ (::chmod (folder.getFullPathName().toRawUTF8(), 0555), 0);
    open();
    struct stat info {};
    ASSERT_EQ (::stat (folder.getFullPathName().toRawUTF8(), &info), 0);
    // The mask drops the file-type bits from st_mode, leaving only the permission bits: 0755 means
    // the owner may write again and group and others still may not.
    EXPECT_EQ (info.st_mode & 0777, 0755u);
    EXPECT_FALSE (folder.getChildFile (".tmp").exists());
}

//==================================================================================================
// Sections

TEST_F (SettingsDialog, TheLastSectionIsRememberedAcrossDialogsAndInstances)
{
    openEditor();
    auto& first = open();
    // A fresh dialog shows the sliders page, because SetUp reset the remembered section to 0.
    EXPECT_EQ (first.pageArea.getChildComponent (0), &first.pages[SettingsOverlay::slidersSection]);

    // A section click leaves exactly one page, the chosen one, in the page area and records the
    // choice in the static lastSettingsSection.
    click (first.sectionButtons[SettingsOverlay::helpSection]);
    EXPECT_EQ (first.pageArea.getNumChildComponents(), 1);
    EXPECT_EQ (first.pageArea.getChildComponent (0), &first.pages[SettingsOverlay::helpSection]);
    editor->buttonClicked (&editor->settingsButton);   // closes the first, opens a second
    flushMessages();

    // Another instance of the product, with its own editor.
    EditorTestProduct otherProduct;
    // A second product instance shares the static remembered section, so its first dialog must
    // open on the help page.
    std::unique_ptr<TestEditor> otherEditor (static_cast<TestEditor*> (otherProduct.createEditor()));
    // Its refresh thread is stopped so that no tick runs against this second editor during the
    // checks.
    otherEditor->refreshThread.stopThread (5000);
    otherEditor->buttonClicked (&otherEditor->settingsButton);
    auto* other = dynamic_cast<SettingsOverlay*> (otherEditor->dialogOverlay);
    ASSERT_NE (other, nullptr);

    EXPECT_EQ (other->pageArea.getChildComponent (0), &other->pages[SettingsOverlay::helpSection]);
    // Only the remembered section's button is toggled on; each of the others is off.
    for (int i = 0; i < SettingsOverlay::numSections; ++i)
        EXPECT_EQ (other->sectionButtons[(size_t) i].getToggleState(), i == SettingsOverlay::helpSection) << i;

    // The product is told its editor is going before the editor is deleted.
    otherProduct.editorBeingDeleted (otherEditor.get());
    otherEditor.reset();
}

TEST_F (SettingsDialog, SectionRowsFollowTheHostFormat)
{
    openEditor();

    // Section rows are 23 px apart from y 15. An AAX host adds one row before local data, so local
    // data moves from 15 + 3 * 23 = 84 to 107 and the updates row moves down by one row as well.
    const struct { Wrapper wrapper; bool aaxRow; int localDataY, updatesY; } cases[] =
    {
        { juce::AudioProcessor::wrapperType_VST3,       false, 15 + 3 * 23, 15 + 4 * 23 },
        { juce::AudioProcessor::wrapperType_LV2,        false, 15 + 3 * 23, 15 + 4 * 23 },
        { juce::AudioProcessor::wrapperType_Standalone, false, 15 + 3 * 23, 15 + 4 * 23 },
        { juce::AudioProcessor::wrapperType_AAX,        true,  15 + 4 * 23, 15 + 5 * 23 },
    };

    for (const auto& c : cases)
    {
        // The dialog is built directly with the wrapper type under test, rather than the one the
        // editor was opened with.
        SettingsOverlay s ("SETTINGS", c.wrapper, controller(), *editor);
        s.updateMarker.setVisible (true);
        const auto& aax = s.sectionButtons[SettingsOverlay::aaxConfigSection];

        // In hosts other than AAX, the AAX row gets empty bounds instead of a place in the list.
        EXPECT_EQ (aax.getBounds().isEmpty(), ! c.aaxRow);
        EXPECT_EQ (s.sectionButtons[SettingsOverlay::localDataSection].getY(), c.localDataY);
        EXPECT_EQ (s.sectionButtons[SettingsOverlay::updatesSection].getY(), c.updatesY);
        // The about row lies two rows below the updates row and is 22 px tall.
        EXPECT_EQ (s.sectionButtons[SettingsOverlay::aboutSection].getBottom(), c.updatesY + 2 * 23 + 22);
        // The update marker is a 10 by 10 square at x 66, 6 px below the top of the updates row,
        // so it follows that row when the AAX row moves it down.
        EXPECT_EQ (s.updateMarker.getBounds(), juce::Rectangle<int> (66, c.updatesY + 6, 10, 10));

        // The AAX page's text boxes take the dialog's font only where the page is laid out.
        EXPECT_EQ (s.legacyIdCheckbox.getBounds().isEmpty(), ! c.aaxRow);
        // In every format tested, the old step mode controls get no bounds of their own in this
        // layout.
        EXPECT_TRUE (s.oldStepModeCheckbox.getBounds().isEmpty());
        EXPECT_TRUE (s.oldStepModeTextBox.getBounds().isEmpty());
    }
}

TEST_F (SettingsDialog, SizesAndPageAreaFollowTheScale)
{
    openEditor();

    // Everything scales from the 1.0 layout and is rounded: 460 x 360 becomes 575 x 450 at 1.25,
    // and the page width 325 * 1.25 = 406.25 becomes 406, while the text box 50 * 1.25 = 62.5
    // becomes 63.
    const struct { float scale; juce::Rectangle<int> size, pageArea, sensitivity; int sensitivityBox; } cases[] =
    {
        { 1.0f,  { 0, 0, 460, 360 }, { 120, 15, 325, 340 }, { 0, 102, 60, 18 }, 50 },
        { 1.25f, { 0, 0, 575, 450 }, { 150, 19, 406, 425 }, { 0, 129, 75, 23 }, 63 },
        { 1.5f,  { 0, 0, 690, 540 }, { 180, 23, 487, 510 }, { 0, 153, 90, 27 }, 75 },
    };

    for (const auto& c : cases)
    {
        editor->setScale (c.scale);
        auto& s = open();
        EXPECT_EQ (s.getLocalBounds(), c.size) << c.scale;
        EXPECT_EQ (s.pageArea.getBounds(), c.pageArea) << c.scale;
        EXPECT_EQ (s.sensitivitySlider.getBounds(), c.sensitivity) << c.scale;
        EXPECT_EQ (s.sensitivitySlider.getTextBoxWidth(), c.sensitivityBox) << c.scale;
        // The about page fills the page area, placed at the page area's own origin.
        EXPECT_EQ (s.pages[SettingsOverlay::aboutSection].getBounds(), c.pageArea.withZeroOrigin()) << c.scale;
        // The about text uses a 14 px font multiplied by the scale.
        EXPECT_EQ (s.aboutTextBox.getFont().getHeight(), 14.0f * c.scale) << c.scale;

        // The open dialog follows a later change of the editor's scale.
        editor->setScale (1.5f);
        EXPECT_EQ (s.getLocalBounds(), juce::Rectangle<int> (0, 0, 690, 540)) << c.scale;
    }
}

//==================================================================================================
// What each control sends, and what the editor then does

TEST_F (SettingsDialog, EachControlSendsItsActionAndTheEditorAppliesIt)
{
    openEditor();
    // The test starts in velocity mode with update checks and notifications on, so that the first
    // case in each pair changes something.
    setGlobal (GlobalParamList::sliderMode, 0);
    setGlobal (GlobalParamList::checkForUpdate, 1);
    setGlobal (GlobalParamList::showUpdateNotifications, 1);

    // global reads the value held in memory; globalsOnDisk reads the settings file, so a case can
    // check that the change was also written out.
    auto global = [this] (int index) { return product->globalSettings.get (index)->getIntValue(); };
    auto globalsOnDisk = [this] { return juce::File (product->globalSettings.getFullPath()).loadFileAsString(); };

    // act performs the user's gesture, action is the only string it may send, and applied checks
    // that the editor carried the change through.
    struct Case
    {
        const char* name;
        std::function<void (SettingsOverlay&)> act;
        const char* action;
        std::function<bool()> applied;
    };

    // A registered slider shows the slider settings once a tick has applied them.
    BetterSlider probe ("probe");
    // A registered slider lets the invert case see the slider settings actually reach a slider.
    editor->sliders.add (&probe);

    // The cases run in order and each starts from the state the previous one left behind. Frame
    // rate 30 gives a period of 1000 / 30 = 33 ms, while 3 is raised to 5 fps with a period of 200
    // ms. The two update-check cases turn the box off and then on again.
    const Case cases[] =
    {
        { "Linear", [] (SettingsOverlay& s) { click (s.linearButton); }, "changeSettings_sliderMode",
          [&] { return global (GlobalParamList::sliderMode) == 1 && globalsOnDisk().contains ("<sliderMode>linear"); } },
        { "Velocity", [] (SettingsOverlay& s) { click (s.velocityButton); }, "changeSettings_sliderMode",
          [&] { return global (GlobalParamList::sliderMode) == 0 && globalsOnDisk().contains ("<sliderMode>velocity"); } },
        { "sensitivity", [] (SettingsOverlay& s) { s.sensitivitySlider.setValue (42, juce::sendNotificationSync); },
          "changeSettings_mouseSensitivity", [&] { return global (GlobalParamList::mouseSensitivity) == 42; } },
        { "125%", [] (SettingsOverlay& s) { click (s.scale125Button); }, "changeSettings_scale",
          [&] { return editor->scale == 1.25f && readSetting ("ui_scale", "scale") == "1.25"; } },
        { "150%", [] (SettingsOverlay& s) { click (s.scale150Button); }, "changeSettings_scale",
          [&] { return editor->scale == 1.5f; } },
        { "100%", [] (SettingsOverlay& s) { click (s.scale100Button); }, "changeSettings_scale",
          [&] { return editor->scale == 1.0f; } },
        { "frame rate 30", [] (SettingsOverlay& s) { s.framerateSlider.setValue (30, juce::sendNotificationSync); },
          "changeSettings_framerate", [&] { return editor->framesPerSecond == 30 && editor->refreshThread.periodMs == 33; } },
        { "frame rate 3", [] (SettingsOverlay& s) { s.framerateSlider.setValue (3, juce::sendNotificationSync); },
          "changeSettings_framerate", [&] { return editor->framesPerSecond == 5 && editor->refreshThread.periodMs == 200; } },
        { "invert", [] (SettingsOverlay& s) { click (s.invertButtonsCheckbox); }, "changeSettings_sliderIncrementMode",
          // The refresh thread's next tick may already have applied the pending settings to the
          // registered slider.
          [&] { return readSetting ("sliderIncrement", "mode") == "1" && (editor->sliderSettingsPending || probe.steppedMode); } },
        { "mouse picture", [] (SettingsOverlay& s) { click (s.mousePicture); }, "changeSettings_sliderIncrementMode",
          [&] { return readSetting ("sliderIncrement", "mode") == "0"; } },
        { "highest quality", [] (SettingsOverlay& s) { click (s.highestQualityCheckbox); },
          "changeSettings_useHighestQualityRendering",
          [&] { return product->alwaysHighestQuality && readSetting ("rendering", "always_highest_quality") == "yes"; } },
        { "no update checks", [] (SettingsOverlay& s) { click (s.checkForUpdateCheckbox); }, "changeSettings_checkForUpdate",
          [&] { return global (GlobalParamList::checkForUpdate) == 0 && global (GlobalParamList::showUpdateNotifications) == 0; } },
        { "update checks", [] (SettingsOverlay& s) { click (s.checkForUpdateCheckbox); }, "changeSettings_checkForUpdate",
          [&] { return global (GlobalParamList::checkForUpdate) == 1 && global (GlobalParamList::showUpdateNotifications) == 1; } },
        { "check now", [] (SettingsOverlay& s) { click (s.checkForUpdatesButton); }, "infoOverlay_checkForUpdate",
          [&] { return editor->updateChecks == 1; } },
    };

    auto& s = open();
    auto& sent = record (s);
    // The pending flag is cleared so that the invert case passes only if its own click set the
    // flag, or a tick already applied the change to the probe.
    editor->sliderSettingsPending = false;

    for (const auto& c : cases)
    {
        sent.messages.clear();
        c.act (s);
        // The flush delivers the posted action messages to both the recorder and the editor before
        // applied() runs.
        flushMessages();

        // A radio choice also tells of the choice it turned off: the same string again.
        ASSERT_FALSE (sent.messages.isEmpty()) << c.name;
        for (const auto& m : sent.messages)
            EXPECT_EQ (m, c.action) << c.name;
        EXPECT_TRUE (c.applied()) << c.name;
    }

    // After "check now", the update status line reads "Searching...".
    EXPECT_EQ (s.updateStatusTextBox.getText(), "Searching...");
    // The thread is stopped and the probe unregistered before the probe, a local, is destroyed.
    editor->refreshThread.stopThread (5000);
    editor->sliders.removeFirstMatchingValue (&probe);
}

TEST_F (SettingsDialog, TheFrameRateIsStoredBeforeTheEditorHearsOfIt)
{
    openEditor();
    auto& s = open();
    juce::String storedWhenSent;
    // The setting is read at the moment the action arrives, to prove it was already stored by
    // then.
    record (s).onMessage = [&] (const juce::String&) { storedWhenSent = readSetting ("refreshRate", "fps"); };

    s.framerateSlider.setValue (30, juce::sendNotificationSync);
    // The value is stored synchronously by setValue, before any queued message runs.
    EXPECT_EQ (readSetting ("refreshRate", "fps"), "30");
    flushMessages();

    // Exactly one action is sent, so the setting is not written, or announced, twice.
    EXPECT_EQ (recorder.messages, juce::StringArray { "changeSettings_framerate" });
    EXPECT_EQ (storedWhenSent, "30");
    editor->refreshThread.stopThread (5000);
}

TEST_F (SettingsDialog, MousePictureAndInvertBoxAlwaysDisagree)
{
    openEditor();
    // With mode "1" stored, the dialog opens with Invert ticked and the mouse picture clear, as
    // the asserts confirm.
    controller().writeSetting ("sliderIncrement", "mode", "1");
    auto& s = open();
    ASSERT_TRUE (s.invertButtonsCheckbox.getToggleState());
    ASSERT_FALSE (s.mousePicture.getToggleState());
    record (s);

    // The sequence clicks each box from both of its states; after every click the two boxes must
    // disagree and exactly one action must be sent.
    for (auto* clicked : { static_cast<juce::Button*> (&s.mousePicture), static_cast<juce::Button*> (&s.invertButtonsCheckbox),
                           static_cast<juce::Button*> (&s.invertButtonsCheckbox), static_cast<juce::Button*> (&s.mousePicture) })
    {
        recorder.messages.clear();
        click (*clicked);
        EXPECT_NE (s.mousePicture.getToggleState(), s.invertButtonsCheckbox.getToggleState());
        EXPECT_EQ (recorder.messages, juce::StringArray { "changeSettings_sliderIncrementMode" });
        // The stored mode follows the picture box: "0" while it is ticked, "1" otherwise.
        EXPECT_EQ (readSetting ("sliderIncrement", "mode"), s.mousePicture.getToggleState() ? "0" : "1");
    }
}

TEST_F (SettingsDialog, SlidersReturnToTheirDefaultsOnDoubleOrAltClick)
{
    openEditor();
    auto& s = open();
    s.showSection (SettingsOverlay::slidersSection);
    record (s);

    // The defaults are 100 for sensitivity and 25 fps for the frame rate.
    const struct { juce::Slider* slider; double reset; const char* action; } cases[] =
    {
        { &s.sensitivitySlider, 100, "changeSettings_mouseSensitivity" },
        { &s.framerateSlider, 25, "changeSettings_framerate" },
    };

    for (const auto& c : cases)
    {
        for (const bool alt : { false, true })
        {
            // The value is moved away from the default without notification, so the only action
            // recorded is the one the reset sends.
            c.slider->setValue (7, juce::dontSendNotification);
            recorder.messages.clear();
            const juce::Point<float> middle (5.0f, 5.0f);

            if (alt)
            {
                // An alt-click is pressed and released with both the left button and alt held
                // down.
                c.slider->mouseDown (widgettest::mouseEvent (*c.slider, middle,
                                                             juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier));
                c.slider->mouseUp (widgettest::mouseEvent (*c.slider, middle,
                                                           juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier));
            }
            else
            {
                // The final 2 is the click count, which makes this a double click.
                c.slider->mouseDoubleClick (widgettest::mouseEvent (*c.slider, middle, juce::ModifierKeys::leftButtonModifier, 2));
            }

            flushMessages();
            EXPECT_EQ (c.slider->getValue(), c.reset) << c.action << (alt ? " alt" : " double");
            EXPECT_TRUE (recorder.messages.contains (c.action)) << c.action;
        }
    }

    editor->refreshThread.stopThread (5000);
}

TEST_F (SettingsDialog, LinksOpenTheMakersPagesAndSectionsSendNothing)
{
    openEditor();
    auto& s = open();
    record (s);
    s.downloadButton.setEnabled (true);   // as when an update is known

    const struct { juce::Button* button; const char* opened; } cases[] =
    {
        { &s.manualButton,    "https://maker.example/products/test-strip/manual" },
        { &s.tutorialButton,  "https://maker.example/products/test-strip/video" },
        { &s.bugReportButton, "https://maker.example/support/report-a-bug" },
        { &s.supportButton,   "mailto:help@maker.example?subject=Technical%20support%20for%20Test%20Strip" },
        { &s.websiteButton,   "https://maker.example/products/test-strip" },
        { &s.downloadButton,  "https://maker.example/products/test-strip" },
        { &s.facebookButton,  "https://social.example/maker" },
        { &s.twitterButton,   "https://microblog.example/maker" },
        { &s.logo,            nullptr },
    };

    for (const auto& c : cases)
    {
        // browsed collects what the fixture was asked to open; it is cleared so that each button
        // is checked alone, and the logo must open nothing.
        browsed.clear();
        click (*c.button);
        EXPECT_EQ (browsed, c.opened != nullptr ? juce::StringArray { c.opened } : juce::StringArray()) << c.button->getButtonText();
    }

    // Clicking every section button must send no action, only switch pages.
    for (auto& section : s.sectionButtons)
        click (section);

    EXPECT_TRUE (recorder.messages.isEmpty()) << recorder.messages.joinIntoString (", ");
    // The about button comes last in sectionButtons, so it is the section remembered after the
    // loop.
    EXPECT_EQ (SettingsOverlay::lastSettingsSection, SettingsOverlay::aboutSection);
}

TEST_F (SettingsDialog, ActionsWithoutASettingsDialogAreIgnored)
{
    openEditor();
    const auto generation = SettingsStore::getSettingsGeneration();
    const float scaleBefore = editor->scale;

    // Without a settings dialog, each action string is ignored, including variants with a trailing
    // blank or a different case.
    for (const char* action : { "changeSettings_scale", "changeSettings_framerate", "changeSettings_sliderMode",
                                "changeSettings_sliderIncrementMode", "changeSettings_mouseSensitivity",
                                "changeSettings_checkForUpdate", "changeSettings_useHighestQualityRendering",
                                "changeSettings_scale ", "changeSettings_Scale" })
        editor->actionListenerCallback (action);

    // No setting write happened and the scale stayed as it was.
    EXPECT_EQ (SettingsStore::getSettingsGeneration(), generation);
    EXPECT_EQ (editor->scale, scaleBefore);
}

//==================================================================================================
// The plug-in-format flags (offered to AAX hosts only)

TEST_F (SettingsDialog, FormatFlagsAreStoredAndReported)
{
    openEditor();
    // The format flags live on the AAX page, so a dialog is built as for an AAX host; showNotice
    // is replaced so that its notices can be read.
    SettingsOverlay s ("SETTINGS", juce::AudioProcessor::wrapperType_AAX, controller(), *editor);
    juce::StringArray notices;
    s.showNotice = [&] (const juce::String& t, const juce::String& text) { notices.add (t + ": " + text); };

    const auto hostFolder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                                .getChildFile ("Preferences/Avid/Pro Tools");
    const auto cache = hostFolder.getChildFile ("InstalledAAXPlugIns");
    // The host's preferences folder is created so that the cache entry can be placed in it.
    ASSERT_TRUE (hostFolder.createDirectory());

    // The legacy ID box is clicked three times (on, off, on), the last time with the cache present
    // as a folder; the old step box is clicked twice (on, off).
    const struct { juce::ToggleButton* box; const char* flag; bool cacheIsFolder; const char* text; } cases[] =
    {
        { &s.legacyIdCheckbox, "AAX_useLegacyPluginID", false,
          "Legacy Plugin ID support is now active. Please restart Pro Tools and reload the affected session." },
        { &s.legacyIdCheckbox, "AAX_useLegacyPluginID", false,
          "Legacy Plugin ID support is now inactive. Please restart Pro Tools and reload the affected session." },
        { &s.legacyIdCheckbox, "AAX_useLegacyPluginID", true,
          "Legacy Plugin ID support is now active. Please restart Pro Tools and reload the affected session." },
        { &s.oldStepModeCheckbox, "AAX_stepped_force_old_behavior", false, "Old step mode is now active. Please reload the affected session." },
        { &s.oldStepModeCheckbox, "AAX_stepped_force_old_behavior", false, "Old step mode is now inactive. Please reload the affected session." },
    };

    for (const auto& c : cases)
    {
        // The cache is rebuilt for each case, either as a file or as a folder, as the row asks.
        cache.deleteRecursively();
        if (c.cacheIsFolder)
            cache.createDirectory();
        else
            cache.replaceWithText ("cached ids");

        notices.clear();
        click (*c.box);

        const bool ticked = c.box->getToggleState();
        // The stored flag follows the new tick state: "1" when ticked, "0" when not.
        EXPECT_EQ (readSetting ("on_load", c.flag), ticked ? "1" : "0") << c.text;
        EXPECT_EQ (notices, juce::StringArray { juce::String ("Flag updated: ") + c.text });

        // The host's cache goes on every click of the ID flag; a folder of that name stays.
        const bool legacy = c.box == &s.legacyIdCheckbox;
        // Old step clicks never touch the cache.
        EXPECT_EQ (cache.exists(), ! legacy || c.cacheIsFolder) << c.text;
    }
}

//==================================================================================================
// The update status line

TEST_F (SettingsDialog, UpdateStatusTellsTheLastChecksResult)
{
    openEditor();
    auto& s = open();

    const struct Case
    {
        const char* name;
        const char* error;
        const char* version;   // nullptr: absent
        const char* time;
        bool available;
        const char* text;
        int checkEnabled, downloadEnabled;   // -1: unchanged
    } cases[] =
    {
        // The stored keys only ever grow, so the cases without a time come first.
        { "error", "http error status: 0", nullptr, nullptr, false, "Can't check update, http error status: 0\n", 1, 1 },
        { "no version", "", "", nullptr, false, "", -1, -1 },
        { "never searched", "", "1.2.5", nullptr, false, "Haven't searched for updates yet", 1, 0 },
        { "update", "", "1.3.0", "1699999999000", true, "A product update is available!\nPlease download version 1.3.0", 1, 1 },
        { "up to date", "", "1.2.5", "1699999910000", false, "Product is up to date.\nSearched for updates 1 minute(s) ago.", 1, 0 },
    };

    // Version and time are written only when a case sets them, so later cases keep values stored
    // by earlier ones.
    for (const auto& c : cases)
    {
        if (c.version != nullptr)
            controller().writeSetting ("last_update_check", "version", c.version);
        if (c.time != nullptr)
            controller().writeSetting ("last_update_check", "time", c.time);

        editor->updateAvailable = c.available;
        // The buttons and the text start in a known state before each call; -1 means that state
        // must survive, as in the "no version" case, which changes nothing but the text.
        s.checkForUpdatesButton.setEnabled (false);
        s.downloadButton.setEnabled (true);
        s.updateStatusTextBox.setText ("before", false);

        // An empty error string means the last check succeeded; otherwise the error is shown after
        // "Can't check update,".
        s.setUpdateStatus (c.error);

        EXPECT_EQ (s.updateStatusTextBox.getText(), c.text) << c.name;
        EXPECT_EQ (s.checkForUpdatesButton.isEnabled(), c.checkEnabled == -1 ? false : c.checkEnabled == 1) << c.name;
        EXPECT_EQ (s.downloadButton.isEnabled(), c.downloadEnabled == -1 ? true : c.downloadEnabled == 1) << c.name;
    }
}

TEST (SettingsUpdateAge, CountsTheLargestWholeUnit)
{
    // Seconds are rounded: 400 ms counts as just a moment, 600 ms as 1 second, and 59600 ms as 60
    // seconds without becoming a minute. Larger units are cut down instead: 90000 ms is 1 minute,
    // and 1700000000000 ms, about 19675.9 days, shows as 19675. Any negative age counts as just a
    // moment.
    const struct { juce::int64 ms; const char* text; } cases[] =
    {
        { 90000,               "Searched for updates 1 minute(s) ago." },
        { 59600,               "Searched for updates 60 second(s) ago." },
        { 400,                 "Searched for updates just a moment ago." },
        { 600,                 "Searched for updates 1 second(s) ago." },
        { -5000,               "Searched for updates just a moment ago." },
        { -4000000000000,      "Searched for updates just a moment ago." },
        { 45LL * 86400000,     "Searched for updates 45 day(s) ago." },
        { 3 * 3600000 + 5,     "Searched for updates 3 hour(s) ago." },
        { 1700000000000,       "Searched for updates 19675 day(s) ago." },
    };

    for (const auto& c : cases)
        EXPECT_EQ (SettingsOverlay::updateAgeText (c.ms), c.text) << c.ms;
}

//==================================================================================================
// Pictures

TEST_F (SettingsDialog, SectionPictures)
{
    openEditor();
    // The fixed check time, update setting and latency keep the pictures the same from run to run.
    controller().writeSetting ("last_update_check", "time", "1699999910000");
    setGlobal (GlobalParamList::checkForUpdate, 1);
    product->setLatencySamples (64);
    product->sampleRate = 48000.0;

    // Every section is pictured at 100% and at 150%.
    for (const float scale : { 1.0f, 1.5f })
    {
        editor->setScale (scale);

        for (int section = 0; section < SettingsOverlay::numSections; ++section)
        {
            // The AAX page shows only in an AAX host.
            std::unique_ptr<SettingsOverlay> aax;
            SettingsOverlay* s = nullptr;

            // The AAX page exists only in an AAX dialog, so that one is built separately and given
            // the scale itself.
            if (section == SettingsOverlay::aaxConfigSection)
            {
                aax = std::make_unique<SettingsOverlay> ("SETTINGS", juce::AudioProcessor::wrapperType_AAX, controller(), *editor);
                aax->setScale (scale);
                s = aax.get();
            }
            else
            {
                s = &open();
            }

            s->showSection (section);
            // A fixed build date keeps the about page identical between builds.
            s->aboutTextBox.setText (SettingsOverlay::aboutText (juce::AudioProcessor::wrapperType_VST3, "Jun 21 2022, 02:03:18"), false);
            s->updateMarker.setVisible (true);

            // Golden names come from the section name in lower case with blanks removed, plus _100
            // or _150.
            const auto name = juce::String ("settings_") + juce::String (SettingsOverlay::settingsSectionNames[(size_t) section])
                                                                .toLowerCase().removeCharacters (" ")
                            + (scale == 1.0f ? "_100" : "_150");
            // The snapshot is compared with the stored golden picture within the given tolerance.
            EXPECT_TRUE (guitest::matchesGolden (guitest::snapshot (*s), name, { 16, 0.01 })) << name;
        }
    }
}

TEST_F (SettingsDialog, PagesMailsAndFoldersAllGoThroughTheEditorsOneLauncher)
{
    // The editor as a host opens it, with its own way to the browser.
    editor.reset (static_cast<TestEditor*> (product->createEditor()));
    // The refresh thread is stopped so that no tick runs during the checks.
    editor->refreshThread.stopThread (5000);

    // The launcher records each request instead of opening anything.
    struct RecordingLauncher : UrlLauncher
    {
        bool openLink (const juce::String& link) override { opened.add ("link " + link); return true; }
        bool showFolder (const juce::File& folder) override { opened.add ("folder " + folder.getFullPathName()); return true; }
        juce::StringArray opened;
    };

    auto launcher = std::make_shared<RecordingLauncher>();
    // The test keeps its own shared pointer so that it can read what was opened after handing the
    // launcher to the editor.
    editor->launcher = launcher;

    // The editor's product page button must use the same launcher as the dialog's buttons.
    editor->buttonClicked (&editor->productPageButton);
    auto& s = open();
    click (s.supportButton);
    click (s.showLocalDataButton);

    // The page link, the support mail and the local data folder arrive in click order.
    EXPECT_EQ (launcher->opened, (juce::StringArray { "link https://maker.example/products/test-strip",
                                                      "link mailto:help@maker.example?subject=Technical%20support%20for%20Test%20Strip",
                                                      "folder " + home.makerFolder().getFullPathName() }));
}
