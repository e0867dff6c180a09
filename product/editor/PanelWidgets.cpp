// The panel widgets of the product editor: panels with their grab strips, the message box, the
// visibility band, the drag markers and the square stereo-mode and symbol buttons.
#include "product/editor/PanelWidgets.h"

#include "BinaryData.h"
#include "gui/widgets/DrawingHelpers.h"
#include "gui/widgets/SharedFonts.h"
#include "gui/widgets/SharedImages.h"

#include <cmath>

namespace
{
    /** A size at a widget's scale: (int) (n × s + 0.5). */
    int t (float n, float s) noexcept { return (int) (n * s + 0.5f); }

    // Alpha byte shared by the grab strip's shadow pass and the unlit symbol text.
    constexpr juce::uint8 shadowAlpha = 0x4c;

    /** The square button face of the scale: blue while active, dark grey otherwise. */
    juce::Image squareFace (float scale, bool active)
    {
        struct Data { const char* data; int size; };
        const Data blue[] = { { BinaryData::squareButtonBlue_100_png, BinaryData::squareButtonBlue_100_pngSize },
                              { BinaryData::squareButtonBlue_125_png, BinaryData::squareButtonBlue_125_pngSize },
                              { BinaryData::squareButtonBlue_150_png, BinaryData::squareButtonBlue_150_pngSize } };
        const Data dark[] = { { BinaryData::squareButtonDark_100_png, BinaryData::squareButtonDark_100_pngSize },
                              { BinaryData::squareButtonDark_125_png, BinaryData::squareButtonDark_125_pngSize },
                              { BinaryData::squareButtonDark_150_png, BinaryData::squareButtonDark_150_pngSize } };
        // Both arrays have the same type, so the conditional binds set to one of them by reference
        // without copying.
        const auto& set = active ? blue : dark;
        // chosen refers into a local array, which lives until the image is fetched on the next
        // line.
        const auto& chosen = uiscale::pick (scale, set[0], set[1], set[2]);
        return SharedImages::get (chosen.data, chosen.size);
    }

    // An invalid image is skipped, so a missing asset leaves the face unpainted instead of
    // failing.
    void drawFace (juce::Graphics& g, const juce::Image& face)
    {
        if (face.isValid())
            g.drawImageAt (face, 0, 0);
    }
}

//==================================================================================================

ModuleComponent::ModuleComponent()
{
    // The panel's drawing is cached as an image, so it changes on screen only after repaint, which
    // setImageAlpha calls.
    setBufferedToImage (true);
    // Opaque means nothing behind the panel is painted, which is why paint fills the backdrop
    // itself when the image is dimmed.
    setOpaque (true);
}

juce::uint8 ModuleComponent::stripAlpha (bool hovered)
{
    // 255 × 0.7 and 255 × 0.18, rounded to the nearest integer with halves to even.
    const float a = 255.0f * (hovered ? 0.7f : 0.18f);
    // The unhovered case gives 255 × 0.18 ≈ 45.9, which rounds to 46; jmin keeps the cast within
    // the byte's range.
    return (juce::uint8) juce::jmin (255.0f, std::nearbyint (a));
}

void ModuleComponent::setImageAlpha (float alpha)
{
    // The exact comparison skips a repaint, and with it a re-render of the cached image, when the
    // alpha is unchanged.
    if (alpha == imageAlpha)
        return;

    imageAlpha = alpha;
    repaint();
}

