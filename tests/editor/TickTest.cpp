// One refresh frame of the editor base, step by step.
#include "EditorFixture.h"
#include "tests/support/MadeByWrapper.h"

// The curtain is opaque for ticks one and two, drops to half alpha at tick three, and is detached
// from the editor at tick four with its alpha left at 0.5. The comparison allows a difference of
// one 255th in alpha.
TEST_F (EditorFixture, CurtainIsBlackForTwoTicksHalfForOneThenGone)
{
    openEditor();
    ASSERT_EQ (editor->curtain.getParentComponent(), editor.get());

    const struct { int tick; float alpha; bool shown; } steps[] =
        { { 1, 1.0f, true }, { 2, 1.0f, true }, { 3, 0.5f, true }, { 4, 0.5f, false }, { 5, 0.5f, false } };

    for (const auto& s : steps)
    {
        editor->tick();
        EXPECT_EQ (editor->tickCounter, s.tick);
        EXPECT_NEAR (editor->curtain.getAlpha(), s.alpha, 1.0f / 255.0f) << s.tick;
        EXPECT_EQ (editor->curtain.getParentComponent() == editor.get(), s.shown) << s.tick;
    }

    // Five ticks plus sixty more would make 65, so the expected 50 shows that tickCounter stops
    // growing at 50.
    ticks (60);
    EXPECT_EQ (editor->tickCounter, 50);
}

// Each pass sets the checkForUpdate global before opening a fresh editor. Ticks 1 to 29 start
// nothing, tick 30 starts exactly one check when the global is on, and the next 40 ticks start no
// second check.
TEST_F (EditorFixture, UpdateCheckStartsAtTickThirtyWhenSwitchedOn)
{
    for (const bool on : { true, false })
    {
        setGlobal (GlobalParamList::checkForUpdate, on ? 1.0 : 0.0);
        openEditor();

        ticks (29);
        EXPECT_EQ (editor->updateChecks, 0);
        editor->tick();
        EXPECT_EQ (editor->updateChecks, on ? 1 : 0);
        ticks (40);
        EXPECT_EQ (editor->updateChecks, on ? 1 : 0);
        // The editor is destroyed so that the next pass's openEditor starts again from tick zero
        // with the other global value.
        editor.reset();
    }
}

// The second editor's refresh thread is stopped, so its setScale call is the only thing it does.
// The first editor keeps 1.0 until its own tick reads the new scale. The height 375 + 35 is 300
// scaled by 1.25 plus the toolbar height at that scale.
TEST_F (EditorFixture, AnotherInstancesScaleIsFollowedAtTheNextTick)
{
    openEditor();
    editor->tick();

    EditorTestProduct other;
    std::unique_ptr<TestEditor> otherEditor (static_cast<TestEditor*> (other.createEditor()));
    otherEditor->refreshThread.stopThread (5000);

    otherEditor->setScale (1.25f);
    EXPECT_FLOAT_EQ (editor->scale, 1.0f);

    editor->tick();
    EXPECT_FLOAT_EQ (editor->scale, 1.25f);
    EXPECT_EQ (editor->getHeight(), 375 + 35);

    // Stored texts the tick reads are limited to 1..2, then snapped.
    const std::pair<const char*, float> stored[] = { { "1,5", 1.5f }, { "7", 1.0f }, { "0.2", 1.0f }, { "1.25", 1.25f } };
    // "1,5" reads its comma as a decimal point and gives 1.5. Both 7 and 0.2 come back as 1.0, not
    // as an edge of the range, just as setScale turns 1.3 into 1.0.
    for (const auto& [text, expected] : stored)
    {
        // This writes the same setting that setScale stores its scale in, so the tick reads it
        // exactly as it would read another instance's change.
        controller().writeSetting ("ui_scale", "scale", text);
        editor->tick();
        EXPECT_FLOAT_EQ (editor->scale, expected) << text;
    }

    otherEditor.reset();
}

