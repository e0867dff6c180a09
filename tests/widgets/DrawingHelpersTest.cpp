/*
 * Tests the GUI drawing helpers: the icon glyph face, the text fonts, horizontally stretched
 * images, knob and rotary-pointer rendering. Each test paints into an image with
 * `guitest::paintImage`. It then checks the pixels by count, painted bounds, per-pixel comparison
 * or a stored golden image. Knob tests also cover how the size class is chosen, the value mark's
 * angle, placement in non-square boxes and an empty range.
 */
#include "gui/widgets/DrawingHelpers.h"
#include "gui/widgets/SharedFonts.h"

#include "BinaryData.h"
#include "GuiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    /** The knob box of a rotary slider 60 px wide with its value box below, at a scale. */
    juce::Rectangle<int> knobBox (float scale)
    {
        // Rounds the 60 x 52 box to the nearest pixel; at 1.25 it is 75 x 65, and at 1.5 it is 90
        // x 78.
        return { 0, 0, (int) std::floor (60.0f * scale + 0.5f), (int) std::floor (52.0f * scale + 0.5f) };
    }

    juce::Image paintKnob (juce::Slider& slider, juce::Rectangle<int> box, float scale)
    {
        // The image reaches the box's right and bottom edges, so a box with an offset still fits
        // inside it.
        return guitest::paintImage (box.getRight(), box.getBottom(), [&] (juce::Graphics& g)
        {
            drawKnob (g, box.getX(), box.getY(), box.getWidth(), box.getHeight(), slider, scale);
        });
    }
}

// Each glyph must paint more than 40 pixels above 128 and centre within 4 px of (20, 20) in a 40
// px square. The typeface must be the same pointer on every call.
TEST (DrawingHelpersTest, IconGlyphsDrawCentredInTheIconFace)
{
    ASSERT_NE (getIconTypeface(), nullptr);
    EXPECT_EQ (getIconTypeface(), getIconTypeface()) << "one typeface for the process";

    // The menu marker's exclamation mark, the tick and the cog.
    for (juce::juce_wchar glyph : { 0xf12a, 0xf00c, 0xf013 })
    {
        const auto image = guitest::paintImage (40, 40, [glyph] (juce::Graphics& g)
        {
            g.setColour (juce::Colours::white);
            drawIconGlyph (g, glyph, 30.0f, { 0.0f, 0.0f, 40.0f, 40.0f });
        });

        // `std::hex` prints the failing glyph's code in hexadecimal.
        EXPECT_GT (guitest::countPaintedPixels (image, 128), 40) << std::hex << (int) glyph;
        const auto bounds = guitest::paintedBounds (image);
        EXPECT_NEAR (bounds.getCentreX(), 20, 4) << std::hex << (int) glyph;
        EXPECT_NEAR (bounds.getCentreY(), 20, 4) << std::hex << (int) glyph;
    }
}

// Both faces report the same family and differ only in style; the semibold text must actually
// paint pixels.
TEST (DrawingHelpersTest, TextFacesDrawOpenSans)
{
    EXPECT_EQ (getRegularFont (14.0f).getTypefaceName(), "Open Sans");
    EXPECT_EQ (getSemiBoldFont (14.0f).getTypefaceName(), "Open Sans");
    EXPECT_NE (getRegularFont (14.0f).getTypefaceStyle(), getSemiBoldFont (14.0f).getTypefaceStyle());

    const auto text = guitest::paintImage (120, 30, [] (juce::Graphics& g)
    {
        g.setColour (juce::Colours::white);
        g.setFont (getSemiBoldFont (20.0f));
        g.drawSingleLineText ("Vantel", 2, 22);
    });
    EXPECT_GT (guitest::countPaintedPixels (text, 128), 60);
}

