// The GUI test harness itself: snapshots, probes and the golden comparison with its failure
// pictures.
#include "GuiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    // Goldens are rewritten only when the variable is exactly 1; when it is unset or has any other
    // value, the images are compared.
    bool updatingGoldens()
    {
        return juce::SystemStats::getEnvironmentVariable ("VANTEL_UPDATE_GOLDEN", {}) == "1";
    }

    // Paints one 4 by 5 rectangle at (2, 3), so the snapshot checks have known answers: those
    // bounds and 4 × 5 = 20 painted pixels.
    struct Square : juce::Component
    {
        void paint (juce::Graphics& g) override
        {
            g.setColour (juce::Colour (0xff2050a0));
            g.fillRect (2, 3, 4, 5);
        }
    };

    // A 24 by 24 picture of a disc inset by 2 px. Only the colour varies, so two circles differ in
    // colour alone.
    juce::Image circle (juce::Colour colour)
    {
        return guitest::paintImage (24, 24, [colour] (juce::Graphics& g)
        {
            g.setColour (colour);
            g.fillEllipse (2.0f, 2.0f, 20.0f, 20.0f);
        });
    }
}

TEST (GuiHarnessTest, SnapshotProbesAndBoundsSeeWhatWasPainted)
{
    Square square;
    square.setSize (10, 10);

    const auto image = guitest::snapshot (square);
    EXPECT_EQ (image.getBounds(), juce::Rectangle<int> (0, 0, 10, 10));
    EXPECT_TRUE (guitest::pixelIs (image, 2, 3, juce::Colour (0xff2050a0)));
    EXPECT_TRUE (guitest::pixelIs (image, 0, 0, juce::Colours::transparentBlack));
    EXPECT_FALSE (guitest::pixelIs (image, 0, 0, juce::Colours::white));
    EXPECT_FALSE (guitest::pixelIs (image, 10, 0, juce::Colours::transparentBlack)) << "outside the image";
    EXPECT_EQ (guitest::paintedBounds (image), juce::Rectangle<int> (2, 3, 4, 5));
    EXPECT_EQ (guitest::countPaintedPixels (image), 20);

    const auto zoomed = guitest::snapshot (square, 1.5f);
    EXPECT_EQ (zoomed.getBounds(), juce::Rectangle<int> (0, 0, 15, 15));
    // At 1.5 the rectangle spans x 3 to 9 and y 4.5 to 12; the half-covered row 4 counts as
    // painted, giving (3, 4, 6, 8).
    EXPECT_EQ (guitest::paintedBounds (zoomed), juce::Rectangle<int> (3, 4, 6, 8));
}

TEST (GuiHarnessTest, GoldenComparisonToleratesSmallDifferencesAndShowsLargeOnes)
{
    const auto golden = circle (juce::Colour (0xffc04020));
    ASSERT_TRUE (guitest::matchesGolden (golden, "harness_circle"));

    // In update mode only the first comparison runs, because the tolerance and failure-picture
    // checks below need a real comparison.
    if (updatingGoldens())
        return;

    EXPECT_TRUE (guitest::matchesGolden (circle (juce::Colour (0xffc44422)), "harness_circle"))
        << "a difference of 4 per channel is within the tolerance";

    const auto actual = guitest::outputFolder().getChildFile ("harness_circle.actual.png");
    const auto diff = guitest::outputFolder().getChildFile ("harness_circle.diff.png");
    // A passing comparison leaves no .actual.png behind.
    EXPECT_FALSE (actual.exists());

    EXPECT_FALSE (guitest::matchesGolden (circle (juce::Colour (0xff2040c0)), "harness_circle"));
    EXPECT_TRUE (actual.existsAsFile());
    ASSERT_TRUE (diff.existsAsFile());

    const auto written = juce::ImageFileFormat::loadFrom (actual);
    EXPECT_EQ (written.getBounds(), golden.getBounds());
    const auto diffImage = juce::ImageFileFormat::loadFrom (diff);
    // (12, 12) is the disc's centre, where the two colours differ; (0, 0) lies outside the disc in
    // both pictures.
    EXPECT_GT (diffImage.getPixelAt (12, 12).getRed(), 96) << "differing pixels are red";
    EXPECT_EQ (diffImage.getPixelAt (0, 0).getRed(), 0) << "equal transparent pixels are dark";

    EXPECT_FALSE (guitest::matchesGolden (guitest::paintImage (20, 24, [] (juce::Graphics&) {}), "harness_circle"))
        << "a picture of another size never matches";
    EXPECT_FALSE (guitest::matchesGolden (golden, "harness_no_such_golden"));
    // A missing golden fails the comparison and still writes the actual picture.
    EXPECT_TRUE (guitest::outputFolder().getChildFile ("harness_no_such_golden.actual.png").existsAsFile());
}