// Denormal support is switched on first, so a true reading inside the listener can only come from
// the tick. The last expectation shows that the tick restores the earlier mode once the change has
// been applied.
TEST_F (EditorFixture, PendingChangesReachTheEngineWithDenormalsFlushedOnlyDuringTheStep)
{
    openEditor();
    product->settle();

    bool flushedDuringApply = false;
    product->onParameterChanged = [&] (int) { flushedDuringApply = juce::FloatVectorOperations::areDenormalsDisabled(); };

    juce::FloatVectorOperations::disableDenormalisedNumberSupport (false);
    // The change stays pending until the tick dispatches it, and dispatched then lists gain
    // exactly once.
    product->param (TestProduct::gain).setPlainValue (false, 3.0);
    editor->tick();

    EXPECT_EQ (product->dispatched, std::vector<int> { TestProduct::gain });
    EXPECT_TRUE (flushedDuringApply);
    EXPECT_FALSE (juce::FloatVectorOperations::areDenormalsDisabled());
}

// A second thread holds the product's callback lock while the tick runs. The tick leaves the
// change pending instead of waiting for the lock, and the first tick after the lock is released
// delivers it.
TEST_F (EditorFixture, PendingChangesWaitWhileTheCallbackLockIsBusy)
{
    openEditor();
    product->settle();
    product->param (TestProduct::gain).setPlainValue (false, 3.0);

    std::atomic<bool> held { false }, release { false };
    std::thread audio ([&]
    {
        const juce::ScopedLock sl (product->getCallbackLock());
        held = true;
        while (! release)
            juce::Thread::yield();
    });

    // Without this wait the tick could run before the thread takes the lock, and the first
    // expectation would not test the busy case.
    while (! held)
        juce::Thread::yield();

    editor->tick();
    EXPECT_TRUE (product->dispatched.empty());
    release = true;
    audio.join();

    editor->tick();
    EXPECT_EQ (product->dispatched, std::vector<int> { TestProduct::gain });
}

// Each recorded call is a triple of slider mode, mouse sensitivity and the stored increment mode.
// The first tick delivers the values from construction, and a tick with nothing changed adds no
// call.
TEST_F (EditorFixture, SliderSettingsFollowTheGlobalsOneChangePerTick)
{
    openEditor();
    editor->tick();
    ASSERT_EQ (editor->sliderSettingsCalls.size(), 1u);   // pending from construction
    EXPECT_EQ (editor->sliderSettingsCalls[0], (std::array<int, 3> { 0, 100, 0 }));

    editor->tick();
    EXPECT_EQ (editor->sliderSettingsCalls.size(), 1u);

    auto& globals = product->globalSettings;
    auto* mode = globals.get (GlobalParamList::sliderMode);
    auto* sensitivity = globals.get (GlobalParamList::mouseSensitivity);
    mode->setNormalisedValue (true, Parameter::allConsumers, mode->toNormalised (1.0));
    sensitivity->setNormalisedValue (true, Parameter::allConsumers, sensitivity->toNormalised (150.0));
    controller().writeSetting ("sliderIncrement", "mode", "1");

    // Three changes and then three ticks add only two calls, and both already carry all three new
    // values. So each call reads the current values, not only the one that changed.
    editor->tick();
    editor->tick();
    editor->tick();
    ASSERT_EQ (editor->sliderSettingsCalls.size(), 3u);
    EXPECT_EQ (editor->sliderSettingsCalls[1], (std::array<int, 3> { 1, 150, 1 }));
    EXPECT_EQ (editor->sliderSettingsCalls[2], (std::array<int, 3> { 1, 150, 1 }));
}