// The 71 px face keeps its 10 px caps, and its 51 px middle is stretched across 100 - 20 = 80 px.
// Drawn column 50 maps to 10 + (50 - 10) * 51 / 80 = 35.5, so source column 35. The right cap
// shifts by 29, so drawn columns 90 to 99 come from source columns 61 to 70.
TEST (DrawingHelpersTest, StretchedImageKeepsItsCapsAndStretchesTheMiddle)
{
    const auto* data = BinaryData::toggleFaceDark_100_png;
    const auto size = BinaryData::toggleFaceDark_100_pngSize;
    const auto source = juce::ImageFileFormat::loadFrom (data, (size_t) size).convertedToFormat (juce::Image::ARGB);
    ASSERT_EQ (source.getBounds(), juce::Rectangle<int> (0, 0, 71, 23));

    // A toggle button 100 px wide at 1.0: 10 px caps, the 51 px middle stretched to 80 px.
    const auto image = guitest::paintImage (120, 30, [=] (juce::Graphics& g)
    {
        drawHorizontallyStretchedImage (g, data, size, 100, 10, 10);
    });

    // The face's own transparent margin stays at the right end.
    EXPECT_EQ (guitest::paintedBounds (image).getRight(), 100 - (71 - guitest::paintedBounds (source).getRight())) << "ends at the width";
    // The height stays at the source's 23 px in a 30 px image: only the width is stretched.
    EXPECT_EQ (guitest::paintedBounds (image).getBottom(), 23) << "at the image's own height";

    struct Column { int drawn, source; };

    for (const auto& c : { Column { 0, 0 }, Column { 2, 2 }, Column { 9, 9 }, Column { 50, 35 },
                           Column { 90, 61 }, Column { 97, 68 }, Column { 99, 70 } })
        for (int y = 0; y < 23; ++y)
            ASSERT_TRUE (guitest::pixelIs (image, c.drawn, y, source.getPixelAt (c.source, y), 2))
                << "column " << c.drawn << " from source column " << c.source;
}

TEST (DrawingHelpersTest, StretchedImageThatDoesNotDecodeDrawsNothing)
{
    const char garbage[] = "not a picture at all";

    // No data, bytes that are not an image, and real PNG data given a size of 0.
    const std::pair<const void*, int> undecodable[] = { { nullptr, 0 }, { garbage, (int) sizeof (garbage) },
                                                        { BinaryData::toggleFaceDark_100_png, 0 } };

    for (const auto& [data, size] : undecodable)
    {
        // The structured bindings are copied through init-captures, because a C++17 lambda can't
        // capture them directly.
        const auto image = guitest::paintImage (80, 30, [data = data, size = size] (juce::Graphics& g)
        {
            drawHorizontallyStretchedImage (g, data, size, 80, 10, 10);
        });
        EXPECT_EQ (guitest::countPaintedPixels (image), 0);
    }
}

// The same -20..20 slider at 6 is painted in the rounded knob box at each scale.
TEST (DrawingHelpersTest, KnobAtEachScaleMatchesItsGolden)
{
    struct Case { float scale; const char* golden; };

    for (const auto& c : { Case { 1.0f, "knob_100" }, Case { 1.25f, "knob_125" }, Case { 1.5f, "knob_150" } })
    {
        juce::Slider slider;
        slider.setRange (-20.0, 20.0);
        slider.setValue (6.0);
        EXPECT_TRUE (guitest::matchesGolden (paintKnob (slider, knobBox (c.scale), c.scale), c.golden));
    }
}

// The mark's angle must be -132 + 264 * value degrees, so 0.25 gives -66. It must follow the value
// even on a skewed slider.
TEST (DrawingHelpersTest, KnobValueMarkSweepsFromMinus132ToPlus132LinearlyInTheValue)
{
    // The white value mark is the brightest thing on the ridge ring, outside the star cap: find
    // its angle, clockwise from 12 o'clock.
    const auto markAngle = [] (const juce::Image& image, float side)
    {
        // This rebuilds the knob's geometry from the side length. At 120 px, m = 9.09, D = 99.82,
        // centre = 60.0 and ringRadius = 48.41, so the search covers radii from about 36.3 to 46.0
        // px.
        const auto m = side / 13.2f;
        const auto D = side - 2.0f - 2.0f * m;
        const auto centre = 1.0f + m + D * 0.5f;
        const auto ringRadius = (D - 3.0f) * 0.5f;
        float brightest = -1.0f, angle = 0.0f;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto dx = (float) x + 0.5f - centre, dy = (float) y + 0.5f - centre;
                const auto r = std::sqrt (dx * dx + dy * dy);

                if (r < 0.75f * ringRadius || r > 0.95f * ringRadius)
                    continue;

                const auto b = image.getPixelAt (x, y).getPerceivedBrightness();

                if (b > brightest)
                {
                    brightest = b;
                    // Screen y grows downwards, so `atan2(dx, -dy)` is 0 at 12 o'clock and
                    // positive clockwise.
                    angle = juce::radiansToDegrees (std::atan2 (dx, -dy));
                }
            }

        return angle;
    };

    struct Case { double value; float angleDegrees; };

    for (const auto& c : { Case { 0.0, -132.0f }, Case { 1.0, 132.0f }, Case { 0.5, 0.0f }, Case { 0.25, -66.0f },
                           Case { 0.75, 66.0f } })
    {
        // A skewed slider: the mark still follows the value, not the slider's position.
        juce::Slider slider;
        slider.setRange (0.0, 1.0);
        slider.setSkewFactor (0.3);
        slider.setValue (c.value);
        const auto image = paintKnob (slider, { 0, 0, 120, 120 }, 1.0f);
        // 3 degrees of tolerance allows for the pixel grid.
        EXPECT_NEAR (markAngle (image, 120.0f), c.angleDegrees, 3.0f) << "value " << c.value;
    }
}

