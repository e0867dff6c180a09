/*
 * Implements what all overlays share: a scale that drives layout, four looks that follow it, and
 * two text helpers. Each helper draws every string twice, a light copy one pixel lower and then
 * the real text, for an embossed look. Subclasses override resized and paint, and setScale calls
 * them in that order after storing the new scale.
 */
#include "gui/overlays/AbstractOverlay.h"

#include "gui/widgets/SharedFonts.h"

AbstractOverlay::AbstractOverlay() : juce::Component (juce::String())
{
    // Caches the overlay's rendering as an image, which is reused until the overlay asks to be
    // repainted.
    setBufferedToImage (true);
}

AbstractOverlay::~AbstractOverlay() = default;

void AbstractOverlay::setScale (float newScale)
{
    if (newScale == scale)
        return;

    scale = newScale;
    // Layout runs before the repaint so that painting at the new scale finds the children already
    // placed.
    resized();
    repaint();
}

void AbstractOverlay::scaleLooks (float newScale)
{
    overlayLookAndFeel.scale = newScale;
    buttonLookAndFeel.scale = newScale;
    bigLabelLookAndFeel.scale = newScale;
    symbolLookAndFeel.scale = newScale;
}

void AbstractOverlay::drawText (juce::Graphics& g, const juce::String& text, int x, int y, int width, int height,
                                float fontHeight, bool semiBold, juce::Justification justification,
                                bool useColour, juce::Colour colour)
{
    g.setFont (semiBold ? getSemiBoldFont (fontHeight) : getRegularFont (fontHeight));

    // The semi-transparent white copy one pixel lower forms the emboss highlight under the text
    // drawn next.
    g.setColour (juce::Colour (0x7fffffff));
    g.drawText (text, juce::Rectangle<float> ((float) x, (float) (y + 1), (float) width, (float) height), justification, true);

    g.setColour (useColour ? colour : juce::Colour (0x55000000));
    g.drawText (text, juce::Rectangle<float> ((float) x, (float) y, (float) width, (float) height), justification, true);
}

void AbstractOverlay::drawShadowedText (juce::Graphics& g, const juce::String& text, int x, int baselineY,
                                        int maximumLineWidth, juce::Colour colour)
{
    // Unlike drawText, the font height is scaled here, so callers pass unscaled positions only for
    // the font.
    g.setFont (getRegularFont (14.0f * scale));

    g.setColour (juce::Colour (0x99ffffff));
    g.drawMultiLineText (text, x, baselineY + 1, maximumLineWidth);

    g.setColour (colour);
    g.drawMultiLineText (text, x, baselineY, maximumLineWidth);
}
