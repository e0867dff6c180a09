// One refresh frame of the editor base.
#include "gui/editor/EditorSettings.h"
#include "gui/editor/OrvaneEditor.h"

#include "framework/params/SettingsStore.h"
#include "framework/processor/OrvaneAudioProcessor.h"

namespace
{
    // The counter stops rising at this limit, so the one-shot steps on ticks 1, 3, 4 and 30 each
    // fire once per editor and the counter cannot overflow.
    constexpr int tickCounterLimit = 50;
    constexpr int curtainHalfTick = 3;
    constexpr int curtainGoneTick = 4;
    constexpr int updateCheckTick = 30;
    // bannerCycle runs from 0 to 199 and the update banner is looked at only when it reaches 100,
    // which is once every 200 ticks.
    constexpr int bannerCycleLength = 200;
    constexpr int updateBannerCycleTick = 100;
    constexpr juce::int64 updateBannerInterval = 86400000;   // one day in ms
    constexpr float followedScaleLimit = 2.0f;
    // The latency banner's time: 2 s when the host takes the new latency at once, 6 s with the
    // restart hint otherwise.
    constexpr int latencyBannerMsFollowing = 2000;
    constexpr int latencyBannerMsRestart = 6000;

    /** True when the wrapper reports a latency change to the host at once. */
    bool hostFollowsLatencyAtOnce (juce::AudioProcessor::WrapperType type)
    {
        // An LV2 host reads the latency port after every run, so it follows at once as VST hosts do.
        return type == juce::AudioProcessor::wrapperType_VST
            || type == juce::AudioProcessor::wrapperType_VST3
            || type == juce::AudioProcessor::wrapperType_LV2;
    }
}

// The steps run in a fixed order: a scale picked up from the stored settings is applied before
// keepScaledSize compares sizes, and sendDirtyParameters runs after every other step of the frame.
void OrvaneEditor::tick()
{
    if (tickCounter < tickCounterLimit)
        ++tickCounter;

    tickCurtain();

    // A product file that cannot be read is left as it is: the user learns why nothing is saved.
    if (tickCounter == 1)
        if (const auto problem = SettingsStore::getLoadProblem(); problem.isNotEmpty())
            showInfoBanner (noticeBannerColour(), problem, {}, 0, false);

    // Only on the thirtieth tick, and only when checkForUpdate is 1; the counter never comes back
    // to 30, so the check runs at most once per editor.
    if (tickCounter == updateCheckTick
        && orvaneProcessor.globalSettings.get (GlobalParamList::checkForUpdate)->getIntValue() == 1)
        startUpdateCheck();

    followStoredScale();
    keepScaledSize();
    applyPendingParameterChanges();
    orvaneProcessor.globalSettings.reloadIfChanged (wallClockMs());
    followSliderSettings();
    refreshToolbarStates();
    refreshPresetControls();
    refreshProcessingState();
    removeBannerAfterPrepare();
    showLatencyBanner();
    showUpdateBanner();

    // The regions follow the layout while help is on.
    if (helpOverlay != nullptr)
        registerHelpRegions (*helpOverlay);

    reattachChangedDefaults();
    sendDirtyParameters (orvaneProcessor);
}

void OrvaneEditor::tickCurtain()
{
    // The alpha check keeps a repeated setAlpha away; after tick 4 the curtain is no longer a
    // child, and neither branch fires again.
    if (tickCounter == curtainHalfTick && curtain.getAlpha() != 0.5f)
        curtain.setAlpha (0.5f);

    if (tickCounter == curtainGoneTick)
        removeChildComponent (&curtain);
}

void OrvaneEditor::followStoredScale()
{
    // The stored settings carry a generation number, so the scale is read again only when another
    // writer has changed them.
    const int generation = SettingsStore::getSettingsGeneration();

    if (generation == seenSettingsGeneration)
        return;

    seenSettingsGeneration = generation;

    juce::String text;
    // A missing ui_scale entry falls back to 1.0, so a fresh install opens at scale 1.
    const float stored = stateController.readSetting ("ui_scale", "scale", {}, text)
                             ? EditorSettings::parseScale (text, followedScaleLimit)
                             : 1.0f;
    setScale (stored);
}