TEST_F (EditorFixture, ToolbarFollowsTheHistoryAndTheABState)
{
    openEditor();
    editor->tick();

    EXPECT_FALSE (editor->undoButton.isEnabled());
    EXPECT_FALSE (editor->redoButton.isEnabled());
    // A fresh parameter set keeps A and B locked together: the A/B buttons wait.
    EXPECT_FALSE (editor->stateAButton.isEnabled());
    EXPECT_TRUE (editor->copyAToBButton.isEnabled());
    EXPECT_TRUE (editor->stateAButton.isVisible());
    EXPECT_FALSE (editor->stateBButton.isVisible());

    // One undoable change enables undo and gives its button a tooltip. Undoing it moves both the
    // enabled state and the tooltip over to redo.
    controller().setParameterWithUndo (TestProduct::gain, 0.8f);
    editor->tick();
    EXPECT_TRUE (editor->undoButton.isEnabled());
    EXPECT_FALSE (editor->redoButton.isEnabled());
    EXPECT_TRUE (editor->undoButton.getTooltip().isNotEmpty());

    controller().undo();
    editor->tick();
    EXPECT_FALSE (editor->undoButton.isEnabled());
    EXPECT_TRUE (editor->redoButton.isEnabled());
    EXPECT_TRUE (editor->undoButton.getTooltip().isEmpty());
    EXPECT_TRUE (editor->redoButton.getTooltip().isNotEmpty());

    // A copy releases the lock, so the A/B buttons work; A and B are now the same.
    controller().copyAToB();
    editor->tick();
    EXPECT_TRUE (editor->stateAButton.isEnabled());
    EXPECT_TRUE (editor->stateBButton.isEnabled());
    EXPECT_FALSE (editor->copyAToBButton.isEnabled());

    // Each A/B pair shares the same bounds, so selecting B hides the A button and the copy A to B
    // button and shows their B counterparts in the same place.
    controller().selectB();
    editor->tick();
    EXPECT_FALSE (editor->stateAButton.isVisible());
    EXPECT_FALSE (editor->copyAToBButton.isVisible());
    EXPECT_TRUE (editor->stateBButton.isVisible());
    EXPECT_TRUE (editor->copyBToAButton.isVisible());
}

// Slot 0 is selected at first, so only the next button can step. The first block of flags
// describes an unmodified factory preset while empty user slots exist.
TEST_F (EditorFixture, PresetStepsAndMenuFlagsFollowTheSlots)
{
    openEditor();
    editor->tick();

    EXPECT_FALSE (editor->previousPresetButton.isEnabled());
    EXPECT_TRUE (editor->nextPresetButton.isEnabled());
    EXPECT_FALSE (editor->presetComboBox.menuFlags.isUserPreset);
    EXPECT_TRUE (editor->presetComboBox.menuFlags.hasUserSlots);
    EXPECT_FALSE (editor->presetComboBox.menuFlags.hasStoredDefault);
    EXPECT_FALSE (editor->presetComboBox.menuFlags.canResetPreset);

    // Combo box ids are the slot plus one, so slot 10 shows as id 11. With no user slot in use,
    // next has nowhere to go.
    controller().selectPreset (10);   // the last factory slot; no user slot is used
    editor->tick();
    EXPECT_TRUE (editor->previousPresetButton.isEnabled());
    EXPECT_FALSE (editor->nextPresetButton.isEnabled());
    EXPECT_EQ (editor->presetComboBox.getSelectedId(), 11);

    controller().setParameterWithUndo (TestProduct::gain, 0.9f);
    // The free slot here is the first user slot, shown as id factoryCount + 1. It becomes a
    // selectable item, while the next user id stays disabled because its slot is empty.
    ASSERT_TRUE (controller().storeUserPreset (manager().findFreeUserSlot (controller().fileName), "Mine"));
    editor->tick();
    EXPECT_TRUE (editor->presetComboBox.menuFlags.isUserPreset);
    EXPECT_TRUE (editor->presetComboBox.menuFlags.canDeletePreset);
    EXPECT_EQ (editor->presetComboBox.getSelectedId(), TestProduct::factoryCount + 1);
    EXPECT_EQ (editor->presetComboBox.getItemText (editor->presetComboBox.indexOfItemId (TestProduct::factoryCount + 1)), "Mine");
    EXPECT_TRUE (editor->presetComboBox.isItemEnabled (TestProduct::factoryCount + 1));
    EXPECT_FALSE (editor->presetComboBox.isItemEnabled (TestProduct::factoryCount + 2));

    // Moving gain away from the stored preset's value makes the preset resettable.
    controller().setParameterWithUndo (TestProduct::gain, 0.1f);
    editor->tick();
    EXPECT_TRUE (editor->presetComboBox.menuFlags.canResetPreset);
}

namespace
{
    // withHint says whether the banner adds the restart sentence, and durationMs is its dismiss
    // delay. reported says whether the new latency reaches the host through setLatencySamples.
    struct LatencyCase
    {
        juce::AudioProcessor::WrapperType wrapper;
        bool withHint;
        int durationMs;
        bool reported;
    };
}