void ModuleComponent::paint (juce::Graphics& g)
{
    // The panel stays opaque, so the editor paints nothing behind it: a dimmed image is drawn
    // over the editor's background here.
    if (imageAlpha < 1.0f)
        g.fillAll (juce::Colour (backdropColour));

    if (backgroundImage.isValid())
    {
        g.setOpacity (imageAlpha);
        g.drawImageAt (backgroundImage, 0, 0);
        // Restores full opacity so the strip below is not dimmed along with the image.
        g.setOpacity (1.0f);
    }

    // Ids above 3 get no grab strip.
    if (moduleId > 3)
        return;

    const auto shadow = juce::Colour ((juce::uint32) shadowAlpha << 24);
    // The shadow pass comes first, shifted one pixel left and up, so the white pass at offset 0
    // lies over it.
    paintStrip (g, shadow, shadow, -1);

    const auto main = juce::Colours::white.withAlpha (stripAlpha (isStripHovered));
    paintStrip (g, main, main, 0);
}

void ModuleComponent::paintStrip (juce::Graphics& g, juce::Colour arrowColour, juce::Colour stripeColour, int offset)
{
    const float s = scale;
    const int w = getWidth();
    const int h = getHeight();
    // At scale 1.25: r20 = 25, r28 = 35, r5 = 6, r4 = 5, and q = t(6, 1.25) = 8, because q scales
    // the already scaled r5 a second time.
    const int r20 = t (20, s), r28 = t (28, s), r5 = t (5, s), r4 = t (4, s);
    const int yc = h - r20;
    const int q = t ((float) r5, s);
    // k trims the stripe's right end: the width is w − 75 at 1.0, w − 95 at 1.25 and w − 117 at
    // 1.5.
    const int k = s == 1.0f ? 3 : (s == 1.25f ? 2 : 0);
    const auto o = (float) offset;

    // Both passes share one geometry; only the shift o differs.
    auto triangle = [&g, o] (float x1, float y1, float x2, float y2, float x3, float y3)
    {
        juce::Path p;
        p.addTriangle (x1 + o, y1 + o, x2 + o, y2 + o, x3 + o, y3 + o);
        g.fillPath (p);
    };

    g.setColour (arrowColour);
    // Left arrow: the tip lies at r28 and the base lies r5 to its right, spanning yc ± r4.
    triangle ((float) r28, (float) yc, (float) (r28 + r5), (float) (yc - r4), (float) (r28 + r5), (float) (yc + r4));

    // The shadow pass takes the rounded height and the main pass the exact 8 × s; at scales 1.0,
    // 1.25 and 1.5 both come to 8, 10 and 12.
    const float stripeHeight = offset != 0 ? (float) t (8, s) : 8.0f * s;
    // Cells are s wide and 8 × s high in a single row, so the checkerboard becomes vertical
    // stripes alternating with transparency, centred on yc.
    g.fillCheckerBoard (juce::Rectangle<float> ((float) t (38, s) + o, (float) yc - 4.0f * s + o,
                                                (float) w - 38.0f * s - (float) (40 - k) * s, stripeHeight),
                        s, 8.0f * s, stripeColour, juce::Colours::transparentWhite);

    g.setColour (arrowColour);
    // Right arrow: the base lies at right and the tip r5 beyond it; at 1.0 the tip sits at w − 28,
    // mirroring the left tip.
    const float right = (float) (w - r28 - q);
    triangle (right + (float) r5, (float) yc, right, (float) (yc - r4), right, (float) (yc + r4));
}

//==================================================================================================

void BigDisplayMessage::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xddffffff));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 3.0f);
    g.setColour (juce::Colours::black);
    g.setFont (getSemiBoldFont ((float) t (18, scale)));
    // With ellipsis off, a long message is not shortened with dots.
    g.drawText (messageText, getLocalBounds(), juce::Justification::centred, false);
}

//==================================================================================================

void ModuleVisibilityOverlay::paintButton (juce::Graphics& g, bool, bool)
{
    // Only this band is darkened; elsewhere the button draws nothing, so the panels show through.
    g.setColour (juce::Colour (0xbb000000));
    g.fillRect (0, t (27, scale), getWidth(), t (70, scale));
}

//==================================================================================================

DragAndDropMarkers::DragAndDropMarkers()
{
    // Neither the markers nor their children take mouse clicks.
    setInterceptsMouseClicks (false, false);
}

