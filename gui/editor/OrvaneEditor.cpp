// The editor base: construction, destruction, the listener callbacks handled here, overlays and
// banners.
#include "gui/editor/OrvaneEditor.h"

#include "framework/params/ConfigFile.h"
#include "framework/processor/OrvaneAudioProcessor.h"
#include "gui/editor/EditorSettings.h"
#include "gui/editor/LiveEditorRegistry.h"
#include "gui/editor/StateCode.h"
#include "gui/editor/UpdateCheck.h"
#include "gui/overlays/AddUserPresetOverlay.h"
#include "gui/overlays/DialogLayout.h"
#include "gui/overlays/SettingsOverlay.h"
#include "gui/widgets/InputRules.h"

#include <algorithm>
#include <utility>

namespace
{
    /** Icon-font code points of the toolbar's glyphs. */
    enum Glyph : juce::juce_wchar
    {
        arrowLeft = 0xf060,
        arrowRight = 0xf061,
        caretUp = 0xf0d8,
        caretDown = 0xf0d7,
        question = 0xf128,
        cog = 0xf013,
        productPage = 0xf13e
    };

    juce::String glyph (juce::juce_wchar code) { return juce::String::charToString (code); }

    constexpr juce::uint32 helpOnColour = 0xffffa500;
}

OrvaneEditor::OrvaneEditor (OrvaneAudioProcessor& p, ProductLinks productLinks)
    : juce::AudioProcessorEditor (p),
      wallClockMs ([] { return juce::Time::currentTimeMillis(); }),
      openInBrowser ([this] (const juce::URL& url) { launcher->openLink (url.toString (true)); }),
      orvaneProcessor (p),
      links (std::move (productLinks)),
      stateController (p.stateController)
{
    ++orvaneProcessor.liveEditors;
    curtain.setPaintingIsUnclipped (true);

    latestVersion = EditorSettings::builtInVersion;
    updateAvailable = false;
    latestVersion = EditorSettings::updateVersionBookkeeping (stateController);

    sliderSettingsPending = true;
    setOpaque (true);
    baseWidth = 400;
    baseHeight = 300;
    updateRequest.listeners.addIfNotAlreadyThere (this);
    toolbarHeight = u (28);

    scale = EditorSettings::readConstructionScale (stateController);

    // Dialogs and alert windows without a look of their own take the overlays' look. The editor
    // holds it as its own too, so a window that has a look of its own (the Standalone's) passes
    // none of it to the editor's controls.
    juce::LookAndFeel::setDefaultLookAndFeel (&overlayLookAndFeel);
    setLookAndFeel (&overlayLookAndFeel);

    tooltipWindow.setLookAndFeel (&toolbarLookAndFeel);
    tooltipWindow.setOpaque (false);

    setUpToolbarButton (undoButton, symbolLookAndFeel, glyph (arrowLeft), {});
    setUpToolbarButton (redoButton, symbolLookAndFeel, glyph (arrowRight), {});
    setUpToolbarButton (helpButton, symbolLookAndFeel, glyph (question), {});
    helpButton.setRepaintsOnMouseActivity (true);
    helpButton.setColour (juce::TextButton::textColourOnId, juce::Colour (helpOnColour));
    setUpToolbarButton (settingsButton, symbolLookAndFeel, glyph (cog), {});
    setUpToolbarButton (productPageButton, symbolLookAndFeel, glyph (productPage), {});
    setUpToolbarButton (stateAButton, stateALookAndFeel, {}, "State A");
    setUpToolbarButton (stateBButton, stateBLookAndFeel, {}, "State B");
    setUpToolbarButton (copyAToBButton, toolbarLookAndFeel, "A > B", "Copy A to B");
    setUpToolbarButton (copyBToAButton, toolbarLookAndFeel, "A < B", "Copy B to A");

    presetComboBox.setLookAndFeel (&toolbarLookAndFeel);
    presetComboBox.menuLookAndFeel = &contextMenuLookAndFeel;
    presetComboBox.setEditableText (false);
    presetComboBox.setJustificationType (juce::Justification::centredLeft);
    fillPresetList();
    presetComboBox.addListener (this);
    presetComboBox.setSelectedId (stateController.getCurrentPreset().slot + 1, juce::dontSendNotification);
    addAndMakeVisible (presetComboBox);

    addAndMakeVisible (previousPresetButton);
    addAndMakeVisible (nextPresetButton);
    previousPresetButton.setLookAndFeel (&symbolLookAndFeel);
    nextPresetButton.setLookAndFeel (&symbolLookAndFeel);
    previousPresetButton.setButtonText (glyph (caretUp));
    nextPresetButton.setButtonText (glyph (caretDown));
    previousPresetButton.addListener (this);
    nextPresetButton.addListener (this);

    curtain.setAlwaysOnTop (true);
    addAndMakeVisible (curtain);

    addKeyListener (this);

    // The first tick refreshes every control.
    auto& manager = *stateController.paramManager;
    for (int i = 0; i < manager.size(); ++i)
        manager.get (i)->setChangeFlag (Parameter::editorChange);

    tickCounter = 0;
    bannerCycle = 0;
    busyCount = 0;

    LiveEditorRegistry::enter (this);

    setOpaque (true);
    juce::Component::unfocusAllComponents();

    startRefreshThread (EditorSettings::readFrameRate (stateController));
}

