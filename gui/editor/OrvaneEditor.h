#pragma once

#include "gui/editor/AsyncUrl.h"
#include "gui/editor/Curtain.h"
#include "gui/editor/FramePacer.h"
#include "gui/editor/ProductLinks.h"
#include "gui/editor/StateClipboard.h"
#include "gui/editor/UrlLauncher.h"
#include "gui/lookandfeel/LookAndFeelContextMenu.h"
#include "gui/lookandfeel/LookAndFeelOverlay.h"
#include "gui/lookandfeel/LookAndFeelToolbar.h"
#include "gui/lookandfeel/LookAndFeelToolbarAB.h"
#include "gui/lookandfeel/LookAndFeelToolbarBA.h"
#include "gui/lookandfeel/LookAndFeelToolbarSymbol.h"
#include "gui/overlays/DynamicHelpOverlay.h"
#include "gui/overlays/InfoBanner.h"
#include "gui/overlays/QVZDialog.h"
#include "gui/overlays/WindowOverlay.h"
#include "gui/widgets/BetterSlider.h"
#include "gui/widgets/MenuCommandHandler.h"
#include "gui/widgets/PresetComboBox.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <memory>

class OrvaneAudioProcessor;
class StateController;

/**
    The editor base of every product editor: the toolbar across the top (undo and redo, the
    preset selector with its steps, the A/B states, dynamic help, settings, the product page),
    the refresh thread that runs one tick per frame on the message thread, the popup menus, and
    the slots in which one banner, one help overlay and one dialog are shown.

    It reaches the processor only through its GUI entry points and its state controller. Overlays
    reach the editor only through action strings and change messages.
*/
class OrvaneEditor : public juce::AudioProcessorEditor,
                     public juce::Slider::Listener,
                     public juce::Button::Listener,
                     public juce::TextEditor::Listener,
                     public juce::ComboBox::Listener,
                     public juce::ChangeListener,
                     public juce::KeyListener,
                     public juce::ActionListener,
                     public AsyncUrl::Listener,
                     public QVZDialog::Listener,
                     public MenuCommandHandler
{
public:
    /** The refresh thread: once per period it posts a tick message and waits for it to run;
        while frames take longer than the period it rests as long as they take (`FramePacer`). */
    class TimerThread : public juce::Thread
    {
    public:
        TimerThread() : juce::Thread (juce::String()) {}
        void run() override;

        OrvaneEditor* editor = nullptr;
        int periodMs = 0;
    };

    /** One tick, posted by the refresh thread and run on the message thread. */
    class TimerThreadMessage : public juce::MessageManager::MessageBase
    {
    public:
        explicit TimerThreadMessage (OrvaneEditor* e) : editor (e) {}

        /** Runs the editor's tick when the editor is still live and may tick on this thread
            (`mayTickOnThisThread`); always wakes the thread. */
        void messageCallback() override;

        OrvaneEditor* editor;
        juce::WaitableEvent done;
    };

    /** Ids of the popup menus' commands (one numbering for both menus). */
    enum MenuCommand
    {
        resetPresetCommand = PresetComboBox::resetToOriginal,
        saveNewPresetCommand = PresetComboBox::saveAsNewUserPreset,
        overwritePresetCommand = PresetComboBox::overwriteOrRenameUserPreset,
        deletePresetCommand = PresetComboBox::deleteUserPreset,
        copyStateCommand = PresetComboBox::copyState,
        pasteStateCommand = PresetComboBox::pasteState,
        shareStateCommand = PresetComboBox::shareState,
        saveDefaultCommand = PresetComboBox::saveAsDefaultState,
        revertDefaultCommand = PresetComboBox::revertDefaultState,
        scale100Command = 20,
        scale125Command = 21,
        scale150Command = 22,
        renameInstanceCommand = 99
    };

    /** The editor of a processor; `links` are the product's addresses that the toolbar, the
        settings dialog and the update check open or ask. */
    OrvaneEditor (OrvaneAudioProcessor& processor, ProductLinks links);
    ~OrvaneEditor() override;

    //==============================================================================================
    // Operations a product editor overrides or uses

    /** One refresh frame. An override does its own refresh first, then calls this. */
    virtual void tick();

    void sliderValueChanged (juce::Slider* slider) override;
    void sliderDragStarted (juce::Slider* slider) override;
    void sliderDragEnded (juce::Slider* slider) override;
    void buttonClicked (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox* box) override;
    /** The command key with C copies the state, with V pastes it, whatever other modifiers are
        held and whichever letter case the system reports (X11 reports the lower-case letter
        while Ctrl is held). Heard from the editor and from the whole window it sits in. */
    bool keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent) override;
    using juce::Component::keyPressed;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void actionListenerCallback (const juce::String& message) override;

    /** Tells the frame pacer that the editor has been painted. */
    void paintOverChildren (juce::Graphics& g) override;
    /** Starts the frame pacer afresh in a new window, or none, and hears that window's keys. */
    void parentHierarchyChanged() override;

    /** Fills the editor's popup menu and shows it at the mouse event. */
    virtual void fillContextMenu (const juce::MouseEvent& e, juce::PopupMenu menu);

    /** Snaps the scale, applies it, sizes the window, stores it and rescales open overlays. */
    virtual void setScale (float newScale);
    /** Gives the scale to the looks and to every registered slider. */
    virtual void applyScale();

    /** Puts the state code on the clipboard. */
    virtual void copyState();
    /** Reads the clipboard and applies the state code it holds. */
    virtual void pasteState();
    /** Applies a pasted state code as one undoable change reported to the host; a text that is
        not a valid code changes nothing and shows a notice. */
    virtual void applyPastedState (const juce::String& code);
    /** The live state as a state code, without a preset name. */
    juce::String buildStateCode() const;

    /** Registers the regions the dynamic help explains, after removing all the overlay has: here
        the toolbar's. An override calls this first, then adds its own controls' regions, which
        therefore lose to the toolbar's where they overlap. Called when help is switched on and
        on every tick while it is on, so the regions follow the layout. */
    virtual void registerHelpRegions (DynamicHelpOverlay& overlay);

    /** The text of the product's help document, which explains the product's own controls; the
        toolbar's entries come with the framework and win over an entry of the same id. Empty
        here: the toolbar alone is explained. */
    virtual juce::String getProductHelpDocument() const { return {}; }

    /** Called once per tick after the toolbar refresh; nothing here. */
    virtual void refreshProcessingState() {}

    /** The drag behaviour of every registered slider from the user's slider settings. */
    virtual void applySliderSettings (int sliderMode, int mouseSensitivity, int incrementMode);

    /** Performs a command of either popup menu; other ids do nothing. */
    void handleMenuCommand (int id, juce::Component* source) override;

    /** Asks the version service for the latest version, unless a check of this editor runs. */
    virtual void startUpdateCheck();
    /** Recomputes whether a newer version is known from the last check's stored reply. */
    virtual void updateAvailableFromConfig();
    /** A reply of the version service: stored (trimmed) and compared, unless it is empty or
        begins with "Unknown". */
    void asyncUrlTextReceived (AsyncUrl*, const juce::String& reply) override;
    /** No usable reply: an open settings dialog says why. */
    void asyncUrlFailed (AsyncUrl*, const juce::String& statusText) override;

    void dialogClosed (QVZDialog* dialog) override;

    //==============================================================================================
    // juce::Component

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    /** The toolbar layout; a derived editor calls it first in its own. */
    void resized() override;

    /** The parameter index of a control: its own for a parameter-bound slider, else the first
        showing entry of the control table; -1 when none. */
    int getControlParameterIndex (juce::Component* component);

    //==============================================================================================
    // Menus, overlays and banners

    /** The editor's popup menu at the current state (scale ticked, instance name), added to a
        copy of the given menu. */
    juce::PopupMenu buildContextMenu (juce::PopupMenu menu = {});

    /** Shows a freshly made dialog overlay in a new dialog window centred on the editor, taking
        it over; an open dialog is deleted first. */
    void openOverlayDialog (WindowOverlay* overlay);

    /** Shows a banner over the toolbar, replacing a shown one. durationMs 0 keeps it until it is
        clicked, closed or replaced; removeOnPrepare drops it after the host prepares again. */
    void showInfoBanner (juce::Colour colour, const juce::String& text, const juce::String& action,
                         int durationMs, bool removeOnPrepare);

    /** Starts the refresh thread at a frame rate (restarting it when it runs). */
    void startRefreshThread (int framesPerSecond);

    /** Banner colours. */
    static juce::Colour latencyBannerColour();
    static juce::Colour updateBannerColour();
    static juce::Colour noticeBannerColour();

    //==============================================================================================
    // Seams: the clocks and the browser, replaced by tests

    /** Wall-clock time in ms. */
    std::function<juce::int64()> wallClockMs;
    /** Opens web pages, e-mails and folders in the user's programs. Shared, so that a message
        box still waiting when the editor goes can use it. */
    std::shared_ptr<UrlLauncher> launcher = std::make_shared<DesktopLauncher>();
    /** Opens a page in the user's browser (through the launcher). */
    std::function<void (const juce::URL&)> openInBrowser;
    /** Where copyState puts and pasteState finds the state code. */
    std::unique_ptr<StateClipboard> clipboard = std::make_unique<SystemStateClipboard>();

    //==============================================================================================
    OrvaneAudioProcessor& orvaneProcessor;
    /** The product's addresses, as the product editor gave them. */
    const ProductLinks links;

    // The looks come first, so that every control that uses one goes before it.
    LookAndFeelToolbar toolbarLookAndFeel;
    LookAndFeelToolbarAB stateALookAndFeel;
    LookAndFeelToolbarBA stateBLookAndFeel;
    LookAndFeelToolbarSymbol symbolLookAndFeel;
    LookAndFeelOverlay overlayLookAndFeel;
    LookAndFeelContextMenu contextMenuLookAndFeel;

    juce::String latestVersion;
    bool updateAvailable = false;
    TimerThread refreshThread;
    /** How long the editor's frames take; the refresh thread rests when they take too long. */
    FramePacer framePacer;
    /** Tells the pacer when the window's frames begin. */
    juce::VBlankAttachment frameClock { this, [this] { framePacer.frameBegan(); } };
    /** The thread the editor was made on: the host's UI thread, or the message thread. */
    const juce::Thread::ThreadID madeOnThread = juce::Thread::getCurrentThreadId();
    /** Whether a tick may run on the calling thread: the one the editor was made on, or any once
        the editor is on the screen. */
    bool mayTickOnThisThread() const;
    AsyncUrl updateRequest;
    int baseWidth = 400;
    int baseHeight = 300;
    int toolbarHeight = 28;
    float scale = 1.0f;
    juce::Array<BetterSlider*> sliders;
    bool sliderSettingsPending = true;
    juce::TooltipWindow tooltipWindow { nullptr, 700 };
    Curtain curtain;
    juce::ToggleButton undoButton, redoButton, copyAToBButton, copyBToAButton, helpButton, settingsButton,
                       stateAButton, stateBButton, previousPresetButton, nextPresetButton, productPageButton;
    PresetComboBox presetComboBox;
    juce::Array<std::pair<juce::Component*, int>> controlParameterTable;
    std::unique_ptr<DynamicHelpOverlay> helpOverlay;
    std::unique_ptr<QVZDialog> dialog;
    WindowOverlay* dialogOverlay = nullptr;
    std::unique_ptr<InfoBanner> banner;
    bool bannerRemovedOnPrepare = false;
    StateController& stateController;
    int tickCounter = 0;
    /** How many more times the editor takes its scale's size back after a size given from
        outside; renewed with every scale the editor is given. */
    int sizeCorrectionsLeft = maxSizeCorrections;
    static constexpr int maxSizeCorrections = 3;
    int bannerCycle = 0;
    unsigned int framesPerSecond = 25;
    std::atomic<int> busyCount { 0 };
    int seenSettingsGeneration = 0;
    /** The parameters whose drag this editor began and has not ended. */
    std::vector<int> openDrags;
    /** The window whose keys the editor hears besides its own (none while it is its own window).
        On X11 none of the editor's controls keeps the keyboard focus: the window itself, or a
        control of the host's beside the editor, holds it, and a key travels from there up
        through its parents, never down into the editor. */
    juce::Component::SafePointer<juce::Component> keyWindow;

    /** Banner texts. */
    static constexpr const char* latencyText = "The plugin latency has been changed to %d samples.";
    static constexpr const char* invalidStateCodeText = "The pasted text is not a valid state code. Nothing was changed.";
    static constexpr const char* invalidPresetNameText = "The preset name in the pasted code is not a valid preset name. Nothing was changed.";
    static constexpr const char* noFreePresetSlotText = "All available preset slots are already in use.";
    static constexpr const char* nothingChangedText = " Nothing was changed.";
    static constexpr int noticeBannerMs = 4000;
    static constexpr const char* restartHint = " Please restart playback to refresh DAW latency compensation.";

