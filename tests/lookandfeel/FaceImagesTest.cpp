// Which pre-drawn face a look picks for its scale, and how the face is stretched.
#include "LookTestHelpers.h"
#include "gui/lookandfeel/FaceImages.h"
#include "gui/lookandfeel/LookAndFeelCustom.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
    // Decodes the embedded PNG bytes through the image cache, so the same face asked for again
    // inside a loop reuses one decoded image.
    juce::Image decoded (const orvane::faces::EmbeddedPng& png)
    {
        return juce::ImageCache::getFromMemory (png.data, png.size);
    }
}

TEST (FaceImagesTest, ExactScalesPickTheirFaceAndAnyOtherTheHundredPercentFace)
{
    // index is the face picked, cap its cap width and height the height of the dark toggle face at
    // that index; every expected cap fits truncating 10.5 × scale, e.g. 1.3 gives 13.65, so 13,
    // and 2.0 gives 21.
    struct Case { float scale; int index; int cap; int height; };
    // 1.2499 is within a hair of 1.25 yet still expects face 0: only an exact scale selects its
    // own face.
    const Case cases[] = {
        { 1.0f,  0, 10, 23 },
        { 1.25f, 1, 13, 29 },
        { 1.5f,  2, 15, 34 },
        { 1.3f,  0, 13, 23 },   // not exactly 1.25: the 100 % face, caps still follow the scale
        { 2.0f,  0, 21, 23 },
        { 1.2499f, 0, 13, 23 },
    };

    for (const auto& c : cases)
    {
        const auto choice = orvane::faces::choose (c.scale);
        EXPECT_EQ (choice.index, c.index) << c.scale;
        EXPECT_EQ (choice.capWidth, c.cap) << c.scale;
        EXPECT_EQ (decoded (orvane::faces::toggleDark()[(size_t) choice.index]).getHeight(), c.height) << c.scale;
    }
}

TEST (FaceImagesTest, FacesKeepTheirCapsAndHeightAndStretchTheMiddle)
{
    for (float scale : { 1.0f, 1.25f, 1.5f, 1.3f, 2.0f })
    {
        const auto choice = orvane::faces::choose (scale);
        const auto source = decoded (orvane::faces::label()[(size_t) choice.index]);
        ASSERT_TRUE (source.isValid());

        const int width = 160;
        // The label faces are drawn alone, without a component, so only drawStretched decides
        // which pixels of the 160 px wide image are painted.
        const auto drawn = guitest::paintImage (width, 60, [&] (juce::Graphics& g)
        {
            orvane::faces::drawStretched (g, orvane::faces::label(), scale, width);
        });

        EXPECT_EQ (guitest::paintedBounds (drawn), juce::Rectangle<int> (0, 0, width, source.getHeight())) << scale;

        // The caps are copied pixel for pixel at both ends.
        for (int y = 0; y < source.getHeight(); ++y)
            for (int x = 0; x < choice.capWidth; ++x)
            {
                // The right cap is checked against the source's last capWidth columns, shifted so
                // they end at the drawn width; tolerance 1 allows for rounding in the copy.
                const auto right = source.getWidth() - choice.capWidth + x;
                EXPECT_TRUE (guitest::pixelIs (drawn, x, y, source.getPixelAt (x, y), 1)) << scale << " left " << x << "," << y;
                EXPECT_TRUE (guitest::pixelIs (drawn, width - choice.capWidth + x, y, source.getPixelAt (right, y), 1))
                    << scale << " right " << x << "," << y;
            }
    }
}

TEST (FaceImagesTest, AScaleWrittenByTheOwnerTakesEffectAtTheNextPaint)
{
    LookAndFeelCustom look;
    EXPECT_EQ (look.scale, 1.0f);

    looktest::WithLook<juce::ToggleButton> button (look, 120, 40);
    // The expected heights follow written: 1.3 falls back to the 100 % face, so the height drops
    // from 34 back to 23.
    const int heights[] = { 23, 29, 34, 23 };
    const float written[] = { 1.0f, 1.25f, 1.5f, 1.3f };

    for (int i = 0; i < 4; ++i)
    {
        look.scale = written[i];
        EXPECT_EQ (guitest::paintedBounds (looktest::paint (*button)).getHeight(), heights[i]) << written[i];
    }
}
