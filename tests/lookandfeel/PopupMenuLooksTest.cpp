// Popup-menu painting of the context-menu, toolbar, overlay and main looks: row heights, fonts,
// separators, backgrounds, and that JUCE's own menu path reaches the overrides.
#include "LookTestHelpers.h"
#include "gui/lookandfeel/LookAndFeelContextMenu.h"
#include "gui/lookandfeel/LookAndFeelCustom.h"
#include "gui/lookandfeel/LookAndFeelOverlay.h"
#include "gui/lookandfeel/LookAndFeelToolbar.h"

namespace
{
    struct Size { int width; int height; };

    // getIdealPopupMenuItemSize fills width and height through reference arguments. Zero
    // initialisation leaves both at 0 if either is never written.
    Size idealSize (juce::LookAndFeel& look, bool separator, int standardHeight)
    {
        Size s {};
        look.getIdealPopupMenuItemSize ("Item", separator, standardHeight, s.width, s.height);
        return s;
    }
}

TEST (PopupMenuLooksTest, RowHeightsPerLookScaleAndStandardHeight)
{
    struct Case { const char* look; float scale; int standard; int row; int separator; };
    // Each case gives a look name, a scale, a standard height, and the expected item and separator
    // heights.
    const Case cases[] = {
        { "context", 1.0f,  0, 21, 10 }, { "context", 1.25f, 0, 26, 10 }, { "context", 1.5f, 0, 32, 10 },
        { "context", 1.5f, 20, 23, 10 },  // the standard height only limits the font
        { "toolbar", 1.0f,  0, 21, 10 }, { "toolbar", 1.25f, 0, 26, 10 }, { "toolbar", 1.5f, 0, 32, 10 },
        { "toolbar", 1.0f, 24, 21, 12 },  // rows ignore the standard height, separators do not
        { "overlay", 1.0f,  0, 18, 10 }, { "overlay", 1.25f, 0, 23, 10 }, { "overlay", 1.5f, 0, 27, 10 },
        { "overlay", 1.25f, 24, 24, 12 },
    };

    for (const auto& c : cases)
    {
        LookAndFeelContextMenu context;
        LookAndFeelToolbar toolbar;
        LookAndFeelOverlay overlay;
        // All three looks are built on every pass. One is chosen by name through their shared
        // ScalableLookAndFeel base, so its scale can be set.
        juce::ScalableLookAndFeel* look = std::string (c.look) == "context" ? (juce::ScalableLookAndFeel*) &context
                                        : std::string (c.look) == "toolbar" ? (juce::ScalableLookAndFeel*) &toolbar
                                                                             : (juce::ScalableLookAndFeel*) &overlay;
        look->scale = c.scale;
        const auto item = idealSize (*look, false, c.standard);
        EXPECT_EQ (item.height, c.row) << c.look << " " << c.scale << " " << c.standard;
        EXPECT_EQ (idealSize (*look, true, c.standard).height, c.separator) << c.look;
        // The item width must exceed twice the row height, since it is the text width added to two
        // row heights.
        EXPECT_GT (item.width, 2 * c.row) << c.look;   // text width plus twice the row height
    }

    LookAndFeelOverlay overlay;
    // The separator widths match 50 s rounded to the nearest pixel, with 62.5 giving 63.
    for (auto [scale, width] : { std::pair { 1.0f, 50 }, { 1.25f, 63 }, { 1.5f, 75 } })
    {
        overlay.scale = scale;
        EXPECT_EQ (idealSize (overlay, true, 0).width, width);
    }
}