protected:
    /** A scaled toolbar size: floor (n x scale + 0.5). */
    int u (int n) const noexcept { return (int) std::floor ((float) n * scale + 0.5f); }

    /** The width a derived editor lays its own toolbar controls in, leftwards from the help
        button; the preset selector narrows so that the A/B group keeps clear of them. None here. */
    virtual int productToolbarWidth() const { return 0; }

    /** Gives the current scale to the open help overlay, banner and dialog. */
    void rescaleOverlays();
    /** The editor's size at its scale: the base size scaled, below the toolbar. */
    virtual juce::Rectangle<int> computeEditorSize() const;
    /** Takes the scale's size back when something outside gave the editor another one, at most
        `maxSizeCorrections` times per scale. */
    void keepScaledSize();

    /** Removes and deletes the shown banner. */
    void removeBanner();
    /** Shows a new help overlay with the editor's regions, replacing a shown one, and switches
        the tooltips off. */
    void showHelpOverlay();
    /** Removes and deletes the shown help overlay and enables the tooltips again. */
    void removeHelpOverlay();
    /** Deletes the open dialog with its overlay. */
    void closeDialog();

    /** Apply the flagged parameters and report them to the host. */
    void applyToHost();
    /** Apply, then tell the host that the state changed. */
    void applyAndNotifyHost();

    /** Opens the settings dialog, filled with the current settings. */
    void openSettingsDialog();

    /** Sets a global setting to a plain value (marking it changed) and saves the globals. */
    void setGlobalSetting (int index, double value);

private:
    /** Ends a drag's gesture for the host and its undo step. */
    void endDrag (int index);
    /** Ends the drags this editor began and has not seen end, as a mouse-up would. An editor
        closed in the middle of a drag never sees the mouse go up: the host would be left with the
        parameter touched (automation in touch or latch mode keeps writing it) and the undo step
        open. The destructor calls it; a product editor stops hearing its sliders before they go,
        as a slider deleted in a drag reports the drag's end to its listeners. */
    void endOpenDrags();

    /** Listens to the keys of the window the editor now sits in, and no longer to those of the
        one it left. */
    void listenToWindowKeys();

    void setUpToolbarButton (juce::ToggleButton& button, juce::LookAndFeel& look, const juce::String& face,
                             const juce::String& tooltip);
    void fillPresetList();

    // The tick's steps.
    void tickCurtain();
    void followStoredScale();
    void applyPendingParameterChanges();
    void followSliderSettings();
    void refreshToolbarStates();
    void refreshPresetControls();
    void removeBannerAfterPrepare();
    void showLatencyBanner();
    void showUpdateBanner();
    void reportLatencyToHost (int latency);
    void reattachChangedDefaults();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvaneEditor)
};
