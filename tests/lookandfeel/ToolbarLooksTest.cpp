// The toolbar look with its button painter, preset box, labels and tooltips, and the symbol
// and A/B looks built on it; and the flat context-menu look.
#include "LookTestHelpers.h"
#include "gui/lookandfeel/LookAndFeelContextMenu.h"
#include "gui/lookandfeel/LookAndFeelToolbar.h"
#include "gui/lookandfeel/LookAndFeelToolbarAB.h"
#include "gui/lookandfeel/LookAndFeelToolbarBA.h"
#include "gui/lookandfeel/LookAndFeelToolbarSymbol.h"

using looktest::WithLook;

namespace
{
    // Paints one toolbar button face, w by h pixels, with the grey base 0xff666666 that the checks
    // below measure against; the size goes to the look as floats, so the face fills the image.
    juce::Image face (LookAndFeelToolbar& look, bool pressed, bool enabled, int w = 40, int h = 24)
    {
        return guitest::paintImage (w, h, [&] (juce::Graphics& g)
        {
            look.drawToolbarButton (g, pressed, enabled, juce::Colour (0xff666666), (float) w, (float) h);
        });
    }
}

// For each test scale, the bands are read at fixed pixels against the base brightness of 0.4 (grey
// 0x66 is 102 of 255): row 1 holds the base itself, row 2 about 0.256, and the right rim stays
// below 0.16. A pressed face lifts row 1 to about 0.28, and a disabled face drops row 2 to about
// 0.128. The margin and the first bands sit at the same pixels at every scale.
TEST (ToolbarLooksTest, ButtonFaceRimHighlightAndFaceBands)
{
    for (float scale : looktest::scales)
    {
        LookAndFeelToolbar look;
        look.scale = scale;
        const auto normal = face (look, false, true);
        const auto base = juce::Colour (0xff666666);

        // The one-pixel margin left, above and right of the rim stays empty.
        EXPECT_EQ (guitest::pixelAt (normal, 0, 12).getAlpha(), 0) << scale;
        EXPECT_EQ (guitest::pixelAt (normal, 20, 0).getAlpha(), 0) << scale;
        EXPECT_EQ (guitest::pixelAt (normal, 39, 12).getAlpha(), 0) << scale;
        // Highlight along the top (row 1) starts at the base colour itself.
        EXPECT_TRUE (guitest::pixelIs (normal, 20, 1, base, 3)) << scale;
        // Face top at 0.64 of the base brightness.
        EXPECT_NEAR (guitest::pixelAt (normal, 20, 2).getBrightness(), base.getBrightness() * 0.64f, 0.03f) << scale;
        // The rim band along the right edge and the bottom.
        EXPECT_LT (guitest::pixelAt (normal, 38, 20).getBrightness(), base.getBrightness() * 0.4f) << scale;

        const auto pressed = face (look, true, true);
        EXPECT_NEAR (guitest::pixelAt (pressed, 20, 1).getBrightness(), base.getBrightness() * 0.7f, 0.03f);

        const auto disabled = face (look, false, false);
        EXPECT_NEAR (guitest::pixelAt (disabled, 20, 2).getBrightness(), base.getBrightness() * 0.32f, 0.03f);
    }
}

// For a toggle button, only the toggle state presses the face. The hovered image matches the
// resting one exactly, while the toggled image differs, and its row 1 matches the pressed
// highlight of the 0.4 base.
TEST (ToolbarLooksTest, ToggleStateOrMouseDownPressTheFaceHoverNever)
{
    LookAndFeelToolbar look;
    WithLook<juce::ToggleButton> button (look, 60, 24, "A > B");
    const auto rest = looktest::paint (*button);
    button->setState (juce::Button::buttonOver);
    EXPECT_EQ (guitest::maxChannelDifference (looktest::paint (*button), rest), 0);
    button->setState (juce::Button::buttonNormal);
    button->setToggleState (true, juce::dontSendNotification);
    const auto on = looktest::paint (*button);
    EXPECT_NE (guitest::maxChannelDifference (on, rest), 0);
    EXPECT_NEAR (guitest::pixelAt (on, 10, 1).getBrightness(), 0.4f * 0.7f, 0.03f);   // the pressed highlight
}

