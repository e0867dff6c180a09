// Every embedded image at its exact pixel size for each interface scale: the editor's size and
// all of its layout follow from these sizes.
#include "BinaryData.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

namespace
{
    struct Size { int width, height; };

    // One row per image drawn at three interface scales. The name is the resource stem to which
    // the test appends _100_png, _125_png or _150_png, and the role only labels failure messages.
    struct ImageSizes
    {
        const char* role;
        const char* name;
        Size at100, at125, at150;
    };

    // The LED strip's heights are six times its widths at every scale (156 = 6 × 26, 192 = 6 × 32,
    // 234 = 6 × 39), which the square-frame test below relies on.
    const ImageSizes threeScaleImages[] = {
        { "small square button, blue", "squareButtonBlue", { 22, 23 }, { 28, 29 }, { 33, 34 } },
        { "small square button, red", "squareButtonRed", { 22, 23 }, { 28, 29 }, { 33, 34 } },
        { "small square button, dark", "squareButtonDark", { 22, 23 }, { 28, 29 }, { 33, 34 } },
        { "wide button, blue", "toggleFaceBlue", { 71, 23 }, { 89, 29 }, { 106, 34 } },
        { "wide button, red", "toggleFaceRed", { 71, 23 }, { 89, 29 }, { 106, 34 } },
        { "wide button, dark", "toggleFaceDark", { 71, 23 }, { 89, 29 }, { 106, 34 } },
        { "LED strip of six square frames", "ledStrip", { 26, 156 }, { 32, 192 }, { 39, 234 } },
        { "small dark box (value label)", "labelFace", { 55, 21 }, { 68, 26 }, { 82, 31 } },
        { "gain-reduction meter face, first", "grMeterFaceA", { 67, 117 }, { 84, 147 }, { 101, 176 } },
        { "gain-reduction meter face, second", "grMeterFaceB", { 67, 117 }, { 84, 147 }, { 101, 176 } },
        { "tall glass face of the meters", "meterGlassFace", { 157, 431 }, { 197, 539 }, { 235, 647 } },
        { "narrow panel: HF limiter", "panelHfLimiter", { 104, 500 }, { 130, 625 }, { 156, 750 } },
        { "narrow panel: output section", "panelOutput", { 104, 500 }, { 130, 625 }, { 156, 750 } },
        { "wide panel: compressor", "panelCompressor", { 192, 500 }, { 240, 625 }, { 288, 750 } },
        { "wide panel: peak limiter and clipper", "panelPeakLimiter", { 192, 500 }, { 240, 625 }, { 288, 750 } },
        { "wide panel: meter section", "panelMeters", { 192, 500 }, { 240, 625 }, { 288, 750 } },
    };

    // These names are complete resource names and are looked up as they stand, with no scale
    // suffix appended.
    const struct { const char* role; const char* name; Size size; } oneSizeImages[] = {
        { "plain black tile", "blackTile_png", { 50, 50 } },
        { "knob image", "knobCap_png", { 200, 200 } },
        { "knob texture", "knobTexture_png", { 800, 800 } },
    };

    // Returns an invalid image when no resource has this name. Otherwise getNamedResource fills in
    // size, and the bytes go to JUCE's format detection, which also yields an invalid image if
    // they don't decode.
    juce::Image decode (const juce::String& resourceName)
    {
        int size = 0;
        const auto* data = BinaryData::getNamedResource (resourceName.toRawUTF8(), size);

        if (data == nullptr)
            return {};

        return juce::ImageFileFormat::loadFrom (data, (size_t) size);
    }

    // ASSERT_TRUE returns from this helper only. A missing image therefore skips its own width and
    // height checks, while the caller's loop goes on with the next image.
    void expectSize (const juce::String& resourceName, const char* role, Size expected)
    {
        const auto image = decode (resourceName);
        ASSERT_TRUE (image.isValid()) << role << ": " << resourceName << " is not embedded or does not decode";
        EXPECT_EQ (image.getWidth(), expected.width) << role << ": " << resourceName;
        EXPECT_EQ (image.getHeight(), expected.height) << role << ": " << resourceName;
    }
}

TEST (EmbeddedImagesTest, EveryImageHasItsPixelSizeAtEachScale)
{
    // 16 rows times three scales give 48 resources; with the three one-size images that makes the
    // 51 counted by the next test.
    for (const auto& image : threeScaleImages)
    {
        expectSize (juce::String (image.name) + "_100_png", image.role, image.at100);
        expectSize (juce::String (image.name) + "_125_png", image.role, image.at125);
        expectSize (juce::String (image.name) + "_150_png", image.role, image.at150);
    }

    for (const auto& image : oneSizeImages)
        expectSize (image.name, image.role, image.size);
}

TEST (EmbeddedImagesTest, FiftyOneImagesAreEmbedded)
{
    int pngs = 0;

    // Counts every resource whose original file name ends in .png in any letter case, so an extra
    // or dropped picture fails here even if each listed size still matches.
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
        pngs += juce::String (BinaryData::originalFilenames[i]).endsWithIgnoreCase (".png") ? 1 : 0;

    EXPECT_EQ (pngs, 51);
}

TEST (EmbeddedImagesTest, LedFramesAreSquareAndTheLitOnesDiffer)
{
    for (const char* name : { "ledStrip_100_png", "ledStrip_125_png", "ledStrip_150_png" })
    {
        const auto strip = decode (name);
        ASSERT_TRUE (strip.isValid()) << name;
        // n is the edge of one frame; six square frames stacked vertically need a height of 6n.
        const int n = strip.getWidth();
        ASSERT_EQ (strip.getHeight(), 6 * n) << name;

        // The centre of each frame: off is dark, the five lit colours are bright and distinct.
        std::vector<juce::Colour> centres;

        for (int frame = 0; frame < 6; ++frame)
            centres.push_back (strip.getPixelAt (n / 2, frame * n + n / 2));

        EXPECT_LT (centres[0].getPerceivedBrightness(), 0.3f) << name << ": the unlit frame";

        for (int frame = 1; frame < 6; ++frame)
        {
            EXPECT_GT (centres[(size_t) frame].getPerceivedBrightness(), 0.5f) << name << ": frame " << frame;

            // Each lit frame is compared only with the lit frames before it, so each pair is
            // checked once and the unlit frame 0 is left out.
            for (int other = 1; other < frame; ++other)
                EXPECT_NE (centres[(size_t) frame], centres[(size_t) other]) << name << ": frames " << other << " and " << frame;
        }
    }
}

// The meter faces are drawn by components that declare themselves opaque, so JUCE paints nothing
// beneath them: a see-through pixel in one of these faces would show whatever the buffer held.
TEST (EmbeddedImagesTest, FacesOfOpaqueMeterComponentsHaveNoSeeThroughPixel)
{
    for (const char* name : { "grMeterFaceA", "grMeterFaceB", "meterGlassFace" })
        for (const char* percent : { "100", "125", "150" })
        {
            const auto resource = juce::String (name) + "_" + percent + "_png";
            const auto image = decode (resource);
            ASSERT_TRUE (image.isValid()) << resource;

            int seeThrough = 0;
            // Any alpha below 255 counts, however faint.
            for (int y = 0; y < image.getHeight(); ++y)
                for (int x = 0; x < image.getWidth(); ++x)
                    seeThrough += image.getPixelAt (x, y).getAlpha() < 255 ? 1 : 0;

            EXPECT_EQ (seeThrough, 0) << resource;
        }
}
