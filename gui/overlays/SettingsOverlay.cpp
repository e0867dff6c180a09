// The settings dialog: its controls, texts, pages and layout.
#include "gui/overlays/SettingsOverlay.h"

#include "framework/params/ConfigFile.h"
#include "framework/params/NumberText.h"
#include "framework/params/StateController.h"
#include "framework/processor/OrvaneAudioProcessor.h"
#include "gui/editor/EditorSettings.h"
#include "gui/editor/OrvaneEditor.h"
#include "gui/overlays/ConfigFolderAccess.h"
#include "gui/widgets/SharedFonts.h"

#include "BinaryData.h"

#include <charconv>

namespace
{
    /** Icon-font code points of the dialog's icon buttons. */
    enum Glyph : juce::juce_wchar
    {
        trash = 0xf1f8,
        openFolder = 0xf07c,
        globe = 0xf0ac,
        facebook = 0xf09a,
        twitter = 0xf099
    };

    // The dialog's size in unscaled units; the constructor and setScale both size it from these.
    constexpr float dialogWidth = 460.0f;
    constexpr float dialogHeight = 360.0f;
    constexpr juce::uint32 sliderOutline = 0xff444444;

    /** The shortest decimal text that reads back as the same number ("44100", "44100.5"). */
    juce::String shortestText (double value)
    {
        // std::to_chars with no format gives the shortest text that reads back exactly. 64 bytes
        // is ample for any double. The length comes from the returned end pointer, since to_chars
        // writes no terminating character.
        char buffer[64] {};
        const auto result = std::to_chars (buffer, buffer + sizeof (buffer), value);
        return juce::String (buffer, (size_t) (result.ptr - buffer));
    }
}

// Button i gets name i, so this order must follow the section indices, from Sliders at 0 to About
// last.
const std::array<const char*, SettingsOverlay::numSections> SettingsOverlay::settingsSectionNames
{
    "Sliders", "Graphics", "Processing", "AAX Config", "Local Data", "Updates", "Help", "About"
};

// Shared by all instances, so a newly opened dialog shows the page that the last one left open.
int SettingsOverlay::lastSettingsSection = 0;

