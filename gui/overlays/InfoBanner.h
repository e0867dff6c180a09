#pragma once

#include "gui/overlays/AbstractOverlay.h"

/**
    A coloured strip over the toolbar with one line of text: a newer version, a latency change, a
    rejected value. A click sends its action (or, without one, dismisses it); it may dismiss itself
    after a time and has a close button. Every dismissal is a change message to the editor.
*/
class InfoBanner : public AbstractOverlay,
                   private juce::Timer
{
public:
    InfoBanner (juce::Colour colour, const juce::String& text, const juce::String& action);
    ~InfoBanner() override;

    /** Starts the self-dismissal after the given time. */
    void dismissAfter (int durationMs) { startTimer (durationMs); }
    /** The self-dismissal time; 0 when the banner stays. */
    int getDismissDelay() const { return getTimerInterval(); }

    /** Stops the timer and asks the editor to remove the banner. */
    void timerCallback() override;

    void setScale (float newScale) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseUp (const juce::MouseEvent& e) override;
    void buttonClicked (juce::Button* button) override;

    /** The background: the colour two thirds of the way towards white. */
    static juce::Colour lightened (juce::Colour colour);

    /** Clicks this close to the right edge (unscaled pixels) belong to the close button's area. */
    static constexpr int closeArea = 34;

    LookAndFeelOverlaySymbol closeLookAndFeel;
    juce::ToggleButton closeButton;
    juce::Colour colour;
    juce::String action;
    juce::String text;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InfoBanner)
};