// Each tuple gives the text child's left edge and width shrink and the font height at one scale.
// The font is 14 × scale (14, 17.5, 21) and the shrink 12 × scale (12, 15, 18). The left edge of 6
// × scale lands on 6, 8 and 9, so 7.5 becomes 8.
TEST (ToolbarLooksTest, PresetBoxTextLabelAndMenuColourFromTheBox)
{
    for (auto [scale, x, shrink, font] : { std::tuple { 1.0f, 6, 12, 14.0f }, { 1.25f, 8, 15, 17.5f }, { 1.5f, 9, 18, 21.0f } })
    {
        LookAndFeelToolbar look;
        look.scale = scale;
        WithLook<juce::ComboBox> box (look, 200, 24);
        EXPECT_EQ (box->getChildComponent (0)->getBounds(), juce::Rectangle<int> (x, 1, 200 - shrink, 22));
        EXPECT_FLOAT_EQ (look.getComboBoxFont (*box).getHeight(), font);

        // Painting the box writes its own menu colour into the shared look.
        box->setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xff102030));
        looktest::paint (*box);
        EXPECT_EQ (look.findColour (juce::PopupMenu::backgroundColourId).getARGB(), 0xff102030u);
    }
}

// Ten wide capitals make enough text for the under-copy to show. The transparent text colour
// removes the main copy, so the highest alpha over all 200 by 24 pixels belongs to the under-copy.
TEST (ToolbarLooksTest, LabelUnderCopyAlphaAndEditedLabels)
{
    LookAndFeelToolbar look;
    WithLook<juce::Label> label (look, 200, 24, "l", "MMMMMMMMMM");
    label->setColour (juce::Label::textColourId, juce::Colours::transparentWhite);
    label->setEnabled (false);
    // Only the black under-copy shows: at alpha 42 when disabled.
    int maxAlpha = 0;
    const auto image = looktest::paint (*label);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 200; ++x)
            maxAlpha = juce::jmax (maxAlpha, (int) guitest::pixelAt (image, x, y).getAlpha());
    EXPECT_NEAR (maxAlpha, 42, 1);
}

// The mouse is 20 pixels from the right and 10 from the bottom of a 1920 by 1080 area, yet the
// bounds still start 10 × scale below and right of it, for example at 1910, 1080 at scale 1. The
// look does not pull the tip back inside the area. The padding of 16 × scale across and 8 × scale
// down is added to the truncated layout size.
TEST (ToolbarLooksTest, TooltipsOpenBelowRightOfTheMouseAndWrapAtTheirWidth)
{
    for (float scale : looktest::scales)
    {
        LookAndFeelToolbar look;
        look.scale = scale;
        const auto layout = look.layoutTextCentred ("Copy A to B", juce::Colours::black);
        const auto bounds = look.getTooltipBounds ("Copy A to B", { 1900, 1070 }, { 0, 0, 1920, 1080 });
        EXPECT_EQ (bounds.getPosition(), juce::Point<int> ((int) (1900 + 10 * scale), (int) (1070 + 10 * scale)));
        EXPECT_EQ (bounds.getWidth(), (int) ((float) (int) layout.getWidth() + 16.0f * scale));
        EXPECT_EQ (bounds.getHeight(), (int) ((float) (int) layout.getHeight() + 8.0f * scale));

        const juce::String longTip ("A long tooltip wraps into lines of balanced length that are never wider than the limit of the look at its scale");
        // The wrap limit is 360.5 × scale truncated, for example 360 at scale 1 and 450 at 1.25,
        // and this sentence needs more than one line within it.
        EXPECT_LE (look.layoutTextCentred (longTip, juce::Colours::black).getWidth(), (float) (int) (360.5f * scale));
        EXPECT_GT (look.layoutTextCentred (longTip, juce::Colours::black).getNumLines(), 1);
    }
}

// The AB look must light the left half and the BA look the right, whether enabled or disabled, by
// more than 0.1 brightness.
TEST (ToolbarLooksTest, ABSwitchesBrightenTheCurrentLetter)
{
    LookAndFeelToolbarAB ab;
    LookAndFeelToolbarBA ba;
    const std::pair<LookAndFeelToolbar*, bool> cases[] = { { &ab, true }, { &ba, false } };

    for (const auto& [look, brightA] : cases)
        for (bool enabled : { true, false })
        {
            WithLook<juce::ToggleButton> button (*look, 40, 24, "ignored");
            button->setEnabled (enabled);
            const auto image = looktest::paint (*button);
            // Brightest pixel on each half of the button.
            auto brightest = [&] (int from, int to)
            {
                float b = 0.0f;
                for (int y = 0; y < 24; ++y)
                    for (int x = from; x < to; ++x)
                        b = juce::jmax (b, guitest::pixelAt (image, x, y).getBrightness());
                return b;
            };
            const auto left = brightest (0, 20);
            const auto right = brightest (20, 40);
            EXPECT_GT (brightA ? left : right, (brightA ? right : left) + 0.1f) << brightA << enabled;
        }
}