TEST (DrawingHelpersTest, KnobOfAZeroWidthRangeDrawsAtItsMinimum)
{
    juce::Slider atMinimum;
    atMinimum.setRange (5.0, 6.0);
    atMinimum.setValue (5.0);

    // JUCE asserts on an empty range given to setRange; the range can still arrive this way.
    juce::NormalisableRange<double> empty (5.0, 6.0);
    // Setting `end` directly after construction produces the zero-width range that `setRange`
    // would reject.
    empty.end = 5.0;
    juce::Slider zeroWidth;
    zeroWidth.setNormalisableRange (empty);
    zeroWidth.setValue (5.0);

    const auto box = knobBox (1.0f);
    // A difference of 0 on every channel means the zero-width knob must be pixel-identical to a
    // 5..6 knob at its minimum.
    EXPECT_EQ (guitest::maxChannelDifference (paintKnob (zeroWidth, box, 1.0f), paintKnob (atMinimum, box, 1.0f)), 0);
}

TEST (DrawingHelpersTest, KnobSizeClassChangesAtExactly67_77And88TimesTheScale)
{
    struct Case { int width; float scale; int sizeClass; };

    // The thresholds 67, 77 and 88 px are scaled. At 1.25, 67 becomes 83.75, so 83 is class 0 and
    // 84 is class 1, and 88 becomes exactly 110. At 1.5, 67 becomes 100.5, so 101 is class 1, and
    // 88 becomes 132. A width of 0 is class 0, and 400 is class 3.
    for (const auto& c : { Case { 66, 1.0f, 0 }, Case { 67, 1.0f, 1 }, Case { 76, 1.0f, 1 }, Case { 77, 1.0f, 2 },
                           Case { 87, 1.0f, 2 }, Case { 88, 1.0f, 3 }, Case { 400, 1.0f, 3 }, Case { 0, 1.0f, 0 },
                           Case { 83, 1.25f, 0 }, Case { 84, 1.25f, 1 }, Case { 110, 1.25f, 3 }, Case { 109, 1.25f, 2 },
                           Case { 100, 1.5f, 0 }, Case { 101, 1.5f, 1 }, Case { 132, 1.5f, 3 } })
        EXPECT_EQ (knobSizeClass (c.width, c.scale), c.sizeClass) << c.width << " px at " << c.scale;
}

// Each width falls in a different class, and the golden name is built from that class number, such
// as "knob_class2".
TEST (DrawingHelpersTest, KnobOfEachSizeClassMatchesItsGolden)
{
    // Widths of the four classes at 1.0; their ridges, marks and star caps differ.
    for (const auto width : { 66, 72, 82, 96 })
    {
        juce::Slider slider;
        slider.setRange (0.0, 10.0);
        slider.setValue (2.5);
        const juce::Rectangle<int> box (0, 0, width, width);
        EXPECT_TRUE (guitest::matchesGolden (paintKnob (slider, box, 1.0f), "knob_class" + juce::String (knobSizeClass (width, 1.0f))));
    }
}

