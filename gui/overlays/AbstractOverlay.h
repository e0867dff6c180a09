#pragma once

#include "gui/lookandfeel/LookAndFeelBigLabel.h"
#include "gui/lookandfeel/LookAndFeelOverlay.h"
#include "gui/lookandfeel/LookAndFeelOverlayButton.h"
#include "gui/lookandfeel/LookAndFeelOverlaySymbol.h"

#include <juce_gui_basics/juce_gui_basics.h>

/**
    The base of every panel the editor shows over its controls: banners, the help layer and the
    dialog overlays. An overlay never calls the editor: it reports a decision as an action string
    ("<overlay>_<verb>") and asks to be closed by a change message; the editor listens to both.
*/
class AbstractOverlay : public juce::Component,
                        public juce::Button::Listener,
                        public juce::ChangeBroadcaster,
                        public juce::ActionBroadcaster
{
public:
    AbstractOverlay();
    ~AbstractOverlay() override;

    void buttonClicked (juce::Button*) override {}

    /** Stores a new scale, lays the overlay out again and repaints; the same scale does nothing. */
    virtual void setScale (float newScale);

    /** One block of embossed text: a white copy one pixel lower, then the text in the colour (or
        in 0x55000000 without one). The font height comes already scaled. */
    virtual void drawText (juce::Graphics& g, const juce::String& text, int x, int y, int width, int height,
                           float fontHeight, bool semiBold, juce::Justification justification,
                           bool useColour, juce::Colour colour);

    /** Embossed text wrapped at a line width, at 14 x scale. */
    virtual void drawShadowedText (juce::Graphics& g, const juce::String& text, int x, int baselineY,
                                   int maximumLineWidth, juce::Colour colour);

    void mouseDown (const juce::MouseEvent&) override {}
    void paint (juce::Graphics&) override {}
    void resized() override {}

    float getScale() const noexcept { return scale; }

    /** Gives a scale to all four looks of the overlay. */
    void scaleLooks (float newScale);

    /** The looks of the overlay's children: general, push buttons, large labels, icon buttons. */
    LookAndFeelOverlay overlayLookAndFeel;
    LookAndFeelOverlayButton buttonLookAndFeel;
    LookAndFeelBigLabel bigLabelLookAndFeel;
    LookAndFeelOverlaySymbol symbolLookAndFeel;

protected:
    float scale = 1.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AbstractOverlay)
};