TEST (PopupMenuLooksTest, SeparatorLinesStopShortOfEachSide)
{
    struct Case { const char* look; float scale; int inset; juce::uint32 upper; juce::uint32 lower; };
    // Each case gives the expected side inset and the colours of the upper and lower separator
    // rows. The toolbar inset is 15 s rounded: 15, 19 and 23.
    const Case cases[] = {
        { "context", 1.0f, 4, 0x20000000, 0x10ffffff }, { "context", 1.5f, 4, 0x20000000, 0x10ffffff },
        { "toolbar", 1.0f, 15, 0x33000000, 0x22ffffff }, { "toolbar", 1.25f, 19, 0x33000000, 0x22ffffff },
        { "toolbar", 1.5f, 23, 0x33000000, 0x22ffffff },
    };

    for (const auto& c : cases)
    {
        LookAndFeelContextMenu context;
        LookAndFeelToolbar toolbar;
        // A ternary cannot mix the two look types directly, so the context menu look is cast to
        // the shared base.
        juce::ScalableLookAndFeel& look = std::string (c.look) == "context" ? (juce::ScalableLookAndFeel&) context : toolbar;
        look.scale = c.scale;

        const auto image = guitest::paintImage (120, 10, [&] (juce::Graphics& g)
        {
            // The item is a separator and active, with no text, shortcut, icon or text colour.
            look.drawPopupMenuItem (g, { 0, 0, 120, 10 }, true, true, false, false, false, {}, {}, nullptr, nullptr);
        });
        // The painted area must be two rows, at y 4 and y 5, with the inset kept clear on both
        // sides.
        EXPECT_EQ (guitest::paintedBounds (image), juce::Rectangle<int> (c.inset, 4, 120 - 2 * c.inset, 2)) << c.look << c.scale;
        EXPECT_TRUE (guitest::pixelIs (image, c.inset, 4, juce::Colour (c.upper), 1)) << c.look;
        // The lower row is checked at its right end, which is the last column before the right
        // inset.
        EXPECT_TRUE (guitest::pixelIs (image, 119 - c.inset, 5, juce::Colour (c.lower), 1)) << c.look;
    }
}

TEST (PopupMenuLooksTest, HighlightedInactiveRowsKeepAnOpaqueFillAndDimText)
{
    LookAndFeelContextMenu look;
    const juce::Colour given (0xff00ff00);

    struct Case { bool highlighted; bool active; };
    // The cases cover all four combinations of highlighted and active.
    for (const auto& c : { Case { false, true }, Case { true, true }, Case { true, false }, Case { false, false } })
    {
        const auto image = guitest::paintImage (200, 21, [&] (juce::Graphics& g)
        {
            // The item is ticked, has no submenu, and uses a wide caption. The given colour is
            // passed as the text colour.
            look.drawPopupMenuItem (g, { 0, 0, 200, 21 }, false, c.active, c.highlighted, true, false,
                                    "MMMMMMMM", {}, nullptr, &given);
        });
        // The row reduced by one pixel is filled when highlighted, whatever the activity.
        EXPECT_EQ (guitest::pixelAt (image, 0, 0).getAlpha(), 0);
        if (c.highlighted)
            EXPECT_TRUE (guitest::pixelIs (image, 199 - 2, 10, juce::Colour (0xffe0e0e0)));
        else
            EXPECT_EQ (guitest::pixelAt (image, 197, 10).getAlpha(), 0);

        // The caller's colour only when not highlighted; 30 % when inactive.
        const auto text = looktest::boundsOfColour (image, given, 60);
        // Text in the caller's colour must appear only when the item is active and not
        // highlighted.
        EXPECT_EQ (text.isEmpty(), c.highlighted || ! c.active) << c.highlighted << c.active;
        // The tick sits in the left strip of min(h × 5/4, w) = 23 px less 4 px each side.
        EXPECT_TRUE (juce::Rectangle<int> (4, 4, 16, 13).contains (
            guitest::paintedBounds (guitest::paintImage (22, 21, [&] (juce::Graphics& g)
            {
                // The same item is repainted ticked, without text, into a 22-pixel-wide image. The
                // crop keeps only the tick strip for the containment check.
                look.drawPopupMenuItem (g, { 0, 0, 200, 21 }, false, c.active, false, true, false, {}, {}, nullptr, &given);
            }))));
    }
}

