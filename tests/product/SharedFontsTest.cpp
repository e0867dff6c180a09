#include "gui/widgets/SharedFonts.h"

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
    EXPECT_EQ (getSemiBoldFont (12.0f).getTypefacePtr(), first->semiBold);
   #endif

    SharedFonts::deleteInstance();
    EXPECT_FALSE (SharedFonts::hasInstance());
    SharedFonts::deleteInstance();   // deleting nothing is harmless

    EXPECT_NE (SharedFonts::getInstance(), nullptr);
    SharedFonts::deleteInstance();
}

TEST (SharedFontsTest, FontHeightsStayWithinJuceLimits)
{
    EXPECT_FLOAT_EQ (getRegularFont (0.0f).getHeight(), 0.1f);
    EXPECT_FLOAT_EQ (getRegularFont (20000.0f).getHeight(), 10000.0f);
    EXPECT_FLOAT_EQ (getSemiBoldFont (13.0f).getHeight(), 13.0f);
    SharedFonts::deleteInstance();
}