void OrvaneEditor::applyPendingParameterChanges()
{
    auto& manager = *stateController.paramManager;
    bool pending = false;

    // The scan stops at the first parameter with an engineChange flag; the flag is not cleared
    // here, so a change left waiting is found again next tick.
    for (int i = 0; i < manager.size() && ! pending; ++i)
        pending = manager.get (i)->isChangeFlagSet (Parameter::engineChange);

    if (! pending)
        return;

    // A try-lock: while the audio callback holds the lock, the message thread does not block, and
    // the changes wait for a later tick.
    const juce::ScopedTryLock tryLock (orvaneProcessor.getCallbackLock());

    if (! tryLock.isLocked())
        return;

    // The engine runs with denormals flushed; the host's own code on this thread gets its
    // floating-point mode back afterwards.
    const juce::ScopedNoDenormals noDenormals;
    orvaneProcessor.applyChangedParameters();
}

void OrvaneEditor::followSliderSettings()
{
    auto& globals = orvaneProcessor.globalSettings;
    auto* mode = globals.get (GlobalParamList::sliderMode);
    auto* sensitivity = globals.get (GlobalParamList::mouseSensitivity);

    // One of the two per tick: when both changed, the second is noticed at the next tick.
    if (! (mode->testAndClearChangeFlag (Parameter::editorChange)
           || sensitivity->testAndClearChangeFlag (Parameter::editorChange)
           || sliderSettingsPending))
        return;

    juce::String increment;
    // With no stored increment the string stays empty and getIntValue gives 0, so stepped mode
    // stays off, since it needs exactly 1.
    stateController.readSetting ("sliderIncrement", "mode", {}, increment);
    applySliderSettings (mode->getIntValue(), sensitivity->getIntValue(), increment.getIntValue());
    // Cleared only after the settings are applied, so a pending request survives until a tick gets
    // here.
    sliderSettingsPending = false;
}

void OrvaneEditor::refreshToolbarStates()
{
    const auto& history = stateController.history;
    const auto& manager = *stateController.paramManager;

    undoButton.setEnabled (history.canUndo());
    redoButton.setEnabled (history.canRedo());

    const bool abLocked = manager.abLinked;
    // Copies are disabled only when A and B are equal and not linked; with abLinked true they stay
    // enabled whatever abEqual says.
    const bool copiesEnabled = ! (stateController.abEqual && ! abLocked);
    copyAToBButton.setEnabled (copiesEnabled);
    copyBToAButton.setEnabled (copiesEnabled);
    stateAButton.setEnabled (! abLocked);
    stateBButton.setEnabled (! abLocked);

    // activeRecord 1 means B; A and B share their bounds, so only the current state's button and
    // its copy button show.
    const bool bCurrent = manager.activeRecord == 1;
    stateAButton.setVisible (! bCurrent);
    copyAToBButton.setVisible (! bCurrent);
    stateBButton.setVisible (bCurrent);
    copyBToAButton.setVisible (bCurrent);
}

void OrvaneEditor::refreshPresetControls()
{
    // A preset stored or deleted in another instance reaches this one's list here.
    stateController.followStoredPresets();
    const auto view = stateController.getPresetView (true);
    // Slots from factoryCount upward are user slots: with 10 factory presets, slot 12 is a user
    // preset and slot 9 is not.
    const bool currentIsUser = view.current.slot >= view.factoryCount;

    auto& flags = presetComboBox.menuFlags;
    flags.canDeletePreset = currentIsUser && view.current.used;
    flags.isUserPreset = currentIsUser;
    flags.canResetPreset = view.modified;
    flags.hasUserSlots = view.userCount > 0;
    flags.hasStoredDefault = view.hasStoredDefault;

    previousPresetButton.setEnabled (view.hasPrevious);
    nextPresetButton.setEnabled (view.hasNext);

    if (stateController.historyChanged)
    {
        // The flag is cleared first, so the tooltips are built again only when the history has
        // changed since the last time.
        stateController.historyChanged = false;
        const auto& history = stateController.history;
        undoButton.setTooltip (history.canUndo() ? stateController.describeHistoryEntry (history.undoEntry()) : juce::String());
        redoButton.setTooltip (history.canRedo() ? stateController.describeHistoryEntry (history.redoEntry()) : juce::String());
    }

    if (! view.items.empty())
    {
        for (int slot = 0; slot < (int) view.items.size(); ++slot)
        {
            // Combo box ids are the slot plus one, because JUCE reserves id 0 for no selection;
            // slots that the box does not list are skipped.
            const int id = slot + 1;

            if (presetComboBox.indexOfItemId (id) < 0)
                continue;

            presetComboBox.changeItemText (id, view.items[(size_t) slot].first);
            presetComboBox.setItemEnabled (id, view.items[(size_t) slot].second);
        }

        presetComboBox.setText (view.current.name, juce::dontSendNotification);
    }

    // The selection moves only when the current preset changed, and without notification, so no
    // change callback is fired back into the controller.
    if (view.currentChanged)
        presetComboBox.setSelectedId (view.current.slot + 1, juce::dontSendNotification);
}