TEST (PopupMenuLooksTest, BackgroundsOfEachLook)
{
    LookAndFeelContextMenu context;
    LookAndFeelToolbar toolbar;
    LookAndFeelCustom custom;
    LookAndFeelOverlay overlay;

    auto background = [] (juce::LookAndFeel& look)
    {
        return guitest::paintImage (60, 40, [&] (juce::Graphics& g) { look.drawPopupMenuBackground (g, 60, 40); });
    };

    // The context menu background is checked at two opposite corners.
    const auto plain = background (context);
    EXPECT_TRUE (guitest::pixelIs (plain, 0, 0, juce::Colours::white));
    EXPECT_TRUE (guitest::pixelIs (plain, 59, 39, juce::Colours::white));
    EXPECT_TRUE (guitest::pixelIs (background (overlay), 0, 20, juce::Colour (0xff383838)));

    // Framed: a dark one-pixel frame with a light line along the top and the left.
    const auto bg = juce::Colour (0xff323232);
    const auto framed = background (toolbar);
    EXPECT_TRUE (guitest::pixelIs (framed, 30, 20, bg));
    // The right column and the bottom row must show the background overlaid with a translucent
    // dark frame.
    EXPECT_TRUE (guitest::pixelIs (framed, 59, 20, bg.overlaidWith (juce::Colour (0x33000000)), 1));
    EXPECT_TRUE (guitest::pixelIs (framed, 30, 39, bg.overlaidWith (juce::Colour (0x33000000)), 1));
    // The top row and the left column must be brighter than the plain background.
    EXPECT_GT (guitest::pixelAt (framed, 30, 0).getBrightness(), bg.getBrightness());
    EXPECT_GT (guitest::pixelAt (framed, 0, 20).getBrightness(), bg.getBrightness());
    EXPECT_TRUE (guitest::pixelIs (background (custom), 30, 20, juce::Colour (0xff151515)));
}

TEST (PopupMenuLooksTest, SectionHeaderStartsAFewPixelsInAtTheBottomOfItsRow)
{
    // Each scale is paired with the expected left inset of the header text.
    for (auto [scale, inset] : { std::pair { 1.0f, 4 }, { 1.25f, 5 }, { 1.5f, 6 } })
    {
        LookAndFeelContextMenu look;
        look.scale = scale;
        // A header colour is set so that the text is painted. All non-transparent pixels then
        // count as text.
        look.setColour (juce::PopupMenu::headerTextColourId, juce::Colour (0xff00ff00));
        // The row height is 21 s rounded, which gives 21, 26 and 32.
        const int h = juce::roundToInt (21 * scale);
        const auto image = guitest::paintImage (200, h, [&] (juce::Graphics& g)
        {
            look.drawPopupMenuSectionHeader (g, { 0, 0, 200, h }, "User Interface Scale");
        });
        const auto text = guitest::paintedBounds (image);
        EXPECT_GE (text.getX(), inset) << scale;
        EXPECT_LE (text.getX(), inset + 2) << scale;
        // The text must end by 80 % of the row height plus one pixel. That gives 17, 21 and 26.
        EXPECT_LE (text.getBottom(), (int) (h * 0.8f) + 1) << scale;
    }
}

TEST (PopupMenuLooksTest, JuceMenusReachTheOverridesThroughTheirOptionForms)
{
    // JUCE 7's menu window calls the "...WithOptions" forms; their defaults forward to the forms
    // the looks override. A real menu shown inside a parent component proves the whole path.
    LookAndFeelContextMenu look;
    look.scale = 1.25f;

    juce::Component parent;
    parent.setSize (400, 400);
    juce::PopupMenu menu;
    // The look is set on the menu itself, so the menu's window and item components paint with it.
    menu.setLookAndFeel (&look);
    menu.addSectionHeader ("User Interface Scale");
    menu.addItem (1, "100%", true, true);
    menu.addSeparator();
    menu.addItem (2, "Paste State", false);

    // A parent component is given, so the menu window becomes a child of that parent rather than a
    // desktop window.
    menu.showMenuAsync (juce::PopupMenu::Options().withParentComponent (&parent).withTargetScreenArea ({ 10, 10, 1, 1 }));
    // The menu window is created asynchronously, so the test polls until the parent has a child.
    ASSERT_TRUE (guitest::waitUntil ([&] { return parent.getNumChildComponents() > 0; }));

    auto* window = parent.getChildComponent (0);
    std::vector<int> rowHeights;
    // The window's children are the header, the ticked item, the separator and the inactive item,
    // in that order.
    for (auto* child : window->getChildren())
        rowHeights.push_back (child->getHeight());
    // Items follow the font (26 at 125 %), the separator is 10.
    EXPECT_EQ (rowHeights, (std::vector<int> { 39, 26, 10, 26 }));   // JUCE adds half to a header

    const auto image = guitest::snapshot (*window);
    // Near the top edge, at the middle column, the background must be white.
    EXPECT_TRUE (guitest::pixelIs (image, window->getWidth() / 2, 2, juce::Colours::white));

    // The menu is dismissed, and the test waits until the window has left the parent before the
    // parent goes out of scope.
    juce::PopupMenu::dismissAllActiveMenus();
    guitest::waitUntil ([&] { return parent.getNumChildComponents() == 0; });
}
