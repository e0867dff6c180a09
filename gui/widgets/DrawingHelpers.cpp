/*
 * Draws the shared knob, the pointer, icon glyphs and images stretched between end caps. drawKnob
 * and drawRotaryPointer both map a proportion of the range onto the same 264° sweep and fit a
 * square into the given box with squareBoxIn. drawKnob also picks its ridge count, mark width,
 * star points and disc insets from knobClasses through knobSizeClass. Embedded images come from
 * SharedImages and the icon face from SharedFonts.
 */
#include "gui/widgets/DrawingHelpers.h"

#include "gui/widgets/SharedFonts.h"
#include "gui/widgets/SharedImages.h"

#include "BinaryData.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr float twoPi = juce::MathConstants<float>::twoPi;

    /** Rotary controls sweep 264°, centred on 12 o'clock. */
    constexpr double sweepDegrees = 264.0;
    // −132° plus 264° ends at +132°, so the sweep is symmetric about 12 o'clock.
    constexpr double startDegrees = -132.0;

    /** The knob image's side, of which the centre disc shows the middle. */
    constexpr int knobImageSide = 200;

    /** The knob's drawing for one of its four size classes, from small to large. */
    struct KnobClass
    {
        int ridges;             // pie segments round the ring
        float markHalfAngle;    // of the white value mark, radians
        int starPoints;         // of the cap
        float innerDisc;        // f1: the metal disc's inset, in knob diameters
        float outerDisc;        // f2: the dark ring round it
    };

    // Indexed by knobSizeClass. In every class the inner inset is larger than the outer one, so
    // the metal disc sits inside the dark ring.
    constexpr KnobClass knobClasses[] = {
        { 43, 0.042f, 13, 0.2674657f, 0.2543941f },
        { 63, 0.028f, 17, 0.2514178f, 0.2391304f },
        { 71, 0.028f, 21, 0.2394455f, 0.2277433f },
        { 83, 0.028f, 17, 0.2394455f, 0.2277433f },
    };

    double linearProportion (const juce::Slider& slider)
    {
        const auto span = slider.getMaximum() - slider.getMinimum();

        // A range of zero width has no position in it: draw it at its minimum.
        if (! (span != 0.0))
            return 0.0;

        // Example: value 3 in the range 1..5 gives 0.5.
        return (slider.getValue() - slider.getMinimum()) / span;
    }

    /** A square box of side d inside (x, y, width, height): centred horizontally from the left
        edge when wider than high (the passed x is not used then), else at (x, y). */
    struct SquareBox
    {
        int left, top, side;
    };

    SquareBox squareBoxIn (int x, int y, int width, int height)
    {
        // Example: 100 wide and 60 high gives left (100.5 − 60) × 0.5 = 20.25, truncated to 20,
        // and side 60. Otherwise the width is the side, even when the height is smaller.
        if (width > height)
            return { (int) (((float) width + 0.5f - (float) height) * 0.5f), y, height };

        return { x, y, width };
    }

    juce::ColourGradient linear (juce::Colour from, float x0, float y0, juce::Colour to, float x1, float y1)
    {
        return juce::ColourGradient (from, x0, y0, to, x1, y1, false);
    }

    juce::Image embeddedImage (const char* data, int size)
    {
        return SharedImages::get (data, size);
    }
}

int knobSizeClass (int width, float scale)
{
    const auto unscaled = (float) width / scale;
    // Example: width 90 at scale 1.25 is 72 unscaled, which is class 1.
    return unscaled < 67.0f ? 0 : unscaled < 77.0f ? 1 : unscaled < 88.0f ? 2 : 3;
}

juce::Typeface::Ptr getIconTypeface()
{
    return SharedFonts::face (&SharedFonts::icons);
}

void drawIconGlyph (juce::Graphics& g, juce::juce_wchar codePoint, float fontHeight, juce::Rectangle<float> area)
{
    const auto face = getIconTypeface();
    // Without the icon face the default font is used.
    juce::Font font = face != nullptr ? juce::Font (face) : juce::Font();
    font.setHeight (fontHeight);
    g.setFont (font);
    g.drawText (juce::String::charToString (codePoint), area, juce::Justification::centred, false);
}