OrvaneEditor::~OrvaneEditor()
{
    endOpenDrags();
    refreshThread.stopThread (5000);

    while (busyCount.load() > 0)
        juce::Thread::sleep (10);

    LiveEditorRegistry::leave (this);
    --orvaneProcessor.liveEditors;

    juce::PopupMenu::dismissAllActiveMenus();

    // A check waiting for the server is woken and joined: its listener is this editor.
    updateRequest.cancelAndWait();

    closeDialog();
    removeHelpOverlay();
    removeBanner();
    removeKeyListener (this);

    if (auto* window = keyWindow.getComponent())
        window->removeKeyListener (this);

    // Another open editor keeps working with JUCE's own look rather than a deleted one.
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == &overlayLookAndFeel)
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);

    setLookAndFeel (nullptr);
    tooltipWindow.setLookAndFeel (nullptr);
    presetComboBox.setLookAndFeel (nullptr);
    for (auto* button : { &undoButton, &redoButton, &copyAToBButton, &copyBToAButton, &helpButton, &settingsButton,
                          &stateAButton, &stateBButton, &previousPresetButton, &nextPresetButton, &productPageButton })
        button->setLookAndFeel (nullptr);
}

void OrvaneEditor::setUpToolbarButton (juce::ToggleButton& button, juce::LookAndFeel& look, const juce::String& face,
                                       const juce::String& tooltip)
{
    button.setLookAndFeel (&look);
    button.setButtonText (face);

    if (tooltip.isNotEmpty())
        button.setTooltip (tooltip);

    button.addListener (this);
    addAndMakeVisible (button);
}

void OrvaneEditor::fillPresetList()
{
    const auto view = stateController.getPresetView (false);

    for (int slot = 0; slot < view.factoryCount; ++slot)
        presetComboBox.addItem (stateController.getPresetName (slot), slot + 1);

    if (view.userCount <= 0)
        return;

    presetComboBox.addSeparator();

    for (int slot = view.factoryCount; slot < view.factoryCount + view.userCount && slot < (int) view.items.size(); ++slot)
    {
        presetComboBox.addItem (stateController.getPresetName (slot), slot + 1);
        presetComboBox.setItemEnabled (slot + 1, view.items[(size_t) slot].second);
    }
}

void OrvaneEditor::startRefreshThread (int rate)
{
    refreshThread.stopThread (5000);
    framesPerSecond = (unsigned int) rate;
    refreshThread.editor = this;
    refreshThread.periodMs = EditorSettings::periodForFrameRate (rate);
    refreshThread.startThread();
}

//==================================================================================================

