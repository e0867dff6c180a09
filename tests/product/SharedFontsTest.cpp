/*
 * Exercises the lifetime of the shared font holder and of the shared image cache. getInstance
 * builds one holder and keeps returning it until deleteInstance. The font helpers clamp heights,
 * and SharedImages decodes each picture once until release empties it. Each test deletes or
 * releases at its start and end, because both are process-wide.
 */
#include "BinaryData.h"
#include "gui/widgets/DrawingHelpers.h"
#include "gui/widgets/SharedFonts.h"
#include "gui/widgets/SharedImages.h"

#include <gtest/gtest.h>

TEST (SharedFontsTest, HolderIsSharedUntilDeletedThenBuiltAgain)
{
    SharedFonts::deleteInstance();
    EXPECT_FALSE (SharedFonts::hasInstance());

    auto* first = SharedFonts::getInstance();
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (SharedFonts::getInstance(), first);

   #if VANTEL_EMBEDDED_FONTS
    ASSERT_NE (first->regular, nullptr);
    ASSERT_NE (first->semiBold, nullptr);
    EXPECT_EQ (first->regular->getName(), "Open Sans");
    EXPECT_NE (first->regular, first->semiBold);
    // getSemiBoldFont builds its font on the holder's semiBold typeface, so the pointer is that
    // same object.
    EXPECT_EQ (getSemiBoldFont (12.0f).getTypefacePtr(), first->semiBold);
    ASSERT_NE (first->icons, nullptr);
    EXPECT_EQ (getIconTypeface(), first->icons);
   #endif

    SharedFonts::deleteInstance();
    EXPECT_FALSE (SharedFonts::hasInstance());
    SharedFonts::deleteInstance();   // deleting nothing is harmless

    // After deletion getInstance builds a fresh holder, which is deleted again so that none leaks
    // into later tests.
    EXPECT_NE (SharedFonts::getInstance(), nullptr);
    SharedFonts::deleteInstance();
}

TEST (SharedFontsTest, FontHeightsStayWithinJuceLimits)
{
    // Heights are clamped to 0.1..10000: 0 rises to 0.1, 20000 falls to 10000, and 13 passes
    // unchanged.
    EXPECT_FLOAT_EQ (getRegularFont (0.0f).getHeight(), 0.1f);
    EXPECT_FLOAT_EQ (getRegularFont (20000.0f).getHeight(), 10000.0f);
    EXPECT_FLOAT_EQ (getSemiBoldFont (13.0f).getHeight(), 13.0f);
    SharedFonts::deleteInstance();
}
TEST (SharedImagesTest, EachPictureIsDecodedOnceAndSharedUntilReleased)
{
    SharedImages::release();
    const auto first = SharedImages::get (BinaryData::knobCap_png, BinaryData::knobCap_pngSize);
    ASSERT_TRUE (first.isValid());
    EXPECT_EQ (first.getWidth(), 200);
    EXPECT_EQ (SharedImages::get (BinaryData::knobCap_png, BinaryData::knobCap_pngSize).getPixelData(), first.getPixelData());
    // A null pointer gives an invalid image and adds no entry, so the count stays at 1.
    EXPECT_FALSE (SharedImages::get (nullptr, 0).isValid());
    EXPECT_EQ (SharedImages::size(), 1);

    SharedImages::release();
    EXPECT_EQ (SharedImages::size(), 0);
    // After release the same bytes are decoded again into new pixel data.
    EXPECT_NE (SharedImages::get (BinaryData::knobCap_png, BinaryData::knobCap_pngSize).getPixelData(), first.getPixelData());
    SharedImages::release();
}