void drawHorizontallyStretchedImage (juce::Graphics& g, const void* pngData, int dataSize,
                                     int width, int leftCap, int rightCap)
{
    const auto image = pngData != nullptr && dataSize > 0
                           ? SharedImages::get (pngData, dataSize)
                           : juce::Image();
    // An image that does not decode has size 0 and returns just below, before any drawing.
    const int w = image.getWidth(), h = image.getHeight();

    if (! image.isValid())
        return;

    // Left cap, stretched middle, right cap. A 40-pixel image with 10-pixel caps drawn 100 wide
    // maps its middle 20 pixels onto 80.
    g.drawImage (image, 0, 0, leftCap, h, 0, 0, leftCap, h);
    g.drawImage (image, leftCap, 0, width - leftCap - rightCap, h, leftCap, 0, w - leftCap - rightCap, h);
    g.drawImage (image, width - rightCap, 0, rightCap, h, w - rightCap, 0, rightCap, h);
}

void drawKnob (juce::Graphics& g, int x, int y, int width, int height, juce::Slider& slider, float scale)
{
    const auto p = linearProportion (slider);
    // Radians clockwise from 12 o'clock, as JUCE's pie segments measure them: proportion 0.5 gives
    // 0, and proportion 0 gives −132°.
    const auto angle = (float) ((p * sweepDegrees + startDegrees) / 360.0) * juce::MathConstants<float>::pi * 2.0f;
    const auto box = squareBoxIn (x, y, width, height);
    const auto s = scale;
    const auto& kind = knobClasses[knobSizeClass (width, scale)];

    const auto d = (float) box.side;
    // A margin of d / 13.2 plus the scale is kept free on each side for the shadow. Example: side
    // 66 at scale 1 gives m = 5, D = 66 − 2 − 10 = 54 and KX = left + 6.
    const auto m = d / 13.2f;
    const auto D = std::max (std::max (d - 2.0f * s, 0.0f) - 2.0f * m, 0.0f);
    const auto KX = (float) box.left + s + m;
    const auto KY = (float) box.top + s + m;
    const auto cx = KX + D * 0.5f, cy = KY + D * 0.5f;
    const auto square = [] (float left, float top, float side) { return juce::Rectangle<float> (left, top, side, side); };

    // Drop shadow.
    g.setColour (juce::Colour (0x10000000));
    // The shadow is made of layered ellipses, offset down and to the right in multiples of the
    // scale.
    g.fillEllipse (square (KX - s, KY - s, std::max (D + 2.0f * s, 0.0f)));
    g.setColour (juce::Colour (0x25000000));
    g.fillEllipse (square (KX + 3.0f * s, KY + 3.0f * s, std::max (D - 2.0f * s, 0.0f)));
    g.fillEllipse (square (KX + s, KY + s, std::max (D + 2.0f * s, 0.0f)));
    g.fillEllipse (square (KX + s, KY + s, D));

    // Body: three rims of darkening metal, lit from the upper left.
    g.setGradientFill (linear (juce::Colour (0xffa0a0a0), KX, KY, juce::Colour (0xff080808), KX + 0.6f * D, KY + 0.6f * D));
    g.fillEllipse (square (KX, KY, D));
    g.setGradientFill (linear (juce::Colour (0xffcacaca), KX, KY, juce::Colour (0xff1e1e1e), KX + 0.5f * D, KY + 0.5f * D));
    g.fillEllipse (square (KX + 0.5f * s, KY + 0.5f * s, std::max (D - s, 0.0f)));
    {
        auto body = linear (juce::Colour (0xff7e7e7e), KX, KY, juce::Colour (0xff262626), KX + D, KY + D);
        body.addColour (0.5, juce::Colour (0xff262626));
        body.addColour (0.8, juce::Colour (0xff060606));
        g.setGradientFill (body);
        g.fillEllipse (square (KX + 1.2f * s, KY + 1.2f * s, std::max (D - 2.4f * s, 0.0f)));
    }

    {
        // The state is saved so that the disc's clip ends with this block and does not limit the
        // texture.
        juce::Graphics::ScopedSaveState discState (g);

        // Ridge ring and value mark, turning with the value.
        const auto ring = square (KX + 1.5f * s, KY + 1.5f * s, std::max (D - 3.0f * s, 0.0f));
        const auto step = twoPi / (float) kind.ridges;
        juce::Path ridges;

        // Each ridge covers 0.36 of its step, from 0.76 to 0.4 of a step before its index, all
        // turned by the value angle. The inner proportion 0.4 makes the segments a ring.
        for (int i = 1; i <= kind.ridges; ++i)
            ridges.addPieSegment (ring, ((float) i - 0.76f) * step + angle, ((float) i - 0.4f) * step + angle, 0.4f);

        g.setGradientFill (linear (juce::Colour (0x84101010), ring.getX(), ring.getY(),
                                   juce::Colour (0x84000000), ring.getX() + ring.getWidth(), ring.getY() + ring.getWidth()));
        g.fillPath (ridges);

        juce::Path mark;
        mark.addPieSegment (ring, angle - kind.markHalfAngle, angle + kind.markHalfAngle, 0.4f);
        g.setColour (juce::Colours::white);
        g.fillPath (mark);

        // Star cap: layers of the same star, each through the knob's rotation.
        const auto rIn = 0.605f * D * 0.5f, rOut = 0.64f * D * 0.5f;
        // Stars are built round the origin. T turns them by the value angle and moves them to the
        // knob's centre, and the shadow layers shift T further by s and 3s.
        const auto T = juce::AffineTransform::rotation (angle).translated (cx, cy);
        const auto e = 0.36f * D * 1.05f * 0.5f;
        const auto SX = KX + e, SY = KY + e, C = std::max (D - 2.0f * e, 0.0f);
        const auto star = [&kind] (float inner, float outer)
        {
            juce::Path path;
            path.addStar ({}, kind.starPoints, inner, outer, 0.0f);
            return path;
        };

        g.setColour (juce::Colour (0x25000000));
        g.fillPath (star (rIn, rOut), T.translated (s, s));
        g.fillPath (star (rIn, rOut), T.translated (3.0f * s, 3.0f * s));
        // The end points scaled by 0.8, 0.5 and 0.9 are absolute coordinates of the context.
        g.setGradientFill (linear (juce::Colour (0xff999999), SX, SY, juce::Colour (0xff101010), 0.8f * (SX + C), 0.8f * (SY + C)));
        g.fillPath (star (rIn, rOut), T);
        g.setGradientFill (linear (juce::Colour (0xffffffff), SX, SY, juce::Colour (0x00ffffff), 0.5f * (SX + C), 0.5f * (SY + C)));
        g.fillPath (star (rIn, rOut), T);
        g.setGradientFill (linear (juce::Colour (0xffdddddd), SX, SY, juce::Colour (0xff222222), 0.9f * (SX + C * 0.5f), 0.9f * (SY + C * 0.5f)));
        g.fillPath (star (0.99f * rIn, 0.94f * rOut), T);
        g.setGradientFill (linear (juce::Colour (0xff303030), SX + 0.45f * C, SY + 0.45f * C, juce::Colour (0xff292929), SX + C, SY + C));
        g.fillPath (star (1.02f * 0.92f * rIn, 0.92f * rOut), T);
        g.setGradientFill (linear (juce::Colour (0x99141414), SX + 0.6f * C, SY + 0.65f * C, juce::Colour (0x99ffffff), SX + C, SY + C));
        g.fillPath (star (1.01f * 0.935f * 0.92f * rIn, 0.935f * 0.92f * rOut), T);

        // Centre: a dark ring round a disc of spun metal.
        const auto f1 = kind.innerDisc, f2 = kind.outerDisc;
        // The dark ring is inset f2 × D and the metal disc f1 × D. Because f1 is the larger, the
        // ring shows round the disc.
        g.setGradientFill (linear (juce::Colour (0xff000000), SX, SY, juce::Colour (0xffb3b3b3), SX + C, SY + C));
        g.fillEllipse (square (KX + f2 * D, KY + f2 * D, std::max (D - 2.0f * f2 * D, 0.0f)));

        const auto q = std::max (D - 2.0f * f1 * D, 0.0f);
        const auto disc = square (KX + f1 * D, KY + f1 * D, q);
        g.setColour (juce::Colour (0xff808080));
        g.fillEllipse (disc);

        juce::Path discShape;
        discShape.addEllipse (disc);
        g.reduceClipRegion (discShape);
        // The centred q × q region of the 200-pixel image is drawn 3 × scale larger on each side
        // of the disc and clipped to the disc.
        const auto sourceCorner = (int) (((float) knobImageSide - q) * 0.5f);
        g.drawImage (embeddedImage (BinaryData::knobCap_png, BinaryData::knobCap_pngSize),
                     (int) (disc.getX() - 3.0f * s), (int) (disc.getY() - 3.0f * s),
                     (int) std::max (q + 6.0f * s, 0.0f), (int) std::max (q + 6.0f * s, 0.0f),
                     sourceCorner, sourceCorner, (int) q, (int) q);
    }

    // Texture over the whole knob, turning with it.
    const juce::Graphics::ScopedSaveState textureState (g);
    juce::Path knobShape;
    knobShape.addEllipse (square (KX, KY, D));
    // The texture is clipped to the knob's circle, drawn at 0.14 opacity and rotated about the
    // centre, so it turns with the value.
    g.reduceClipRegion (knobShape);
    g.setOpacity (0.14f);
    const auto texture = embeddedImage (BinaryData::knobTexture_png, BinaryData::knobTexture_pngSize);
    // The texture's top-left square, 10 × scale larger than the knob, is the part that is drawn.
    const auto side = (int) (D + 10.0f * s);

    if (texture.isValid() && side > 0)
        g.drawImageTransformed (texture.getClippedImage ({ 0, 0, side, side }),
                                juce::AffineTransform::rotation (angle, cx, cy));
}