SettingsOverlay::SettingsOverlay (const juce::String& titleText, juce::AudioProcessor::WrapperType wrapper,
                                  StateController& controller, OrvaneEditor& editor)
    : format (wrapper), stateController (controller), owner (editor)
{
    title = titleText;
    const auto productName = owner.orvaneProcessor.getName();
    // The config folder is set by localData's own constructor; only the product file name comes
    // from the state controller.
    localData.productFileName = stateController.fileName;

    // This dialog's own notice takes a title and a text and shows an OK alert that is not tied to
    // any component.
    showNotice = [] (const juce::String& noticeTitle, const juce::String& text)
    {
        juce::AlertWindow::showAsync (juce::MessageBoxOptions().withIconType (juce::MessageBoxIconType::NoIcon)
                                                               .withTitle (noticeTitle)
                                                               .withMessage (text)
                                                               .withButton (TRANS ("OK")),
                                      nullptr);
    };

    // Sliders
    setUpTitle (continuousDragTitle, "Continuous Drag", slidersSection);
    for (auto* radio : { &velocityButton, &linearButton })
    {
        radio->setLookAndFeel (&overlayLookAndFeel);
        // Group id 1 makes Velocity and Linear exclusive: turning one on turns the other off.
        radio->setRadioGroupId (1);
        radio->addListener (this);
        pages[slidersSection].addAndMakeVisible (radio);
    }
    velocityButton.setTooltip ("Velocity: Control movement depends on mouse speed.");
    linearButton.setTooltip ("Linear: Control movement proportional to mouse movement.");
    setUpTitle (dragSensitivityTitle, "Drag Sensitivity", slidersSection);
    // Sensitivity runs from 1 to 200 in whole steps, and an Alt double-click sets it back to 100.
    setUpSlider (sensitivitySlider, 200.0, 100.0, "%", slidersSection);
    sensitivitySlider.setTooltip ("Linear mode mouse sensivity.");
    setUpTitle (mouseConfigurationTitle, "Mouse Configuration", slidersSection);
    setUpButton (invertButtonsCheckbox, slidersSection);
    mousePicture.setLookAndFeel (&overlayLookAndFeel);
    mousePicture.addListener (this);
    pages[slidersSection].addAndMakeVisible (mousePicture);

    // Graphics
    setUpTitle (scaleTitle, "User Interface Scale", graphicsSection);
    for (auto* radio : { &scale100Button, &scale125Button, &scale150Button })
    {
        radio->setLookAndFeel (&overlayLookAndFeel);
        radio->setRadioGroupId (22);
        radio->addListener (this);
        pages[graphicsSection].addAndMakeVisible (radio);
    }
    setUpTitle (framerateTitle, "Framerate", graphicsSection);
    // The frame rate runs from 1 to 100, and an Alt double-click resets it to 25.
    setUpSlider (framerateSlider, 100.0, 25.0, " FPS", graphicsSection);

    // Processing
    setUpTitle (processingTitle, "Processing", processingSection);
    // The processing text starts empty and is filled in by setProcessingInfo.
    setUpTextBox (processingTextBox, {}, true, processingSection);
    setUpButton (highestQualityCheckbox, processingSection);

    // AAX Config
    setUpTitle (aaxTitle, "AAX Configuration", aaxConfigSection);
    setUpTextBox (aaxIntroTextBox, "These settings are meant to troubleshoot AAX specific issues. Use only if advised to do so.",
                  true, aaxConfigSection);
    setUpTextBox (oldStepModeTextBox, "Enable compatibility with automations created by early AAX versions of this plugin.",
                  true, aaxConfigSection);
    setUpButton (oldStepModeCheckbox, aaxConfigSection);
    setUpTextBox (legacyIdTextBox, "Fix an AAX Plugin ID issue preventing Protools from identifying " + productName + " on recall.",
                  true, aaxConfigSection);
    setUpButton (legacyIdCheckbox, aaxConfigSection);

    // Local Data
    setUpTitle (localDataTitle, "Local Data Management", localDataSection);
    setUpIconButton (deleteLocalDataButton, trash,
                     "Deletes the local data of all Orvane plugins, preferences and user presets included.", localDataSection);
    setUpIconButton (showLocalDataButton, openFolder, "View the local data directory in Finder/Explorer.", localDataSection);
    setUpTextBox (localDataTextBox,
                  "Your preferences and user presets are stored on this computer as configuration files. The local data "
                  "manager lets you browse, export and import this data.\n\n"
                  "Important: These operations affect *all* QVZ plugins, not just " + productName,
                  false, localDataSection);
    setUpTitle (exportTitle, "Local Data Export", localDataSection);
    setUpTextBox (exportTextBox, "Export creates a zip file of the Orvane specific local data, preferences and presets included.",
                  false, localDataSection);
    setUpButton (exportButton, localDataSection);
    setUpTitle (importTitle, "Local Data Import", localDataSection);
    setUpTextBox (importTextBox, "Imports a zipped local data package. This operation overwrites any previously present local data.",
                  false, localDataSection);
    setUpButton (importButton, localDataSection);

    // Updates
    setUpTitle (updatesTitle, "Product Updates", updatesSection);
    setUpTextBox (updateStatusTextBox, {}, false, updatesSection);
    setUpButton (checkForUpdatesButton, updatesSection);
    setUpButton (downloadButton, updatesSection);
    setUpTitle (automaticLookupsTitle, "Automatic Lookups", updatesSection);
    setUpButton (checkForUpdateCheckbox, updatesSection);

    // Help
    setUpTitle (helpTitle, "Documentation and Support", helpSection);
    for (auto* button : { &manualButton, &tutorialButton, &bugReportButton, &supportButton })
        setUpButton (*button, helpSection);

    // About: the logo only shows; it has no listener.
    juce::Path logoShape;
    logoShape.loadPathFromData (BinaryData::makerLogo_path, (size_t) BinaryData::makerLogo_pathSize);
    // The shape keeps its proportions and gets no drop shadow, and the button is not resized to
    // fit the shape.
    logo.setShape (logoShape, false, true, false);
    pages[aboutSection].addAndMakeVisible (logo);
    productNameLabel.setLookAndFeel (&bigLabelLookAndFeel);
    productNameLabel.setText (productName, juce::dontSendNotification);
    pages[aboutSection].addAndMakeVisible (productNameLabel);
    setUpIconButton (websiteButton, globe, "Orvane website", aboutSection);
    setUpIconButton (facebookButton, facebook, "Orvane Facebook page", aboutSection);
    setUpIconButton (twitterButton, twitter, "Orvane @ Twitter", aboutSection);
    setUpTextBox (aboutTextBox, {}, false, aboutSection);

    // The stored frame rate; the slider stays at its minimum when none is stored.
    juce::String fps;
    if (stateController.readSetting ("refreshRate", "fps", {}, fps))
    {
        const int v = NumberText::leadingInteger (fps);
        // The stored text's leading integer is clamped into the slider's range: 240 gives 100, and
        // 0 or below gives 1.
        framerateSlider.setValue (v <= 0 ? 1 : std::min (v, 100), juce::dontSendNotification);
    }

    for (size_t i = 0; i < sectionButtons.size(); ++i)
    {
        auto& button = sectionButtons[i];
        button.setButtonText (settingsSectionNames[i]);
        button.setLookAndFeel (&buttonLookAndFeel);
        button.addListener (this);
        addAndMakeVisible (button);
    }
    // The Sliders toggle is only a starting state; showSection below sets the toggles again for
    // the remembered page.
    sectionButtons[slidersSection].setToggleState (true, juce::dontSendNotification);

    addChildComponent (updateMarker);
    // The flag is refreshed from the configuration before the marker's visibility is taken from
    // it.
    owner.updateAvailableFromConfig();
    updateMarker.setVisible (owner.updateAvailable);

    addAndMakeVisible (pageArea);
    // Changing the size from nothing runs resized, which lays out every page before the remembered
    // page is shown.
    setSize (scaled (dialogWidth), scaled (dialogHeight));
    showSection (lastSettingsSection);
    // The folder access check runs last, once the dialog is fully built.
    checkConfigFolderAccess();
}

