/*
 * Provides the shared frame of the overlay dialogs. resized derives the frame, inset and content
 * sizes from a fixed base and the scale, paintFrame fills the face and draws the title bar's
 * shadow, and a mouse press beyond the click margin sends a change message. setScale passes the
 * scale on to the button and symbol looks as well.
 */
#include "gui/overlays/WindowOverlay.h"

WindowOverlay::WindowOverlay()
{
    // Called during construction, this reaches WindowOverlay::resized and not a derived override,
    // so the frame fields are set before any derived class lays itself out.
    resized();
}

void WindowOverlay::setScale (float newScale)
{
    AbstractOverlay::setScale (newScale);
    buttonLookAndFeel.scale = newScale;
    symbolLookAndFeel.scale = newScale;
}

void WindowOverlay::resized()
{
    // At scale 1 the frame is 420 by 200 with an inset of 14, which leaves 392 by 172 for content.
    frameWidth = scaled (420.0f);
    frameHeight = scaled (200.0f);
    shadowWidth = scaled (2.0f);
    clickMargin = {};
    frameSize = { frameWidth + shadowWidth, frameHeight };
    frameOrigin = {};
    frameHeightCopy = frameHeight;
    inset = scaled (14.0f);
    contentWidth = frameWidth - 2 * inset;
    contentHeight = frameHeight - 2 * inset;
    textOrigin = { inset, 0 };
    contentHeightCopy = contentHeight;
}

void WindowOverlay::mouseDown (const juce::MouseEvent& e)
{
    const auto p = e.getPosition();

    // A press further out than clickMargin on any side sends a change message to the listeners.
    if (p.x < clickMargin.x || p.x > getWidth() - clickMargin.x
        || p.y < clickMargin.y || p.y > getHeight() - clickMargin.y)
        sendChangeMessage();
}

void WindowOverlay::paint (juce::Graphics& g)
{
    paintFrame (g, title);
}

void WindowOverlay::paintFrame (juce::Graphics& g, const juce::String&)
{
    const int w = getWidth();
    const int h = getHeight();
    // Each paint resets the frame to the component's current size.
    frameSize = { w, h };
    frameOrigin = {};

    g.setColour (juce::Colour (0xffeeeeee));
    g.fillRoundedRectangle (0.0f, -10.0f, (float) w, (float) (h + 10), 0.0f);

    // The title bar's shadow falls on the face in fixed one-pixel lines, a fifth at the larger
    // scales.
    static constexpr juce::uint32 shadowAtOne[] = { 0x99000000, 0x55000000, 0x22000000, 0x11000000 };
    static constexpr juce::uint32 shadowLarger[] = { 0x99000000, 0x50000000, 0x20000000, 0x10000000, 0x09000000 };
    // Exactly scale 1 draws four lines starting at x 0; any other scale draws five starting at x
    // 1.
    const bool atOne = scale == 1.0f;
    const auto* shades = atOne ? shadowAtOne : shadowLarger;
    const int lines = atOne ? 4 : 5;
    const float x0 = atOne ? 0.0f : 1.0f;

    for (int i = 0; i < lines; ++i)
    {
        g.setColour (juce::Colour (shades[i]));
        // The 0.5 offset centres each one-pixel line on a single pixel row.
        g.drawLine (x0, (float) i + 0.5f, (float) w - 0.5f, (float) i + 0.5f);
    }

    // A near-opaque white line is drawn over the top row after the shadow lines.
    g.setColour (juce::Colour (0xeeffffff));
    g.drawLine (0.0f, 0.5f, (float) w, 0.5f);
}
