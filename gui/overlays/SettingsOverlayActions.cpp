// What the settings dialog's controls do: the action strings they send to the editor, the
// product settings they write and the pages they open.
#include "gui/overlays/SettingsOverlay.h"

#include "framework/params/StateController.h"
#include "framework/processor/OrvaneAudioProcessor.h"
#include "gui/editor/OrvaneEditor.h"
#include "gui/editor/WebLinks.h"

namespace
{
    constexpr const char* oldStepModeFlag = "AAX_stepped_force_old_behavior";
    constexpr const char* legacyIdFlag = "AAX_useLegacyPluginID";
}

// Section buttons are matched first and then fall through the chain, which holds no branch for
// them, so they only switch the page. Every other control sends one action string or does one job;
// for settings the editor's handler reads the new value back from the control itself.
void SettingsOverlay::buttonClicked (juce::Button* button)
{
    for (int i = 0; i < numSections; ++i)
        if (button == &sectionButtons[(size_t) i])
            showSection (i);

    // Both mode buttons send the same action, so the handler has to ask which of the two is
    // ticked.
    if (button == &linearButton || button == &velocityButton)
    {
        sendActionMessage ("changeSettings_sliderMode");
        repaint();
    }
    else if (button == &mousePicture || button == &invertButtonsCheckbox)
    {
        // The picture shows the buttons as they are; the box ticks when they are swapped.
        auto& other = button == &mousePicture ? static_cast<juce::Button&> (invertButtonsCheckbox) : mousePicture;
        // The twin is set without notification, so mirroring does not call buttonClicked a second
        // time and send the action twice. Ticking the checkbox, for example, leaves the picture
        // unticked.
        other.setToggleState (! button->getToggleState(), juce::dontSendNotification);
        sendActionMessage ("changeSettings_sliderIncrementMode");
        repaint();
    }
    else if (button == &highestQualityCheckbox)
    {
        sendActionMessage ("changeSettings_useHighestQualityRendering");
    }
    else if (button == &checkForUpdateCheckbox)
    {
        sendActionMessage ("changeSettings_checkForUpdate");
        repaint();
    }
    else if (button == &scale100Button || button == &scale125Button || button == &scale150Button)
    {
        sendActionMessage ("changeSettings_scale");
    }
    else if (button == &manualButton)          openLink (owner.links.manual);
    else if (button == &websiteButton)         openLink (owner.links.productPage);
    else if (button == &facebookButton)        openLink (owner.links.facebookPage);
    else if (button == &twitterButton)         openLink (owner.links.twitterPage);
    else if (button == &bugReportButton)       openLink (owner.links.bugReport);
    else if (button == &downloadButton)        openLink (owner.links.productPage);
    else if (button == &tutorialButton)        openLink (owner.links.videoTutorial);
    else if (button == &supportButton)         openLink (WebLinks::supportMail (owner.links.supportAddress, owner.orvaneProcessor.getName()));
    else if (button == &checkForUpdatesButton)
    {
        // The text is set without notification before the check is requested, so it shows while
        // the check runs and no text listener hears it.
        updateStatusTextBox.setText ("Searching...", false);
        sendActionMessage ("infoOverlay_checkForUpdate");
    }
    else if (button == &importButton)          importLocalDataPackage();
    else if (button == &exportButton)          exportLocalDataPackage();
    else if (button == &deleteLocalDataButton) deleteLocalData();
    else if (button == &showLocalDataButton)   showLocalDataFolder();
    else if (button == &oldStepModeCheckbox)   storeFormatFlag (oldStepModeFlag, oldStepModeCheckbox.getToggleState());
    else if (button == &legacyIdCheckbox)      storeFormatFlag (legacyIdFlag, legacyIdCheckbox.getToggleState());
}

// Only two sliders are handled; a change from any other slider sends nothing.
void SettingsOverlay::sliderValueChanged (juce::Slider* slider)
{
    if (slider == &sensitivitySlider)
    {
        sendActionMessage ("changeSettings_mouseSensitivity");
    }
    else if (slider == &framerateSlider)
    {
        // Stored before the editor hears of it, so that the editor never finds an older rate.
        stateController.writeSetting ("refreshRate", "fps", juce::String ((int) framerateSlider.getValue()));
        sendActionMessage ("changeSettings_framerate");
    }
}

// When the editor has no opener set, a link button does nothing.
void SettingsOverlay::openLink (const juce::String& link)
{
    if (owner.openInBrowser)
        owner.openInBrowser (juce::URL::createWithoutParsing (link));
}

void SettingsOverlay::storeFormatFlag (const juce::String& flag, bool ticked)
{
    // The flag is stored as the text "1" or "0" under the "on_load" section of the product
    // settings, keyed by the flag's name.
    const juce::String value = ticked ? "1" : "0";
    stateController.writeSetting ("on_load", flag, value);

    // The host caches plug-in ids; its cache must go for a changed id to be seen. A folder of
    // that name is not the cache and stays.
    if (flag == legacyIdFlag)
    {
        // The cache sits under the user's application data folder, in Preferences/Avid/Pro Tools.
        const auto cache = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                               .getChildFile ("Preferences").getChildFile ("Avid").getChildFile ("Pro Tools")
                               .getChildFile ("InstalledAAXPlugIns");

        if (cache.existsAsFile())
            cache.deleteFile();
    }

    // The notice's wording is derived from the stored value, so it always matches what was
    // written: "1" gives "active" and "0" gives "inactive".
    const juce::String state = value == "1" ? "active" : "inactive";
    const auto text = flag == legacyIdFlag
                          ? "Legacy Plugin ID support is now " + state + ". Please restart Pro Tools and reload the affected session."
                          : "Old step mode is now " + state + ". Please reload the affected session.";

    // With no notice function set, the flag is still stored and the cache still removed, but
    // nothing is shown.
    if (showNotice)
        showNotice ("Flag updated", text);
}