void OrvaneEditor::removeBannerAfterPrepare()
{
    // exchange reads and clears the flag in one step, so each prepare is handled exactly once.
    if (! orvaneProcessor.preparedWithEditorOpen.exchange (false))
        return;

    if (bannerRemovedOnPrepare && banner != nullptr)
        removeBanner();
}

void OrvaneEditor::showLatencyBanner()
{
    if (! orvaneProcessor.latencyChangePending.exchange (false))
        return;

    const int latency = orvaneProcessor.latestLatency.load();

    // When the new latency equals the one already reported, there is nothing to tell: any banner
    // goes and nothing is sent.
    if (latency == orvaneProcessor.getLatencySamples())
    {
        removeBanner();
        return;
    }

    juce::String text;
    text << "The plugin latency has been changed to " << latency << " samples.";

    // VST, VST3 and LV2 hosts get the value now with a short banner; other wrappers get the
    // restart hint instead.
    if (hostFollowsLatencyAtOnce (orvaneProcessor.wrapperType))
    {
        showInfoBanner (latencyBannerColour(), text, {}, latencyBannerMsFollowing, false);
        reportLatencyToHost (latency);
        orvaneProcessor.notifyHostOfStateChange();
        return;
    }

    showInfoBanner (latencyBannerColour(), text + restartHint, {}, latencyBannerMsRestart, true);
}

void OrvaneEditor::reportLatencyToHost (int latency)
{
    // setLatencySamples stores the value and calls every listener; JUCE walks the listeners from
    // the last to the first, fetching each under the listener lock and calling it outside.
    if (latency != orvaneProcessor.getLatencySamples())
        orvaneProcessor.setLatencySamples (latency);
}

void OrvaneEditor::showUpdateBanner()
{
    // The cycle wraps from 199 back to 0.
    bannerCycle = (bannerCycle + 1) % bannerCycleLength;

    // Skipped while help is open or another banner shows; the cycle comes round again 200 ticks
    // later.
    if (bannerCycle != updateBannerCycleTick || helpOverlay != nullptr || banner != nullptr || ! updateAvailable
        || orvaneProcessor.globalSettings.get (GlobalParamList::showUpdateNotifications)->getIntValue() != 1)
        return;

    juce::String text;
    stateController.readSetting ("last_update_check", "last_popup_time", {}, text);
    const auto now = wallClockMs();

    // With a last popup at time T, the banner shows only once now is past T + 86,400,000 ms; with
    // no stored time the value reads as 0 and the banner shows.
    if (now <= text.getLargeIntValue() + updateBannerInterval)
        return;

    // The time is stored before the banner shows, and updateAvailable is cleared, so one available
    // version is announced once.
    stateController.writeSetting ("last_update_check", "last_popup_time", juce::String (now));
    showInfoBanner (updateBannerColour(),
                    "Version " + latestVersion + " now available! Click here to open the product page.",
                    "updateNotificationBanner_download", 0, false);
    updateAvailable = false;
}

void OrvaneEditor::reattachChangedDefaults()
{
    // A new default (from a preset) becomes the slider's double-click value.
    for (auto* slider : sliders)
    {
        // testAndClearChangeFlag makes each default change reattach the slider exactly once.
        if (slider->parameter == nullptr || ! slider->parameter->testAndClearChangeFlag (Parameter::defaultChanged))
            continue;

        // Attaching the same parameter again makes the slider pick up its new default.
        slider->attachParameter (slider->parameter, slider->parameterIndex);
        slider->updateText();
        slider->repaint();
    }
}