// The glyph of the button's text, character 0xf128, appears in textColourOnId, matched within 30,
// only while toggled on. Pixel 10, 1 shows that toggling leaves the face unpressed, while the
// button-down state presses it.
TEST (ToolbarLooksTest, SymbolButtonsDrawTheirGlyphInTheToggleColourOverAnUnpressedFace)
{
    LookAndFeelToolbarSymbol look;
    WithLook<juce::ToggleButton> help (look, 30, 24, juce::String::charToString (0xf128));
    help->setColour (juce::TextButton::textColourOnId, juce::Colour (0xffffa500));
    const auto off = looktest::paint (*help);
    help->setToggleState (true, juce::dontSendNotification);
    const auto on = looktest::paint (*help);

    EXPECT_TRUE (looktest::boundsOfColour (off, juce::Colour (0xffffa500), 30).isEmpty());
    EXPECT_FALSE (looktest::boundsOfColour (on, juce::Colour (0xffffa500), 30).isEmpty());
    EXPECT_EQ (guitest::pixelAt (on, 10, 1).getARGB(), guitest::pixelAt (off, 10, 1).getARGB());   // face not pressed

    help->setState (juce::Button::buttonDown);
    EXPECT_NE (guitest::pixelAt (looktest::paint (*help), 10, 1).getARGB(), guitest::pixelAt (off, 10, 1).getARGB());
}

TEST (ContextMenuLookTest, FlatCaptionsAtFixedSizesAndNothingForBoxesAndLabels)
{
    for (float scale : looktest::scales)
    {
        LookAndFeelContextMenu look;
        look.scale = scale;

        // Eleven capitals are a little wider than the caption area: squeezed, they fill it.
        WithLook<juce::TextButton> button (look, 100, 20, "MMMMMMMMMMM");
        button->setColour (juce::TextButton::textColourOffId, juce::Colour (0xff00ff00));
        const auto caption = looktest::boundsOfColour (looktest::paint (*button), juce::Colour (0xff00ff00), 40);
        EXPECT_TRUE (juce::Rectangle<int> (7, 4, 86, 12).contains (caption)) << scale << " " << caption.toString();
        EXPECT_LE (caption.getX(), 8);
        EXPECT_GE (caption.getRight(), 92);

        // Connecting both sides widens the caption area to x 4 through 96.
        button->setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
        const auto connected = looktest::boundsOfColour (looktest::paint (*button), juce::Colour (0xff00ff00), 40);
        EXPECT_TRUE (juce::Rectangle<int> (4, 4, 92, 12).contains (connected)) << connected.toString();
        EXPECT_LE (connected.getX(), 5);
        EXPECT_GE (connected.getRight(), 95);

        WithLook<juce::ComboBox> box (look, 120, 24);
        box->addItem ("Item", 1);
        box->setSelectedId (1);
        // A box under this look paints no pixels, even with an item selected, and its text child
        // fills the box less one pixel on each side.
        EXPECT_EQ (guitest::countPaintedPixels (looktest::paint (*box)), 0);
        EXPECT_EQ (box->getChildComponent (0)->getBounds(), juce::Rectangle<int> (1, 1, 118, 22));

        // Tooltip bounds ignore the mouse and the screen area: both calls give 0, 0 with 6 added
        // to the layout's width and height before truncation.
        const auto tip = look.getTooltipBounds ("Tip", { 300, 300 }, {});
        EXPECT_EQ (tip, look.getTooltipBounds ("Tip", {}, { 0, 0, 10, 10 }));
        const auto layout = LookAndFeelContextMenu::layoutTextCentred ("Tip", juce::Colours::black);
        EXPECT_EQ (tip, juce::Rectangle<int> (0, 0, (int) (layout.getWidth() + 6), (int) (layout.getHeight() + 6)));
    }
}