TEST (DrawingHelpersTest, KnobInAWideBoxIsCentredFromTheLeftEdgeIgnoringX)
{
    juce::Slider slider;
    slider.setRange (0.0, 1.0);
    slider.setValue (0.5);

    const auto wide = guitest::paintImage (140, 60, [&] (juce::Graphics& g) { drawKnob (g, 30, 0, 100, 50, slider, 1.0f); });
    // Painted bounds use an alpha threshold of 64, so faint edge pixels don't widen them.
    const auto bounds = guitest::paintedBounds (wide, 64);
    // left = trunc((100 + 0.5 - 50) / 2) = 25: the passed x of 30 is not used.
    EXPECT_NEAR (bounds.getCentreX(), 25 + 25, 2);

    // In a box taller than wide, the knob's side is the width and it sits at the passed x and y.
    const auto tall = guitest::paintImage (60, 140, [&] (juce::Graphics& g) { drawKnob (g, 4, 30, 50, 100, slider, 1.0f); });
    const auto tallBounds = guitest::paintedBounds (tall, 64);
    EXPECT_NEAR (tallBounds.getCentreX(), 4 + 25, 2);
    EXPECT_NEAR (tallBounds.getCentreY(), 30 + 25, 2) << "kept at the passed y, not centred vertically";
}

// The pointer is painted at proportion 0.7 on a dark fill, in the rounded knob box at each scale.
TEST (DrawingHelpersTest, RotaryPointerAtEachScaleMatchesItsGolden)
{
    struct Case { float scale; const char* golden; };

    for (const auto& c : { Case { 1.0f, "pointer_100" }, Case { 1.25f, "pointer_125" }, Case { 1.5f, "pointer_150" } })
    {
        const auto box = knobBox (c.scale);
        const auto image = guitest::paintImage (box.getWidth(), box.getHeight(), [&] (juce::Graphics& g)
        {
            g.fillAll (juce::Colour (0xff303030));
            drawRotaryPointer (g, box.getWidth(), box.getHeight(), 0.7f, c.scale);
        });
        EXPECT_TRUE (guitest::matchesGolden (image, c.golden));
    }
}

TEST (DrawingHelpersTest, RotaryPointerKeepsAMinimumWidthAndDrawsNothingWithoutABox)
{
    // A zero width, a zero height, or both, must paint nothing.
    const std::pair<int, int> emptyBoxes[] = { { 0, 0 }, { 0, 30 }, { 30, 0 } };

    for (const auto& [w, h] : emptyBoxes)
    {
        const auto image = guitest::paintImage (40, 40, [w = w, h = h] (juce::Graphics& g) { drawRotaryPointer (g, w, h, 0.5f, 1.0f); });
        EXPECT_EQ (guitest::countPaintedPixels (image), 0) << w << " x " << h;
    }

    // Straight up (proportion 0.5) the bar is a vertical strip at the top centre. Large knobs
    // give it 0.048 rad either side; below the size where a 0.0144 rad reference would be under
    // 1.2 px the angle grows, so that small knobs keep a bar about 4 px wide.
    const auto widthNearTop = [] (int d)
    {
        // Scale 0 is passed so that only the diameter decides the bar's angle. The row at y = 1 is
        // summed by alpha, which gives the bar's width in pixels there.
        const auto image = guitest::paintImage (d, d, [d] (juce::Graphics& g) { drawRotaryPointer (g, d, d, 0.5f, 0.0f); });
        float coverage = 0.0f;

        for (int x = 0; x < d; ++x)
            coverage += image.getPixelAt (x, 1).getFloatAlpha();

        return coverage;
    };

    // The centre of row 1 lies at y = 1.5, so it is d / 2 - 1.5 from the centre: 18.5 px at d =
    // 40. That gives 2 * 18.5 * tan(0.1), about 3.7 px.
    const auto smallWidth = 2.0f * 18.5f * std::tan (0.1f);   // d = 40: r = 20, half-angle 0.1 rad
    EXPECT_NEAR (widthNearTop (40), smallWidth, 0.4f);
    // At d = 60 the bar must keep about the same width as at 40.
    EXPECT_NEAR (widthNearTop (60), smallWidth, 0.4f);
    // At d = 200, the row is 98.5 px from the centre, so 2 * 98.5 * tan(0.048) is about 9.5 px.
    EXPECT_NEAR (widthNearTop (200), 2.0f * 98.5f * std::tan (0.048f), 0.5f);
}
