/*
 * Builds each look from allLookKinds and asks it for four fonts that differ in family, size and
 * style. The singleton must exist even in builds that then skip because the fonts are not
 * embedded. The final count ties the rule to the exact number of looks in the factory list.
 */
#include "LookAndFeelFactories.h"
#include "gui/widgets/SharedFonts.h"

#include <gtest/gtest.h>

// Seventeen looks answer every typeface request with the shared Open Sans Regular face; the
// overlay-button and big-label looks keep JUCE's answer.
TEST (TypefaceRuleTest, SeventeenLooksAnswerOpenSansRegularWhateverIsAsked)
{
    auto* fonts = SharedFonts::getInstance();
    ASSERT_NE (fonts, nullptr);
   #if ! VANTEL_EMBEDDED_FONTS
    GTEST_SKIP() << "fonts not embedded in this build";
   #endif

    const juce::Font asked[] = {
        juce::Font (13.0f),
        juce::Font ("Courier", 20.0f, juce::Font::bold),
        juce::Font ("DejaVu Serif", 9.0f, juce::Font::italic | juce::Font::underlined),
        juce::Font (juce::Font::getDefaultMonospacedFontName(), 40.0f, juce::Font::plain),
    };

    int answeringRegular = 0;
    for (const auto& kind : allLookKinds())
    {
        const auto look = kind.make();
        const std::string name = kind.name;
        // Looks are picked out by factory name, so renaming either class moves it into the checked
        // set.
        const bool keepsJuce = name == "LookAndFeelOverlayButton" || name == "LookAndFeelBigLabel";

        for (const auto& font : asked)
        {
            const auto face = look->getTypefaceForFont (font);
            if (keepsJuce)
                EXPECT_NE (face, fonts->regular) << name;
            else
                EXPECT_EQ (face, fonts->regular) << name << " " << font.getTypefaceName();
        }
        answeringRegular += keepsJuce ? 0 : 1;
    }
    EXPECT_EQ (answeringRegular, 17);
}