SettingsOverlay::~SettingsOverlay()
{
    // Every child lets go of its look before the looks go.
    for (auto& page : pages)
        for (auto* child : page.getChildren())
            child->setLookAndFeel (nullptr);

    // The section buttons live outside the pages, so they are released separately. Page children
    // that never had a look, like the logo, just get null again.
    for (auto& button : sectionButtons)
        button.setLookAndFeel (nullptr);
}

//==================================================================================================

void SettingsOverlay::setUpTitle (juce::Label& label, const juce::String& text, int page)
{
    label.setText (text, juce::dontSendNotification);
    label.setBorderSize (juce::BorderSize<int> (0));
    label.setLookAndFeel (&buttonLookAndFeel);
    pages[(size_t) page].addAndMakeVisible (label);
}

void SettingsOverlay::setUpTextBox (juce::TextEditor& box, const juce::String& text, bool scrollBars, int page)
{
    // Every text box is a read-only, wrapping, borderless display with no caret; only the scroll
    // bars differ between boxes.
    box.setMultiLine (true, true);
    box.setReadOnly (true);
    box.setCaretVisible (false);
    box.setScrollbarsShown (scrollBars);
    box.setBorder (juce::BorderSize<int> (0));
    box.setIndents (0, 0);
    box.setLookAndFeel (&textBoxLookAndFeel);
    box.setText (text, false);
    pages[(size_t) page].addAndMakeVisible (box);
}

void SettingsOverlay::setUpButton (juce::Button& button, int page)
{
    button.setLookAndFeel (&checkboxLookAndFeel);
    button.addListener (this);
    pages[(size_t) page].addAndMakeVisible (button);
}

void SettingsOverlay::setUpIconButton (juce::TextButton& button, juce::juce_wchar glyph, const juce::String& tooltip, int page)
{
    // The glyph is the button's whole text, drawn by the icon look.
    button.setButtonText (juce::String::charToString (glyph));
    button.setTooltip (tooltip);
    button.setLookAndFeel (&iconLookAndFeel);
    button.addListener (this);
    pages[(size_t) page].addAndMakeVisible (button);
}