void drawRotaryPointer (juce::Graphics& g, int width, int height, float proportion, float shadowOffset)
{
    // The same mapping as the knob's angle, so the pointer and the knob agree.
    const auto degrees = (double) proportion * sweepDegrees + startDegrees;
    const auto a = (float) juce::degreesToRadians (degrees);
    const auto box = squareBoxIn (0, 0, width, height);
    const auto area = juce::Rectangle<float> ((float) box.left, 0.0f, (float) box.side, (float) box.side);

    if (box.side <= 0)
        return;   // no box, no pointer (and no reference width to divide by)

    // Below a size where the bar would be thinner than 1.2 px, it keeps that width in pixels.
    constexpr float referenceHalfAngle = 0.0143995f, innerProportion = 0.866f, halfAngle = 0.048f;
    juce::Path reference;
    reference.addPieSegment (area, -referenceHalfAngle, referenceHalfAngle, innerProportion);
    // The width of the narrow reference segment decides the bar's width. Below 1.2 px, the
    // half-angle is multiplied by 1.2 / wRef, so a reference 0.6 wide doubles it.
    const auto wRef = reference.getBounds().getWidth();
    const auto h = wRef < 1.2f ? (1.2f / wRef) * halfAngle : halfAngle;

    juce::Path pointer;
    // innerProportion 0.866 leaves the outer 13.4 % of the radius to the bar. The shadow is
    // painted first, shifted by the offset, and the white bar over it.
    pointer.addPieSegment (area, a - h, a + h, innerProportion);
    g.setColour (juce::Colour (0x25000000));
    g.fillPath (pointer, juce::AffineTransform::translation (shadowOffset, shadowOffset));
    g.setColour (juce::Colours::white);
    g.fillPath (pointer);
}
