#pragma once

#include "gui/overlays/AbstractOverlay.h"

/**
    The base of every dialog overlay: the frame geometry at the current scale and the frame's
    painting. Shown as the content of a QVZDialog, whose title bar shows the title.
*/
class WindowOverlay : public AbstractOverlay
{
public:
    WindowOverlay();

    /** As the base, and always hands the scale to the button and symbol looks. */
    void setScale (float newScale) override;

    /** Recomputes the frame geometry from the scale. */
    void resized() override;

    /** A press outside the click margins asks the editor to close the dialog. */
    void mouseDown (const juce::MouseEvent& e) override;

    /** The frame, then nothing else; subclasses draw their texts over it. */
    void paint (juce::Graphics& g) override;

    /** Paints the light face and the title bar's shadow; the title is shown by the window. */
    virtual void paintFrame (juce::Graphics& g, const juce::String& frameTitle);

    /** The field that takes the keyboard when the dialog's window is activated, so that a name
        can be typed at once; none (the window keeps the focus itself) unless a dialog names one. */
    virtual juce::TextEditor* getTypingField() { return nullptr; }

    /** (v + 0.5) x scale truncated toward zero: the rounding of every dialog size. */
    int scaled (float v) const noexcept { return (int) ((v + 0.5f) * scale); }

    int frameWidth = 0;
    int frameHeight = 0;
    int shadowWidth = 0;
    juce::Point<int> clickMargin;
    juce::Point<int> frameSize;
    juce::Point<int> frameOrigin;
    int frameHeightCopy = 0;
    int inset = 0;
    int contentWidth = 0;
    int contentHeight = 0;
    juce::Point<int> textOrigin;
    int contentHeightCopy = 0;
    juce::String title;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WindowOverlay)
};