/** A product made as the given wrapper would make it, with its editor (thread stopped). */
struct WrappedProduct
{
    // The editor's refresh thread is stopped so that only the test's own tick calls run. The host
    // listener counts what the product tells the host.
    explicit WrappedProduct (juce::AudioProcessor::WrapperType type)
    {
        product = makeAsWrapperMakesIt<EditorTestProduct> (type);
        editor.reset (static_cast<TestEditor*> (product->createEditor()));
        editor->refreshThread.stopThread (5000);
        product->addListener (&host);
    }

    // The listener is removed in the body because host, a later member, is destroyed before
    // product. Without this, product would keep a pointer to a destroyed listener.
    ~WrappedProduct()
    {
        product->removeListener (&host);
        editor.reset();
    }

    std::unique_ptr<EditorTestProduct> product;
    std::unique_ptr<TestEditor> editor;
    HostCounter host;
};

// For VST3, VST and LV2, the 300 samples are reported: one latency change, two state changes and a
// 2 s banner. For AudioUnit and Standalone the host keeps 100, and the 6 s banner carries the
// restart hint and is marked to go at the next prepare. Every case clears the pending flag.
TEST_F (EditorFixture, LatencyBannerByWrapper)
{
    const LatencyCase cases[] =
    {
        { juce::AudioProcessor::wrapperType_VST3,       false, 2000, true },
        { juce::AudioProcessor::wrapperType_VST,        false, 2000, true },
        { juce::AudioProcessor::wrapperType_LV2,        false, 2000, true },
        { juce::AudioProcessor::wrapperType_AudioUnit,  true,  6000, false },
        { juce::AudioProcessor::wrapperType_Standalone, true,  6000, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ((int) c.wrapper);
        WrappedProduct w (c.wrapper);
        w.product->setLatencySamples (100);
        // The counters are cleared after setLatencySamples (100), so only the tick's notifications
        // are counted.
        w.host.stateChanges = w.host.latencyChanges = 0;

        // These are the fields the tick reads for a latency change; they are set directly here,
        // without running the engine.
        w.product->latestLatency = 300;
        w.product->latencyChangePending = true;
        w.editor->tick();

        ASSERT_NE (w.editor->banner, nullptr);
        const juce::String expected = juce::String ("The plugin latency has been changed to 300 samples.")
                                    + (c.withHint ? " Please restart playback to refresh DAW latency compensation." : "");
        EXPECT_EQ (w.editor->banner->text, expected);
        EXPECT_EQ (w.editor->banner->getDismissDelay(), c.durationMs);
        EXPECT_EQ (w.editor->bannerRemovedOnPrepare, c.withHint);
        EXPECT_EQ (w.editor->banner->colour, juce::Colour (0xffadff2f).withSaturation (0.5f));
        EXPECT_FALSE (w.product->latencyChangePending);
        EXPECT_EQ (w.product->getLatencySamples(), c.reported ? 300 : 100);
        EXPECT_EQ (w.host.latencyChanges, c.reported ? 1 : 0);
        EXPECT_EQ (w.host.stateChanges, c.reported ? 2 : 0);
    }
}

// With AudioUnit the host keeps 100, so a change back to 100 makes the banner's message obsolete,
// and the next tick removes it.
TEST_F (EditorFixture, LatencyBackToTheReportedValueRemovesTheBanner)
{
    WrappedProduct w (juce::AudioProcessor::wrapperType_AudioUnit);
    w.product->setLatencySamples (100);
    w.product->latestLatency = 300;
    w.product->latencyChangePending = true;
    w.editor->tick();
    ASSERT_NE (w.editor->banner, nullptr);

    w.product->latestLatency = 100;
    w.product->latencyChangePending = true;
    w.editor->tick();
    EXPECT_EQ (w.editor->banner, nullptr);
}

// The last argument of showInfoBanner marks the banner for removal on prepare. A prepare with the
// editor open removes only the marked banner at the next tick, and the tick clears the prepared
// flag either way.
TEST_F (EditorFixture, APrepareRemovesOnlyABannerMarkedForIt)
{
    openEditor();

    for (const bool marked : { true, false })
    {
        editor->showInfoBanner (juce::Colours::red, "x", {}, 0, marked);
        product->preparedWithEditorOpen = true;
        editor->tick();
        EXPECT_EQ (editor->banner == nullptr, marked);
        EXPECT_FALSE (product->preparedWithEditorOpen);
    }
}

// The ticks add up across steps: 99, 100, 300, 500 and 700 in all. A shown banner stores nowMs as
// the popup time and clears updateAvailable, so each step sets availability again.
TEST_F (EditorFixture, UpdateBannerShowsAtMostOnceADay)
{
    setGlobal (GlobalParamList::showUpdateNotifications, 1.0);
    openEditor();
    editor->latestVersion = "1.3.0";
    // 86400000 ms is 24 × 60 × 60 × 1000, one day.
    constexpr juce::int64 day = 86400000;

    struct Step { int ticks; juce::int64 lastPopupAgo; bool available; bool shown; };
    const Step steps[] =
    {
        { 99,  -1,      true,  false },   // not yet at tick 100 of the cycle
        { 1,   -1,      true,  true },    // tick 100; never shown before
        { 200, day,     true,  false },   // exactly a day ago: not more than a day
        { 200, day + 1, true,  true },
        { 200, day + 1, false, false },   // nothing newer known
    };

    for (const auto& s : steps)
    {
        editor->updateAvailable = s.available;
        // A negative lastPopupAgo leaves the stored popup time untouched; in the first two steps,
        // none has been stored yet.
        if (s.lastPopupAgo >= 0)
            controller().writeSetting ("last_update_check", "last_popup_time", juce::String (nowMs - s.lastPopupAgo));

        // The banner is cleared before each step because a banner already shown keeps the update
        // banner away.
        editor->banner.reset();
        ticks (s.ticks);

        ASSERT_EQ (editor->banner != nullptr, s.shown) << s.ticks << "/" << s.lastPopupAgo;

        if (s.shown)
        {
            EXPECT_EQ (editor->banner->text, "Version 1.3.0 now available! Click here to open the product page.");
            EXPECT_EQ (editor->banner->action, "updateNotificationBanner_download");
            EXPECT_EQ (editor->banner->getDismissDelay(), 0);
            EXPECT_EQ (editor->banner->colour, juce::Colour (0xff9acd32));
            EXPECT_EQ (readSetting ("last_update_check", "last_popup_time"), juce::String (nowMs));
            EXPECT_FALSE (editor->updateAvailable);
        }
    }
}

// updateAvailable stays true throughout. The first 100 ticks leave the other banner in place, and
// after it is gone, 200 ticks with notifications switched off still show nothing.
TEST_F (EditorFixture, UpdateBannerWaitsWhileAnotherBannerOrNotificationsAreOff)
{
    setGlobal (GlobalParamList::showUpdateNotifications, 1.0);
    openEditor();
    editor->updateAvailable = true;
    editor->showInfoBanner (juce::Colours::red, "other", {}, 0, false);
    ticks (100);
    EXPECT_EQ (editor->banner->text, "other");

    editor->banner.reset();
    setGlobal (GlobalParamList::showUpdateNotifications, 0.0);
    ticks (200);
    EXPECT_EQ (editor->banner, nullptr);
}

TEST_F (EditorFixture, AnUnreadableProductFileIsNamedWithItsReasonAtTheFirstTick)
{
    // What an older release stored from a hostile update reply: megabytes of quotes as entities.
    const auto file = juce::File (controller().getFilePath());
    // 800000 references of six bytes each make 4.8 MB inside one attribute. The CRLF line ends are
    // written as bytes, so the comparison after the tick checks the file byte for byte.
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Orvane><last_update_check version=\"2.";
    for (int i = 0; i < 800000; ++i)
        text += "&quot;";
    text += "\"/></Orvane>\r\n";
    ASSERT_TRUE (file.replaceWithData (text.data(), text.size()));
    SettingsStore::releaseDocument();

    openEditor();
    // Opening the editor alone shows nothing; the reason appears at the first tick.
    EXPECT_EQ (editor->banner, nullptr);
    editor->tick();

    ASSERT_NE (editor->banner, nullptr);
    EXPECT_EQ (editor->banner->text, "The settings file " + file.getFileName() + " cannot be read: its attribute values hold too many "
                                     "character references. Settings and presets are not saved to it until it is repaired or removed.");
    EXPECT_EQ (editor->banner->getDismissDelay(), 0);

    // Left as it was: the user's file is theirs to repair.
    juce::MemoryBlock after;
    ASSERT_TRUE (file.loadFileAsData (after));
    EXPECT_EQ (after.toString().toStdString(), text);
}
