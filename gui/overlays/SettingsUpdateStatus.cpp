// The Updates page's status line: the result of the last update check as the product file
// remembers it.
#include "gui/overlays/SettingsOverlay.h"

#include "framework/params/StateController.h"
#include "gui/editor/OrvaneEditor.h"
#include "gui/editor/UpdateCheck.h"

#include <cmath>

// Units are tried from largest to smallest, and the first count of at least one wins. For d =
// 90000 this gives days 0.001 and hours 0.025, both truncating to 0, then minutes 1.5, which
// truncates to 1: "1 minute(s) ago". Seconds alone add 0.5 and so round: 600 ms counts 1 second,
// while 400 ms falls through to "just a moment".
juce::String SettingsOverlay::updateAgeText (juce::int64 d)
{
    // Each count in single precision, truncated; a time in the future counts nothing.
    struct Unit { float ms; const char* name; float offset; };
    static constexpr Unit units[] = { { 86400000.0f, "day", 0.0f }, { 3600000.0f, "hour", 0.0f },
                                      { 60000.0f, "minute", 0.0f }, { 1000.0f, "second", 0.5f } };

    for (const auto& unit : units)
    {
        const auto count = std::trunc ((float) d / unit.ms + unit.offset);

        if (count >= 1.0f)
            return "Searched for updates " + juce::String ((juce::int64) count) + " " + unit.name + "(s) ago.";
    }

    return "Searched for updates just a moment ago.";
}

void SettingsOverlay::setUpdateStatus (const juce::String& error)
{
    // After a failed check both buttons are enabled, so the user can retry or fetch the download
    // page by hand.
    if (error.isNotEmpty())
    {
        updateStatusTextBox.setText ("Can't check update, " + error + "\n", false);
        checkForUpdatesButton.setEnabled (true);
        downloadButton.setEnabled (true);
        return;
    }

    juce::String time;
    const auto version = UpdateCheck::readStoredVersion (stateController);

    // Without a stored version the status is blanked and both buttons keep whatever state they
    // had.
    if (version.isEmpty())
    {
        updateStatusTextBox.setText ({}, false);
        return;
    }

    checkForUpdatesButton.setEnabled (true);

    // A failed read and an empty stored time both count as never having checked, so there is
    // nothing to download.
    if (! stateController.readSetting ("last_update_check", "time", {}, time) || time.isEmpty())
    {
        updateStatusTextBox.setText ("Haven't searched for updates yet", false);
        downloadButton.setEnabled (false);
    }
    else if (owner.updateAvailable)
    {
        updateStatusTextBox.setText ("A product update is available!\nPlease download version " + version, false);
        downloadButton.setEnabled (true);
    }
    else
    {
        // The age is the current wall-clock time minus the stored check time, both in
        // milliseconds.
        const auto age = owner.wallClockMs() - time.getLargeIntValue();
        updateStatusTextBox.setText ("Product is up to date.\n" + updateAgeText (age), false);
        downloadButton.setEnabled (false);
    }
}