void SettingsOverlay::setUpSlider (juce::Slider& slider, double maximum, double resetValue, const juce::String& suffix, int page)
{
    slider.setSliderStyle (juce::Slider::LinearBarVertical);
    // Every slider counts in whole steps from 1; only the maximum, the reset value and the suffix
    // differ.
    slider.setRange (1.0, maximum, 1.0);
    slider.setTextValueSuffix (suffix);
    slider.setDoubleClickReturnValue (true, resetValue, juce::ModifierKeys::altModifier);
    slider.setColour (juce::Label::outlineColourId, juce::Colour (sliderOutline));
    slider.setLookAndFeel (&overlayLookAndFeel);
    slider.addListener (this);
    pages[(size_t) page].addAndMakeVisible (slider);
}

//==================================================================================================

void SettingsOverlay::showSection (int index)
{
    for (size_t i = 0; i < sectionButtons.size(); ++i)
        sectionButtons[i].setToggleState ((int) i == index, juce::dontSendNotification);

    // The page area holds at most one page, so the previous page is removed before the new one is
    // added.
    pageArea.removeAllChildren();

    if (index >= 0 && index < numSections)
        pageArea.addAndMakeVisible (pages[(size_t) index]);

    // The index is remembered even when it is out of range; in that case the area stays empty.
    lastSettingsSection = index;
}

void SettingsOverlay::setProcessingInfo (int latency, double rate)
{
    latencySamples = latency;
    sampleRate = rate;
    // The values are kept in members as well as shown in the text.
    processingTextBox.setText (processingText (latency, rate), false);
}

juce::String SettingsOverlay::processingText (int latency, double rate)
{
    // A positive latency is turned into milliseconds at the given rate, so 441 samples at 44100 Hz
    // give 10.000 ms. Zero or negative latency shows 0 ms without dividing.
    const double ms = latency > 0 ? latency * (1000.0 / rate) : 0.0;
    return "Plugin Latency: " + NumberText::integer (latency) + " samples (" + NumberText::fixed (ms, 3) + " ms)\n\n"
         + "I/O Sample-Rate: " + shortestText (rate) + " Hz";
}

juce::String SettingsOverlay::aboutText (juce::AudioProcessor::WrapperType wrapper, const juce::String& date)
{
    juce::String formatWord;

    // Each known wrapper maps to a word with a leading space; any other wrapper leaves the word
    // empty.
    switch (wrapper)
    {
        case juce::AudioProcessor::wrapperType_VST:        formatWord = " VST2"; break;
        case juce::AudioProcessor::wrapperType_VST3:       formatWord = " VST3"; break;
        case juce::AudioProcessor::wrapperType_AudioUnit:  formatWord = " AU"; break;
        case juce::AudioProcessor::wrapperType_AAX:        formatWord = " AAX"; break;
        case juce::AudioProcessor::wrapperType_LV2:        formatWord = " LV2"; break;
        case juce::AudioProcessor::wrapperType_Standalone: formatWord = " Standalone"; break;
        default: break;
    }

    return juce::String ("Version: ") + EditorSettings::builtInVersion + "\n"
         + "Build date: " + date + "\n"
         + "Format: " + formatWord + " 64bit (Intel)" + "\n\n"
         + "Made with the JUCE framework. Text set in Open Sans, icons from Font Awesome." + "\n\n"
         + "Copyright (c) Orvane. Free software under the GNU General Public License, version 3.";
}

// Both macros give fixed text for the moment this file was built.
juce::String SettingsOverlay::buildDate()
{
    // __DATE__ pads a one-digit day with a second space ("Jun  1 2022").
    return juce::String (__DATE__).replace ("  ", " ") + ", " + __TIME__;
}

//==================================================================================================

void SettingsOverlay::paint (juce::Graphics& g)
{
    paintFrame (g, title);
}

juce::Array<juce::TextEditor*> SettingsOverlay::laidOutTextBoxes() const
{
    juce::Array<juce::TextEditor*> boxes;

    for (size_t i = 0; i < pages.size(); ++i)
    {
        // Text boxes on the AAX page are skipped outside AAX hosts, where that page is never
        // shown, so they get no font updates.
        if (i == aaxConfigSection && format != juce::AudioProcessor::wrapperType_AAX)
            continue;

        for (auto* child : pages[i].getChildren())
            if (auto* box = dynamic_cast<juce::TextEditor*> (child))
                boxes.add (box);
    }

    return boxes;
}

