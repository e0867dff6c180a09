#pragma once

#include "gui/lookandfeel/LfTextEditor.h"
#include "gui/lookandfeel/LookAndFeelOverlayCheckbox.h"
#include "gui/lookandfeel/LookAndFeelOverlaySymbol.h"
#include "gui/overlays/LocalDataActions.h"
#include "gui/overlays/WindowOverlay.h"
#include "gui/widgets/MenuMarker.h"
#include "gui/widgets/MouseToggleButton.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <functional>

class OrvaneEditor;
class StateController;

/**
    The settings dialog: a column of section buttons on the left and, beside it, one page at a
    time: "Sliders", "Graphics", "Processing", "AAX Config", "Local Data", "Updates", "Help",
    "About".

    It changes no setting of the editor itself: a change either writes a product setting (the
    frame rate, the plug-in-format flags) or goes to the editor as a "changeSettings_..." action
    string, whose handler reads the new value back from the control. The editor fills the
    controls without notification when it opens the dialog, so filling sends nothing.

    Every dialog of every instance in the process opens on the section shown last.
*/
class SettingsOverlay : public WindowOverlay,
                        public juce::Slider::Listener
{
public:
    enum Section { slidersSection, graphicsSection, processingSection, aaxConfigSection,
                   localDataSection, updatesSection, helpSection, aboutSection, numSections };

    /** The section buttons' texts, in section order. */
    static const std::array<const char*, numSections> settingsSectionNames;

    /** The section shown last in this process; every new dialog opens on it. */
    static int lastSettingsSection;

    /** Builds every control, reads the frame rate, shows the last section and checks that the
        configuration folder can be written. format is the host wrapper; the AAX Config section
        is offered only to AAX. */
    SettingsOverlay (const juce::String& title, juce::AudioProcessor::WrapperType format,
                     StateController& controller, OrvaneEditor& owner);
    ~SettingsOverlay() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;
    void setScale (float newScale) override;

    void sliderValueChanged (juce::Slider* slider) override;
    void sliderDragStarted (juce::Slider*) override {}
    void sliderDragEnded (juce::Slider*) override {}

    /** Shows one section's page, ticks its button alone and remembers it for the next dialog. */
    void showSection (int index);

    /** The Updates page's status text and the states of its two buttons; an empty error text
        shows the result of the last check. */
    void setUpdateStatus (const juce::String& error);

    /** Stores the latency and sample rate and shows them on the Processing page. */
    void setProcessingInfo (int latency, double rate);

    /** The Processing page's text for a latency in samples at a sample rate. */
    static juce::String processingText (int latency, double rate);

    /** The About page's text for a host wrapper and a build date. */
    static juce::String aboutText (juce::AudioProcessor::WrapperType format, const juce::String& buildDate);

    /** When this build was made: "Jun 21 2022, 02:03:18". */
    static juce::String buildDate();

    /** The status line's age of the last check, for d milliseconds since it. */
    static juce::String updateAgeText (juce::int64 d);

    /** Makes sure the configuration folder can be written, or says why it cannot. */
    void checkConfigFolderAccess();

    /** The Local Data page's operations. */
    void importLocalDataPackage();
    void exportLocalDataPackage();
    void deleteLocalData();
    void showLocalDataFolder();

    /** Shows a message box with one button; tests replace it to read what would be shown. */
    std::function<void (const juce::String& title, const juce::String& text)> showNotice;

    //==============================================================================================
    // The dialog's controls, read back by the editor's handlers.

private:
    // The looks go first, so that they outlive every control that uses them.
    LfTextEditor textBoxLookAndFeel;
    LookAndFeelOverlayCheckbox checkboxLookAndFeel;
    LookAndFeelOverlaySymbol iconLookAndFeel;

public:
    std::array<juce::ToggleButton, numSections> sectionButtons;
    std::array<juce::Component, numSections> pages;
    juce::Component pageArea;
    MenuMarker updateMarker;

    // Sliders
    juce::Label continuousDragTitle, dragSensitivityTitle, mouseConfigurationTitle;
    juce::ToggleButton velocityButton { "Velocity" }, linearButton { "Linear" };
    juce::Slider sensitivitySlider;
    juce::ToggleButton invertButtonsCheckbox { "Invert Left/Right Buttons" };
    MouseToggleButton mousePicture;

    // Graphics
    juce::Label scaleTitle, framerateTitle;
    juce::ToggleButton scale100Button { "100%" }, scale125Button { "125%" }, scale150Button { "150%" };
    juce::Slider framerateSlider;

    // Processing
    juce::Label processingTitle;
    juce::TextEditor processingTextBox;
    juce::ToggleButton highestQualityCheckbox { "Highest quality rendering" };

    // AAX Config
    juce::Label aaxTitle;
    juce::TextEditor aaxIntroTextBox, oldStepModeTextBox, legacyIdTextBox;
    juce::ToggleButton oldStepModeCheckbox { "Force old step mode" };
    juce::ToggleButton legacyIdCheckbox { "Force legacy plugin ID compatibility" };

    // Local Data
    juce::Label localDataTitle, exportTitle, importTitle;
    juce::TextButton deleteLocalDataButton, showLocalDataButton;
    juce::TextEditor localDataTextBox, exportTextBox, importTextBox;
    juce::TextButton exportButton { "Export Zip" }, importButton { "Import Zip" };

    // Updates
    juce::Label updatesTitle, automaticLookupsTitle;
    juce::TextEditor updateStatusTextBox;
    juce::TextButton checkForUpdatesButton { "Check for updates" }, downloadButton { "Download latest version" };
    juce::ToggleButton checkForUpdateCheckbox { "Check for updates (once per day)" };

    // Help
    juce::Label helpTitle;
    juce::TextButton manualButton { "User manual" }, tutorialButton { "Official video tutorial" },
                     bugReportButton { "Report a bug" }, supportButton { "Support" };

    // About
    juce::ShapeButton logo { "logo", juce::Colour (0xff000000), juce::Colour (0xff000000), juce::Colour (0xff000000) };
    juce::Label productNameLabel;
    juce::TextButton websiteButton, facebookButton, twitterButton;
    juce::TextEditor aboutTextBox;

    int latencySamples = 0;
    double sampleRate = 44100.0;

    /** The package operations behind "Import Zip", "Export Zip" and the delete button, with the
        chooser they keep open. */
    LocalDataActions localData { *this };

private:
    /** Stores a plug-in-format flag of the product file and says so. */
    void storeFormatFlag (const juce::String& flag, bool ticked);
    /** Opens a link in the user's browser or mail program. */
    void openLink (const juce::String& link);

    void setUpTitle (juce::Label& label, const juce::String& text, int page);
    void setUpTextBox (juce::TextEditor& box, const juce::String& text, bool scrollBars, int page);
    void setUpButton (juce::Button& button, int page);
    void setUpIconButton (juce::TextButton& button, juce::juce_wchar glyph, const juce::String& tooltip, int page);
    void setUpSlider (juce::Slider& slider, double maximum, double resetValue, const juce::String& suffix, int page);
    void layOutPages (int w, int h);

    /** The text boxes of the pages that are laid out. */
    juce::Array<juce::TextEditor*> laidOutTextBoxes() const;

    const juce::AudioProcessor::WrapperType format;
    StateController& stateController;
    OrvaneEditor& owner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsOverlay)
};