void OrvaneEditor::mouseDown (const juce::MouseEvent& e)
{
    // The right button, or any button with Control held, on every platform.
    if (isEnabledWithParents (*this) && hasPopupMenuModifier (e.mods))
        fillContextMenu (e, juce::PopupMenu());
}

void OrvaneEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff000000));
}

void OrvaneEditor::paintOverChildren (juce::Graphics&)
{
    framePacer.painted();
}

void OrvaneEditor::parentHierarchyChanged()
{
    framePacer.reset();
    listenToWindowKeys();
}

void OrvaneEditor::listenToWindowKeys()
{
    auto* window = getTopLevelComponent();

    if (window == this)
        window = nullptr;

    if (window == keyWindow.getComponent())
        return;

    if (auto* left = keyWindow.getComponent())
        left->removeKeyListener (this);

    keyWindow = window;

    // A focused text field of the window still takes its own copy and paste first: a key reaches
    // the window's listeners only when nothing on its way up used it.
    if (window != nullptr)
        window->addKeyListener (this);
}

int OrvaneEditor::getControlParameterIndex (juce::Component* component)
{
    if (auto* bound = dynamic_cast<ParamManagerComponent*> (component))
        return bound->parameterIndex;

    for (const auto& entry : controlParameterTable)
        if (entry.first == component && component->isShowing())
            return entry.second;

    return -1;
}

//==================================================================================================

namespace
{
    /** The parameter index of a parameter slider; -1 for any other slider or an unbound one. */
    int boundIndex (juce::Slider* slider)
    {
        auto* bound = dynamic_cast<BetterSlider*> (slider);
        return bound != nullptr ? bound->parameterIndex : -1;
    }
}

void OrvaneEditor::sliderValueChanged (juce::Slider* slider)
{
    const int index = boundIndex (slider);

    if (index >= 0)
        orvaneProcessor.setParameterFromGui (index, (float) slider->getValue());
}

void OrvaneEditor::sliderDragStarted (juce::Slider* slider)
{
    const int index = boundIndex (slider);

    if (index < 0)
        return;

    if (std::find (openDrags.begin(), openDrags.end(), index) != openDrags.end())
        return;

    openDrags.push_back (index);
    orvaneProcessor.beginEditorGesture (index);
}

void OrvaneEditor::sliderDragEnded (juce::Slider* slider)
{
    const auto open = std::find (openDrags.begin(), openDrags.end(), boundIndex (slider));

    // Only a drag this editor began is ended: the host hears every gesture closed exactly once.
    if (open == openDrags.end())
        return;

    const int index = *open;
    openDrags.erase (open);
    endDrag (index);
}

void OrvaneEditor::endDrag (int index)
{
    orvaneProcessor.endEditorGesture (index);
}

void OrvaneEditor::endOpenDrags()
{
    for (const int index : std::exchange (openDrags, {}))
        endDrag (index);
}

void OrvaneEditor::comboBoxChanged (juce::ComboBox* box)
{
    if (box != &presetComboBox || presetComboBox.getSelectedId() == 0)
        return;

    stateController.selectPreset (presetComboBox.getSelectedId() - 1);
    applyAndNotifyHost();
}

bool OrvaneEditor::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    if (! key.getModifiers().isCommandDown())
        return false;

    const auto letter = juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) key.getKeyCode());

    if (letter == 'C')
    {
        copyState();
        return true;
    }

    if (letter == 'V')
    {
        pasteState();
        return true;
    }

    return false;
}

void OrvaneEditor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (banner != nullptr && source == banner.get())
        removeBanner();
    else if (helpOverlay != nullptr && source == helpOverlay.get())
        removeHelpOverlay();

    // Only the dialog's own overlay closes it: a banner timing out or the help layer closing
    // while the user types a name must not throw the typed text away.
    if (dialog != nullptr && dialogOverlay != nullptr && source == dialogOverlay)
        closeDialog();
}

void OrvaneEditor::dialogClosed (QVZDialog* d)
{
    if (d != dialog.get())
        delete d;

    closeDialog();
}

void OrvaneEditor::closeDialog()
{
    dialog.reset();
    dialogOverlay = nullptr;
}

