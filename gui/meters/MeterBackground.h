#pragma once

#include "gui/meters/ScalableComp.h"

/**
    The component behind a meter that selects the meter's display mode. Clicks and the wheel step
    through the modes, a right click opens a menu of all of them, and an Alt-click asks the owner
    for a second action. It changes nothing but its own index: listeners hear of every choice and
    turn it into a parameter value.
*/
class MeterBackground : public ScalableComp,
                        public juce::ChangeBroadcaster
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** A click, wheel step or menu choice has set the index (read `currentIndex`). */
        virtual void meterModeChanged (MeterBackground* background) = 0;
        /** A left click with Alt held. */
        virtual void meterAltClicked (MeterBackground* background) = 0;
    };

    /** How clicks and the wheel step. */
    enum StepStyle
    {
        noStepping = 0,     ///< left clicks and the wheel do nothing
        wrapping = 1,       ///< steps wrap around
        clamping = 2        ///< steps stop at the ends; upper half steps back, lower half forward
    };

    MeterBackground();
    ~MeterBackground() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

    void addModeName (const juce::String& name);
    void addListener (Listener* listener);
    void removeListener (Listener* listener);
    /** Shows a mode chosen elsewhere: the index limited to the mode names. */
    void setCurrentIndex (int index);

    /** The mode menu: every mode name, the current one ticked. */
    juce::PopupMenu createModeMenu() const;
    /** The menu's answer: an item sets its mode and notifies (even the current one); 0 does nothing. */
    void modeMenuFinished (int result);

    int currentIndex = 0;
    int stepStyle = clamping;
    int selectableCount = -1;   ///< modes, from the first, that clicks and the wheel reach; below 1 all
    bool active = true;
    juce::StringArray modeNames;
    juce::LookAndFeel* menuLookAndFeel = nullptr;

protected:
    /** The number of modes that clicks and the wheel step through. */
    int stepCount() const noexcept;
    /** Opens the mode menu at a position in the component. */
    void openModeMenu (juce::Point<int> position);
    /** Shows the menu asynchronously at a screen position; the callback receives the choice. */
    virtual void showModeMenu (juce::PopupMenu menu, juce::Rectangle<int> screenArea,
                               juce::ModalComponentManager::Callback* callback);
    void notifyModeChanged();
    void notifyAltClicked();
    /** One wrap-style step forward. */
    void stepWrapping();

private:
    juce::ListenerList<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MeterBackground)
};