void SettingsOverlay::resized()
{
    WindowOverlay::resized();

    const int boxWidth = scaled (50.0f), boxHeight = scaled (18.0f);
    // setTextBoxStyle runs only when some part of the style differs, so repeated layouts leave the
    // slider's value box alone.
    if (sensitivitySlider.getTextBoxPosition() != juce::Slider::TextBoxBelow || sensitivitySlider.isTextBoxEditable() != true
        || sensitivitySlider.getTextBoxWidth() != boxWidth || sensitivitySlider.getTextBoxHeight() != boxHeight)
        sensitivitySlider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, boxWidth, boxHeight);

    // The AAX Config row exists for AAX hosts only; elsewhere its button gets no size.
    const bool aax = format == juce::AudioProcessor::wrapperType_AAX;
    // Section buttons stack downwards from 15 in steps of 23 scaled units. Without AAX the AAX
    // button is skipped and the later buttons move up, so at scale 1 Updates sits at 15 + 4 x 23 =
    // 107 instead of 130.
    int y = scaled (15.0f);
    int updatesY = y;

    for (int i = 0; i < numSections; ++i)
    {
        auto& button = sectionButtons[(size_t) i];

        if (i == aaxConfigSection && ! aax)
        {
            // Empty bounds give the AAX button no area without removing it from the dialog.
            button.setBounds ({});
            continue;
        }

        button.setBounds (scaled (15.0f), y, scaled (100.0f), scaled (22.0f));

        if (i == updatesSection)
            updatesY = y;

        y += scaled (23.0f);
    }

    // The update marker sits on the Updates button, 6 units below its top, wherever that button
    // ended up.
    updateMarker.setBounds (scaled (66.0f), updatesY + scaled (6.0f), scaled (10.0f), scaled (10.0f));
    // The page area fills the rest of the dialog to the right of the section buttons, which end at
    // 115 units.
    pageArea.setBounds (scaled (120.0f), scaled (15.0f), getWidth() - scaled (135.0f), getHeight() - scaled (20.0f));

    for (auto* box : laidOutTextBoxes())
    {
        box->setFont (getRegularFont (14.0f * scale));
        box->applyFontToAllText (getRegularFont (14.0f * scale));
    }

    // Pages are laid out after the fonts are set, using the page area's new size.
    layOutPages (pageArea.getWidth(), pageArea.getHeight());
}