void OrvaneEditor::removeBanner()
{
    if (banner == nullptr)
        return;

    removeChildComponent (banner.get());
    banner->setLookAndFeel (nullptr);
    banner.reset();
}

void OrvaneEditor::removeHelpOverlay()
{
    if (helpOverlay != nullptr)
    {
        removeChildComponent (helpOverlay.get());
        helpOverlay.reset();
    }

    tooltipWindow.setEnabled (true);
}

void OrvaneEditor::applyToHost()
{
    orvaneProcessor.flushParameterChangesToHost();
}

void OrvaneEditor::applyAndNotifyHost()
{
    orvaneProcessor.flushParameterChangesToHost();
    orvaneProcessor.notifyHostOfStateChange();
}

//==================================================================================================

void OrvaneEditor::openOverlayDialog (WindowOverlay* overlay)
{
    std::unique_ptr<WindowOverlay> owned (overlay);
    closeDialog();

    dialogOverlay = overlay;

    // Put on the desktop only once it is placed (below).
    auto window = std::make_unique<QVZDialog> (overlay->title, juce::Colour (0xffeeeeee),
                                               juce::DocumentWindow::closeButton, false);
    window->setResizable (false, false);
    window->setScale (scale);
    overlay->setScale (scale);
    overlay->setBufferedToImage (true);
    window->setTitleBarTextCentred (false);
    window->setUsingNativeTitleBar (false);
    window->setContentOwned (owned.release(), true);
    window->setResizable (false, false);
    window->setDropShadowEnabled (true);
    window->setOpaque (true);
    window->setAlwaysOnTop (true);

    // Placed before its window exists, which then gets its size and place in one request. With
    // a window manager, each move or resize of a top-level window is a request the manager
    // carries out in its own time, and JUCE reads the window's geometry back on each answer: a
    // window made first, then sized, then centred read its old corner back while the manager had
    // not yet moved it, and on a busy machine the dialog came up at the screen's top-left corner.
    window->centreAroundComponent (this, window->getWidth(), window->getHeight());
    window->addToDesktop (window->getDesktopWindowStyleFlags());
    window->setVisible (true);
    window->enterModalState (false, nullptr, false);

    dialog = std::move (window);

    overlay->addChangeListener (this);
    overlay->addActionListener (this);
    dialog->addListener (this);
}

void OrvaneEditor::showInfoBanner (juce::Colour colour, const juce::String& text, const juce::String& action,
                                   int durationMs, bool removeOnPrepare)
{
    auto fresh = std::make_unique<InfoBanner> (colour, text, action);

    if (durationMs != 0)
        fresh->dismissAfter (durationMs);

    fresh->setBounds (0, 0, getWidth(), toolbarHeight);

    removeBanner();

    banner = std::move (fresh);
    banner->addChangeListener (this);
    banner->addActionListener (this);
    bannerRemovedOnPrepare = removeOnPrepare;

    banner->setScale (scale);
    banner->resized();
    addAndMakeVisible (banner.get());
}

juce::Colour OrvaneEditor::latencyBannerColour()
{
    return juce::Colour (0xffadff2f).withSaturation (0.5f);
}

juce::Colour OrvaneEditor::updateBannerColour()
{
    return juce::Colour (0xff9acd32);
}

juce::Colour OrvaneEditor::noticeBannerColour()
{
    return juce::Colour (0xffffa500).withSaturation (0.5f);
}

//==================================================================================================

juce::String OrvaneEditor::buildStateCode() const
{
    return StateCode::build (stateController, orvaneProcessor.getName());
}

void OrvaneEditor::copyState()
{
    clipboard->copyText (buildStateCode());
}

void OrvaneEditor::pasteState()
{
    applyPastedState (clipboard->pasteText());
}