void DragAndDropMarkers::paint (juce::Graphics& g)
{
    // An empty rectangle hides its marker, so either marker can be cleared on its own.
    if (barRect.getWidth() > 0 && barRect.getHeight() > 0)
    {
        g.setColour (juce::Colour (0xb350bfef));
        g.fillRoundedRectangle (barRect.toFloat(), 2.0f);
    }

    if (sourceRect.getWidth() > 0 && sourceRect.getHeight() > 0)
        g.fillCheckerBoard (sourceRect.toFloat(), 5.0f, 2.0f, juce::Colour (0x66000000), juce::Colour (0x99000000));
}

//==================================================================================================

void StereoModeButton::paintButton (juce::Graphics& g, bool, bool)
{
    const float s = scale;
    // The face is blue only at an alpha of exactly 1; a dimmed button gets the dark face.
    drawFace (g, squareFace (s, getAlpha() == 1.0f));

    struct Shape { juce::Rectangle<float> area; bool filled; };
    // Mode 0 draws two adjacent outlines, mode 1 draws two spread outlines with a filled dot
    // between them, and mode 2 draws a narrow outline inside a wide one; any other mode draws no
    // shapes.
    const auto shapes = [this, s]() -> std::vector<Shape>
    {
        switch (stereoMode)
        {
            case 0:
                return { { { 6 * s, 7 * s, 4 * s, 8 * s }, false }, { { 11 * s, 7 * s, 4 * s, 8 * s }, false } };
            case 1:
                return { { { 4 * s, 7 * s, 4 * s, 8 * s }, false }, { { 13 * s, 7 * s, 4 * s, 8 * s }, false },
                         { { 9.5f * s, 10 * s, 2 * s, 2 * s }, true } };
            case 2:
                return { { { 5 * s, 7 * s, 11 * s, 8 * s }, false }, { { 8.5f * s, 7.25f * s, 4 * s, 7.5f * s }, false } };
            default:
                return {};
        }
    }();

    // 255 × 0.3 with halves to even.
    const auto shadow = juce::Colour ((juce::uint32) 76 << 24);

    // The shadow pass is shifted one unscaled pixel right and down and drawn before the white
    // pass.
    for (const auto& [colour, shift] : { std::pair { shadow, 1.0f }, std::pair { juce::Colours::white, 0.0f } })
    {
        g.setColour (colour);

        for (const auto& shape : shapes)
        {
            const auto area = shape.area.translated (shift, shift);

            // Filled shapes are solid; the others are outlines with a stroke of 1.2 × s.
            if (shape.filled)
                g.fillEllipse (area);
            else
                g.drawEllipse (area, 1.2f * s);
        }
    }
}

//==================================================================================================

void SymbolButton::paintButton (juce::Graphics& g, bool, bool)
{
    // The button is lit only when it is fully opaque and toggled on.
    const bool lit = getAlpha() == 1.0f && getToggleState();
    drawFace (g, squareFace (scale, lit));

    // jlimit keeps the font height positive, so a scale that rounds the height to 0 still gives
    // 0.1.
    g.setFont (juce::Font (getIconTypeface()).withHeight (juce::jlimit (0.1f, 10000.0f, (float) t (10, scale))));
    const auto text = getButtonText();
    const int x = t (11, scale);
    const int y = t (14, scale);

    g.setColour (juce::Colour (0x7f000000));
    // The shadow sits one pixel right of and below the glyph, whose centre is at t(11) and
    // baseline at t(14).
    g.drawSingleLineText (text, x + 1, y + 1, juce::Justification::horizontallyCentred);
    // The unlit glyph is dimmed to shadowAlpha's value.
    g.setColour (lit ? juce::Colours::white : juce::Colours::white.withAlpha ((juce::uint8) 0x4c));
    g.drawSingleLineText (text, x, y, juce::Justification::horizontallyCentred);
}