void SettingsOverlay::layOutPages (int W, int H)
{
    // All pages are laid out at once, each from its own top-left corner. R (34 units) and L (24
    // units) are the two vertical steps that every page's rows are built from.
    const int R = scaled (34.0f), L = scaled (24.0f), row = scaled (22.0f);

    continuousDragTitle.setBounds (0, 0, W, row);
    velocityButton.setBounds (0, R, scaled (110.0f), row);
    linearButton.setBounds (scaled (110.0f), R, scaled (64.0f), row);
    dragSensitivityTitle.setBounds (0, 2 * R, W, row);
    sensitivitySlider.setBounds (0, 3 * R, scaled (60.0f), scaled (18.0f));
    mouseConfigurationTitle.setBounds (0, 4 * R, W, row);
    invertButtonsCheckbox.setBounds (0, 5 * R, W, row);
    mousePicture.setBounds (0, 6 * R, W / 2 + scaled (30.0f), scaled (56.0f));

    const int step = scaled (28.0f);
    scaleTitle.setBounds (0, 0, W, row);
    scale100Button.setBounds (0, R, W, row);
    scale125Button.setBounds (0, R + step, W, row);
    scale150Button.setBounds (0, R + 2 * step, W, row);
    // The frame rate title goes below the third scale button: at scale 1, with R = 34 and step =
    // 28, it lands at 68 + 56 + 10 = 134.
    const int g = 2 * R + 2 * step + scaled (10.0f);
    framerateTitle.setBounds (0, g, W, row);
    framerateSlider.setBounds (0, g + R, scaled (60.0f), row);

    processingTitle.setBounds (0, 0, W, row);
    processingTextBox.setBounds (0, R, W, scaled (45.0f));
    highestQualityCheckbox.setBounds (0, R + scaled (55.0f), W, row);

    // The old step mode and its text never get a size, so they never show.
    if (format == juce::AudioProcessor::wrapperType_AAX)
    {
        // Outside AAX hosts these children keep no bounds at all.
        aaxTitle.setBounds (0, 0, W, row);
        aaxIntroTextBox.setBounds (0, R, W, scaled (35.0f));
        legacyIdTextBox.setBounds (0, 2 * R + L, W, scaled (35.0f));
        legacyIdCheckbox.setBounds (0, 3 * R + L, W, row);
    }

    localDataTitle.setBounds (0, 0, W, row);
    // The two icon buttons sit at the right end of the title row, 28 units apart.
    deleteLocalDataButton.setBounds (W - scaled (56.0f), 0, scaled (26.0f), row);
    showLocalDataButton.setBounds (W - scaled (28.0f), 0, scaled (26.0f), row);
    localDataTextBox.setBounds (0, R, W, scaled (85.0f));
    // The Local Data rows are chained. At scale 1, with R = 34 and L = 24, export starts at e =
    // 132, its button at u = 191 and import at i = 225.
    const int e = R + scaled (98.0f);
    exportTitle.setBounds (0, e, scaled (240.0f), row);
    exportTextBox.setBounds (0, e + L, W, scaled (30.0f));
    const int u = e + L + scaled (35.0f);
    exportButton.setBounds (0, u, W - scaled (100.0f), row);
    const int i = u + R;
    importTitle.setBounds (0, i, W, row);
    importTextBox.setBounds (0, i + L, W, scaled (30.0f));
    importButton.setBounds (0, i + L + scaled (35.0f), W, row);

    updatesTitle.setBounds (0, 0, W, row);
    updateStatusTextBox.setBounds (0, R, W, scaled (35.0f));
    // The update buttons start 10 units below the end of the 35-unit status box.
    const int c = R + scaled (45.0f);
    checkForUpdatesButton.setBounds (0, c, W, row);
    downloadButton.setBounds (0, c + L, W, row);
    automaticLookupsTitle.setBounds (0, c + L + R, W, row);
    checkForUpdateCheckbox.setBounds (0, c + 2 * L + R, W, row);

    helpTitle.setBounds (0, 0, W, row);
    manualButton.setBounds (0, R, W, row);
    tutorialButton.setBounds (0, R + L, W, row);
    bugReportButton.setBounds (0, 2 * R + L, W, row);
    supportButton.setBounds (0, 2 * R + 2 * L, W, row);

    // The logo, the name and three icon buttons share the top row, and the name's width stops
    // where the icons begin.
    logo.setBounds (0, 0, scaled (26.0f), scaled (25.0f));
    productNameLabel.setBounds (scaled (32.0f), 1, W - scaled (84.0f), row);
    websiteButton.setBounds (W - scaled (84.0f), 0, scaled (26.0f), row);
    facebookButton.setBounds (W - scaled (56.0f), 0, scaled (26.0f), row);
    twitterButton.setBounds (W - scaled (28.0f), 0, scaled (26.0f), row);
    const int a = scaled (10.0f) + L;
    aboutTextBox.setBounds (0, a, W, H - a + 5);

    // Every page takes the page area's full size, whether or not it is the page being shown.
    for (auto& page : pages)
        page.setBounds (0, 0, W, H);
}

void SettingsOverlay::setScale (float newScale)
{
    // Layout and repaint run only when the scale changes.
    if (newScale != scale)
    {
        scale = newScale;
        resized();
        repaint();
    }

    // The text boxes keep their look's scale: they are given their fonts explicitly.
    overlayLookAndFeel.scale = newScale;
    buttonLookAndFeel.scale = newScale;
    bigLabelLookAndFeel.scale = newScale;
    symbolLookAndFeel.scale = newScale;
    checkboxLookAndFeel.scale = newScale;
    iconLookAndFeel.scale = newScale;
    // The looks have the new scale before setSize, which lays the dialog out again when the size
    // changes.
    setSize (scaled (dialogWidth), scaled (dialogHeight));
}

//==================================================================================================

void SettingsOverlay::checkConfigFolderAccess()
{
    // The check gets the data folder, a System object, and alert messages built with the product
    // name and the editor's launcher.
    ConfigFolderAccess::run (makeMakerDataPath ({}), std::make_shared<ConfigFolderAccess::System>(),
                             std::make_shared<ConfigFolderAccess::AlertMessages> (owner.orvaneProcessor.getName(), owner.launcher));
}