void OrvaneEditor::applyPastedState (const juce::String& code)
{
    const auto pasted = StateCode::read (code, orvaneProcessor.getName(), *stateController.paramManager);

    if (! pasted.has_value())
    {
        showInfoBanner (noticeBannerColour(), invalidStateCodeText, {}, noticeBannerMs, false);
        return;
    }

    // A named code creates a user preset: everything that could stop it is checked before a
    // value changes, so a code that cannot be taken whole changes nothing.
    juce::String presetName;
    int freeSlot = -1;

    if (pasted->presetName.has_value())
    {
        presetName = pasted->presetName->trim();

        if (! DialogLayout::isTypeableName (*pasted->presetName) || presetName.isEmpty())
        {
            showInfoBanner (noticeBannerColour(), invalidPresetNameText, {}, noticeBannerMs, false);
            return;
        }

        if (! AddUserPresetOverlay::isNewPresetName (stateController, presetName))
        {
            showInfoBanner (noticeBannerColour(), "A preset named \"" + presetName + "\" already exists." + nothingChangedText,
                            {}, noticeBannerMs, false);
            return;
        }

        {
            const juce::ScopedLock sl (presetFileLock);
            freeSlot = stateController.paramManager->findFreeUserSlot (stateController.fileName);
        }

        if (freeSlot < 0)
        {
            showInfoBanner (noticeBannerColour(), juce::String (noFreePresetSlotText) + nothingChangedText, {}, noticeBannerMs, false);
            return;
        }
    }

    const int historyBefore = stateController.history.write;
    stateController.applyParameterListAsOneChange (pasted->changes);

    if (presetName.isNotEmpty() && ! stateController.storeUserPreset (freeSlot, presetName))
    {
        // The preset could not be stored (the file, or another writer took the last slot): the
        // values go back too, so the paste is all or nothing.
        if (stateController.history.write != historyBefore)
            stateController.undo();

        applyToHost();
        showInfoBanner (noticeBannerColour(),
                        "The preset could not be stored: " + stateController.paramManager->fileProblem + nothingChangedText,
                        {}, noticeBannerMs, false);
        return;
    }

    applyAndNotifyHost();
}

//==================================================================================================
// Update check

void OrvaneEditor::startUpdateCheck()
{
    const juce::URL request (UpdateCheck::requestUrl (UpdateCheck::readServiceUrl (stateController, links.versionService),
                                                      orvaneProcessor.getName()));

    // A running check reports when it ends.
    if (updateRequest.isThreadRunning())
        return;

    updateRequest.mode = AsyncUrl::fetchText;
    updateRequest.statusCode = -1;
    updateRequest.cancelled = false;
    updateRequest.url = request;
    updateRequest.startThread();
}

void OrvaneEditor::asyncUrlTextReceived (AsyncUrl* request, const juce::String& reply)
{
    // The body ends in a line break as often as not: the version is stored and shown without.
    const auto version = reply.trim();

    if (version.isEmpty() || version.startsWith ("Unknown"))
    {
        updateAvailable = false;
        return;
    }

    // Anything but a version number (a server's error page, a proxy's, a hostile one) is a
    // failed check: nothing of it is stored or shown.
    if (! UpdateCheck::isVersionText (version))
    {
        asyncUrlFailed (request, juce::String (request->statusCode.load()) + ", the reply is no version number");
        return;
    }

    stateController.writeSetting ("last_update_check", "version", version);
    stateController.writeSetting ("last_update_check", "time", juce::String (wallClockMs()));
    updateAvailableFromConfig();

    if (auto* settings = dynamic_cast<SettingsOverlay*> (dialogOverlay))
        settings->setUpdateStatus ({});
}

void OrvaneEditor::asyncUrlFailed (AsyncUrl*, const juce::String& statusText)
{
    if (auto* settings = dynamic_cast<SettingsOverlay*> (dialogOverlay))
        settings->setUpdateStatus ("http error status: " + statusText);
}

void OrvaneEditor::updateAvailableFromConfig()
{
    const auto comparison = UpdateCheck::compare (UpdateCheck::readStoredVersion (stateController),
                                                  EditorSettings::builtInVersion);
    updateAvailable = comparison.updateAvailable;
    latestVersion = comparison.latestVersion;
}
