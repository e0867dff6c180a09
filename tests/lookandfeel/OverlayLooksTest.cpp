// The overlay look and its subclasses: push buttons, radio tick boxes, alert boxes, fields,
// combo boxes, labels, tooltips and the dialog title bar.
#include "LookTestHelpers.h"
#include "gui/lookandfeel/LfBubbleTextEditor.h"
#include "gui/lookandfeel/LfTextEditor.h"
#include "gui/lookandfeel/LookAndFeelBigLabel.h"
#include "gui/lookandfeel/LookAndFeelOverlay.h"
#include "gui/lookandfeel/LookAndFeelOverlayButton.h"
#include "gui/lookandfeel/LookAndFeelOverlayCheckbox.h"
#include "gui/lookandfeel/LookAndFeelOverlaySymbol.h"

using looktest::WithLook;

TEST (OverlayLooksTest, PushButtonSinksOnePixelWhenPressedAndIgnoresEnabled)
{
    // Each pass builds a fresh look, so the scale set here cannot carry over into the next pass.
    for (float scale : looktest::scales)
    {
        LookAndFeelOverlay look;
        look.scale = scale;
        // Paints only drawButtonShape into a 60×24 image from the origin. The look is captured by
        // reference, so its current scale applies.
        auto shape = [&] (bool highlighted, bool down, bool enabled)
        {
            return guitest::paintImage (60, 24, [&] (juce::Graphics& g)
            {
                look.drawButtonShape (g, highlighted, down, enabled, 0.0f, 0.0f, 60.0f, 24.0f);
            });
        };

        const auto rest = shape (false, false, true);
        const auto pressed = shape (false, true, true);
        // At rest the face stops a pixel short (hh = h − 1) but the offset shadow reaches the last row.
        EXPECT_EQ (guitest::paintedBounds (rest), juce::Rectangle<int> (0, 0, 60, 24)) << scale;
        EXPECT_GT (guitest::pixelAt (rest, 59, 12).getAlpha(), 0);   // second shadow, moved by half a pixel
        EXPECT_NEAR (guitest::pixelAt (pressed, 59, 12).getAlpha(), 0x33, 2);   // the plain shadow only
        // The face colour is sampled at x 30, y 2 for three states: rest, highlighted and pressed.
        // Each is allowed a tolerance of 1.
        EXPECT_TRUE (guitest::pixelIs (rest, 30, 2, juce::Colour (0xffeaeaea), 1));
        EXPECT_TRUE (guitest::pixelIs (shape (true, false, true), 30, 2, juce::Colour (0xfff9f9f9), 1));
        EXPECT_TRUE (guitest::pixelIs (pressed, 30, 2, juce::Colour (0xffe7e7e7), 1));
        // The disabled shape is compared with the enabled one at rest. A difference of zero shows
        // the enabled flag leaves the painting unchanged.
        EXPECT_EQ (guitest::maxChannelDifference (shape (false, false, false), rest), 0);
    }

    // A button three pixels high shows only its two shadows.
    LookAndFeelOverlay look;
    // The whole shape is painted three pixels high.
    const auto thin = guitest::paintImage (20, 3, [&] (juce::Graphics& g) { look.drawButtonShape (g, false, false, true, 0, 0, 20, 3); });
    // The middle row stays at or below 0x60 alpha, so no opaque face is drawn there.
    EXPECT_LE (guitest::pixelAt (thin, 10, 1).getAlpha(), 0x60);
}

TEST (OverlayLooksTest, CaptionsStandOverAWhiteCopyAndDimWhenDisabled)
{
    LookAndFeelOverlay look;
    // Builds a 100×20 TextButton that uses the overlay look. The wide caption gives a large area
    // of glyph pixels to locate.
    WithLook<juce::TextButton> button (look, 100, 20, "MMMM");
    // A distinct caption colour lets boundsOfColour, with tolerance 40, find the caption pixels
    // and nothing else.
    button->setColour (juce::TextButton::textColourOffId, juce::Colour (0xff00ff00));

    const auto normal = looktest::boundsOfColour (looktest::paint (*button), juce::Colour (0xff00ff00), 40);
    button->setState (juce::Button::buttonDown);
    const auto down = looktest::boundsOfColour (looktest::paint (*button), juce::Colour (0xff00ff00), 40);
    // Pressing must shift the caption bounds down by exactly one pixel and not change their size.
    EXPECT_EQ (down, normal.translated (0, 1));

    // The button goes back to normal first, so the next image differs from the first only in the
    // enabled flag.
    button->setState (juce::Button::buttonNormal);
    button->setEnabled (false);
    const auto image = looktest::paint (*button);
    // Once the button is disabled, no pixel may be close to the full caption colour.
    EXPECT_TRUE (looktest::boundsOfColour (image, juce::Colour (0xff00ff00), 40).isEmpty());
    EXPECT_FALSE (looktest::boundsOfColour (image, juce::Colour (0xff80ff80), 40).isEmpty());   // half alpha over the light face
}

TEST (OverlayLooksTest, RadioTickBoxDotAndToggleTextPositions)
{
    struct Case { float scale; juce::Rectangle<float> box; };
    for (float scale : looktest::scales)
    {
        LookAndFeelOverlay look;
        look.scale = scale;
        WithLook<juce::ToggleButton> button (look, 200, 30, "Option");
        // The toggle is set on so that the radio dot is painted.
        button->setToggleState (true, juce::dontSendNotification);
        button->setColour (juce::ToggleButton::textColourId, juce::Colour (0xff00ff00));
        const auto image = looktest::paint (*button);

        // R = (0, 2 + s, 15 s + 2 s, ...), the dot R reduced by 6 s.
        const auto t = 15.0f * scale;
        // At scale 1, t is 15 and R is (0, 3, 17, 17). The dot is (6, 9, 5, 5), with its centre at
        // 8.5, 11.5, so pixel (8, 11) is sampled.
        const juce::Rectangle<float> r (0.0f, 2.0f + scale, t + 2.0f * scale, t + 2.0f * scale);
        const auto dot = r.reduced (6.0f * scale);
        EXPECT_TRUE (guitest::pixelIs (image, (int) dot.getCentreX(), (int) dot.getCentreY(), juce::Colours::black, 2)) << scale;
        // Two pixels to the right of the dot must not be near black. This proves the dot stays
        // inside its reduced rectangle.
        EXPECT_FALSE (guitest::pixelIs (image, (int) dot.getRight() + 2, (int) dot.getCentreY(), juce::Colours::black, 40)) << scale;

        // Each term is truncated on its own. At scale 1 this gives 15 + 3 + 4 = 22. At scale 1.5
        // it gives 22 + 5 + 6 = 33.
        const auto textX = (int) t + (int) (3.5f * scale) + (int) (4.5f * scale);
        const auto text = looktest::boundsOfColour (image, juce::Colour (0xff00ff00), 40);
        EXPECT_GE (text.getX(), textX) << scale;
        // The caption may start up to two pixels to the right of the computed position.
        EXPECT_LE (text.getX(), textX + 2) << scale;
    }

    LookAndFeelOverlay look;
    WithLook<juce::ToggleButton> button (look, 10, 20, "Wide text");
    // The look resizes the button to fit its text. The width of 10 set above is therefore
    // replaced.
    look.changeToggleButtonWidthToFitText (*button);
    // The caption is measured with a 12-point font and rounded up to whole pixels.
    const auto textWidth = (int) std::ceil (juce::Font (12.0f).getStringWidthFloat ("Wide text"));
    // The expected width is the text plus 28. For example, a text of 50.2 px rounds up to 51,
    // which gives 79.
    EXPECT_EQ (button->getWidth(), textWidth + 20 + 8);
}

TEST (OverlayLooksTest, CheckBoxAndSymbolLooksDrawGlyphsOnTheOverlayFaces)
{
    for (float scale : looktest::scales)
    {
        LookAndFeelOverlayCheckbox look;
        look.scale = scale;
        // drawTickBox takes a component, and this owner supplies the enabled state under test.
        juce::Component owner;
        auto tick = [&] (bool ticked, bool enabled)
        {
            // The owner's enabled flag is set before each paint, because the painting may read it
            // from the component.
            owner.setEnabled (enabled);
            return guitest::paintImage (60, 60, [&] (juce::Graphics& g)
            {
                // The box sits at (10, 10) and is 15 s square. The isEnabled argument is always
                // true, and only the owner's flag changes.
                look.drawTickBox (g, owner, 10.0f, 10.0f, 15.0f * scale, 15.0f * scale, ticked, true, false, false);
            });
        };
        const auto box = tick (false, true);
        // The box starts at y 10, but its top painted row is 13. The three-pixel shift must hold
        // at every scale.
        EXPECT_EQ (guitest::paintedBounds (box).getY(), 13) << scale;   // moved down by 3 px
        const auto ticked = tick (true, true);
        EXPECT_GT (guitest::maxChannelDifference (ticked, box), 100);   // the black check mark over the face
        EXPECT_EQ (guitest::maxChannelDifference (tick (true, false), ticked), 0);   // enabled state not shown
    }

    LookAndFeelOverlaySymbol symbol;
    // The symbol look is given a toggle whose caption is one character built from a code point.
    WithLook<juce::ToggleButton> toggle (symbol, 24, 24, juce::String::charToString (0xf00d));
    // Caption colours are set under the TextButton ids, one for off and one for on, so each state
    // can be found by colour.
    toggle->setColour (juce::TextButton::textColourOffId, juce::Colour (0xff00ff00));
    toggle->setColour (juce::TextButton::textColourOnId, juce::Colour (0xffff0000));
    const auto off = looktest::paint (*toggle);
    EXPECT_FALSE (looktest::boundsOfColour (off, juce::Colour (0xff00ff00), 40).isEmpty());
    toggle->setState (juce::Button::buttonDown);
    // Holding the button down must produce exactly the same image as the plain off state.
    EXPECT_EQ (guitest::maxChannelDifference (looktest::paint (*toggle), off), 0);
    toggle->setToggleState (true, juce::dontSendNotification);
    // Once the toggle state is on, the caption must appear in the on colour.
    EXPECT_FALSE (looktest::boundsOfColour (looktest::paint (*toggle), juce::Colour (0xffff0000), 40).isEmpty());
}

TEST (OverlayLooksTest, AlertWindowsTakeOneToThreeButtonsWithTheirShortcuts)
{
    // An alert window needs a desktop, so the test is skipped when no window manager is available.
    if (! guitest::ensureWindowManager())
        GTEST_SKIP() << "alert windows are desktop windows";
    LookAndFeelOverlay look;
    struct Case { int buttons; const char* b1; const char* b2; int shortcutsOfSecond; };
    // There are four cases. The first has one button. The second has two, with a second caption
    // differing from the first only in case. The third has two distinct captions, and the fourth
    // has three buttons.
    for (const auto& c : { Case { 1, "OK", "", 0 }, Case { 2, "Yes", "yes", 1 }, Case { 2, "Yes", "No", 2 }, Case { 3, "Yes", "No", 1 } })
    {
        // The third caption is always "Cancel". The returned window is owned here and freed when
        // the pass ends.
        std::unique_ptr<juce::AlertWindow> window (look.createAlertWindow ("T", "M", c.b1, c.b2, "Cancel",
                                                                           juce::MessageBoxIconType::NoIcon, c.buttons, nullptr));
        EXPECT_EQ (window->getNumButtons(), c.buttons);
        EXPECT_FALSE (window->isOpaque());
        if (c.buttons >= 2)
        {
            // The second caption begins like the first (any case): no letter shortcut of its own.
            std::vector<juce::Button*> buttons;
            // Button children are collected in child order, so buttons[1] is the second caption
            // passed in.
            for (auto* child : window->getChildren())
                if (auto* b = dynamic_cast<juce::Button*> (child))
                    buttons.push_back (b);
            ASSERT_EQ ((int) buttons.size(), c.buttons);
            auto* second = buttons[1];
            // The 'n' key must be registered exactly when the second caption is "No". A caption
            // sharing the first button's initial gets no letter key.
            EXPECT_TRUE (second->isRegisteredForShortcut (juce::KeyPress ('n')) == (std::string (c.b2) == "No"));
        }
    }
}

TEST (OverlayLooksTest, AlertWindowsWithNoneOrMoreThanThreeButtonsHaveNone)
{
    if (! guitest::ensureWindowManager())
        GTEST_SKIP() << "alert windows are desktop windows";
    LookAndFeelOverlay look;

    // JUCE's progress window asks for no button when the user may not cancel it; four has no
    // return value to give. Neither is a fault: such a window simply has no buttons.
    for (int count : { 0, 4 })
    {
        std::unique_ptr<juce::AlertWindow> window (look.createAlertWindow ("T", "M", "A", "B", "C", juce::MessageBoxIconType::NoIcon, count, nullptr));
        // Both out-of-range counts must yield a window with zero buttons.
        EXPECT_EQ (window->getNumButtons(), 0) << count;
    }
}

TEST (OverlayLooksTest, AsyncAlertsAreBuiltByTheLookOfTheirComponent)
{
    if (! guitest::ensureWindowManager())
        GTEST_SKIP() << "alert windows are desktop windows";

    // As in the editor: the overlay look is the default look, which the alert window (a
    // top-level window) draws and lays itself out with.
    LookAndFeelOverlay look;
    look.scale = 1.5f;
    // showAsync builds the window from the default look. That default must be reset, as done at
    // the end, before the local look is destroyed.
    juce::LookAndFeel::setDefaultLookAndFeel (&look);
    juce::Component owner;

    int result = -1;
    // The callback writes the chosen result into result. The value starts at -1, so a callback
    // that never runs can be detected.
    juce::AlertWindow::showAsync (juce::MessageBoxOptions().withIconType (juce::MessageBoxIconType::NoIcon)
                                      .withTitle ("Title").withMessage ("Message").withButton ("OK")
                                      .withAssociatedComponent (&owner),
                                  [&] (int r) { result = r; });

    juce::AlertWindow* alert = nullptr;
    // The alert appears asynchronously, so the test polls until it is the current modal component.
    ASSERT_TRUE (guitest::waitUntil ([&]
    {
        alert = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
        return alert != nullptr;
    }));
    ASSERT_EQ (alert->getNumButtons(), 1);
    juce::Button* ok = nullptr;
    // Any Button child found is kept. The assertion above guarantees there is exactly one.
    for (auto* child : alert->getChildren())
        if (auto* b = dynamic_cast<juce::Button*> (child))
            ok = b;
    ASSERT_NE (ok, nullptr);
    EXPECT_EQ (ok->getHeight(), 33);   // int(22.5 × 1.5)
    // The single OK button must also answer the escape key.
    EXPECT_TRUE (ok->isRegisteredForShortcut (juce::KeyPress (juce::KeyPress::escapeKey)));

    // The click closes the alert, and the test expects the callback to report 0.
    ok->triggerClick();
    EXPECT_TRUE (guitest::waitUntil ([&] { return result == 0; }));
    // The global default is cleared so that no later code uses the look after this scope ends.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

TEST (OverlayLooksTest, AlertBoxBandAndSeparatorShades)
{
    if (! guitest::ensureWindowManager())
        GTEST_SKIP() << "alert windows are desktop windows";
    struct Case { float scale; int line; int shades; };
    // line is the row of the white line at each scale. For example, 32 × 1.25 + 2.5 = 42.5 gives
    // row 42. shades counts the darker rows below it.
    for (const auto& c : { Case { 1.0f, 34, 4 }, Case { 1.25f, 42, 5 }, Case { 1.5f, 50, 5 } })
    {
        LookAndFeelOverlay look;
        look.scale = c.scale;
        // The alert window is only passed to drawAlertBox as the component argument and is never
        // shown.
        juce::AlertWindow alert ("Title", "Message", juce::MessageBoxIconType::NoIcon);
        alert.setSize (300, 200);
        juce::TextLayout layout;
        const auto image = guitest::paintImage (300, 200, [&] (juce::Graphics& g)
        {
            // The text area is (20, 60, 260, 100) and the layout is empty, so only the box
            // decoration is painted.
            look.drawAlertBox (g, alert, { 20, 60, 260, 100 }, layout);
        });

        // L = 32 s + 2.5: the white line covers the first dark line at x 2.5 .. 3; then the shades
        // fall off below it; further down the body is plain 0xffeeeeee.
        const auto body = juce::Colour (0xffeeeeee);
        // Rows line + 1 through line + shades − 1 must each be darker than the body. Row line +
        // shades itself is not checked.
        for (int i = 1; i < c.shades; ++i)
            EXPECT_LT (guitest::pixelAt (image, 150, c.line + i).getBrightness(), body.getBrightness()) << c.scale << " " << i;
        // The row just past the shades must match the body colour within 1.
        EXPECT_TRUE (guitest::pixelIs (image, 150, c.line + c.shades + 1, body, 1)) << c.scale;
        EXPECT_TRUE (guitest::pixelIs (image, 150, 100, body));
        // The button height truncates 22.5 s, giving 22, 28 and 33 for the three scales.
        EXPECT_EQ (look.getAlertWindowButtonHeight(), (int) (22.5f * c.scale));
    }
}

TEST (OverlayLooksTest, FieldsComboBoxesAndLabels)
{
    for (float scale : looktest::scales)
    {
        LookAndFeelOverlay look;
        look.scale = scale;

        WithLook<juce::ComboBox> combo (look, 120, 24);
        // The inset truncates 2.5 s, giving 2, 3 and 3. At scale 1, the child therefore sits at
        // (1, 1, 118, 22).
        const int inset = (int) (2.5f * scale);
        // Child 0 of the combo box is checked, and its bounds must follow the scaled inset.
        EXPECT_EQ (combo->getChildComponent (0)->getBounds(), juce::Rectangle<int> (1, 1, 120 - inset, 24 - inset));

        // The face covers the box from its left edge: no one-pixel sliver at the right.
        const auto face = looktest::paint (*combo);
        // The face colour is sampled near both ends, at x 3 and x 116, with a tolerance of 12.
        EXPECT_TRUE (guitest::pixelIs (face, 3, 12, juce::Colour (0xffe2e2e2), 12)) << scale;
        EXPECT_TRUE (guitest::pixelIs (face, 116, 12, juce::Colour (0xffe2e2e2), 12)) << scale;

        // The label is named "l" and shows "Text". Only its frame pixels are checked.
        WithLook<juce::Label> label (look, 80, 30, "l", "Text");
        const auto image = looktest::paint (*label);
        EXPECT_TRUE (guitest::pixelIs (image, 0, 15, juce::Colours::black));    // the one-pixel frame
        // The opposite corner, at the last column and last row, must also be black.
        EXPECT_TRUE (guitest::pixelIs (image, 79, 29, juce::Colours::black));
    }

    LookAndFeelOverlay overlay;
    LfTextEditor textEditor;
    LfBubbleTextEditor bubble;
    // Each look is paired with the fill expected at the centre of an empty 80×24 text editor.
    const std::pair<juce::LookAndFeel*, juce::uint32> fields[] = { { &overlay, 0xffe0e0e0 }, { &textEditor, 0xffeeeeee }, { &bubble, 0xffffffff } };
    for (const auto& [look, fill] : fields)
    {
        WithLook<juce::TextEditor> editor (*look, 80, 24);
        const auto image = looktest::paint (*editor);
        EXPECT_TRUE (guitest::pixelIs (image, 40, 12, juce::Colour (fill)));
        // The corner check covers the two text-editor looks only. The overlay look is tested only
        // at the centre.
        if (look != &overlay)
        {
            EXPECT_TRUE (guitest::pixelIs (image, 0, 0, juce::Colour (fill)));   // no frame
        }
    }
}

TEST (OverlayLooksTest, TextEditorLooksLabelFramesAndLineCounts)
{
    LfTextEditor look;
    WithLook<juce::Label> label (look, 100, 20, "l", "Text");
    // A background colour is set so the test can tell the frame apart from the fill.
    label->setColour (juce::Label::backgroundColourId, juce::Colour (0xff336699));
    const auto image = looktest::paint (*label);
    // The left edge at mid height must be the black frame, and row 1 inside it must be the
    // background.
    EXPECT_TRUE (guitest::pixelIs (image, 0, 10, juce::Colours::black));
    EXPECT_TRUE (guitest::pixelIs (image, 50, 1, juce::Colour (0xff336699)));
    // The label font height must be 15, whatever the label's own settings.
    EXPECT_FLOAT_EQ (look.getLabelFont (*label).getHeight(), 15.0f);

    LfBubbleTextEditor bubble;
    WithLook<juce::Label> plain (bubble, 100, 20, "l", "Text");
    // The bubble label is disabled and given the same background, to show that this look paints
    // neither.
    plain->setEnabled (false);
    plain->setColour (juce::Label::backgroundColourId, juce::Colour (0xff336699));
    const auto bubbleImage = looktest::paint (*plain);
    EXPECT_EQ (guitest::pixelAt (bubbleImage, 50, 1).getAlpha(), 0);   // no background
    // Even while disabled, the text still appears in near-black, within a tolerance of 10.
    EXPECT_FALSE (looktest::boundsOfColour (bubbleImage, juce::Colours::black, 10).isEmpty());
}

TEST (OverlayLooksTest, TooltipsSitAtTheOriginWithoutMargin)
{
    for (float scale : looktest::scales)
    {
        LookAndFeelOverlay look;
        look.scale = scale;
        // The mouse position is placed in the middle of an 800×600 area.
        const auto a = look.getTooltipBounds ("A short tip", { 500, 500 }, { 0, 0, 800, 600 });
        // Another mouse position and an empty parent area must give the same bounds, so neither
        // input moves the tooltip.
        EXPECT_EQ (a, look.getTooltipBounds ("A short tip", { 5, 5 }, {}));
        EXPECT_EQ (a.getPosition(), juce::Point<int>());

        const auto font = juce::Font (14.0f * scale);
        const juce::String longTip ("This is a long tooltip that certainly does not fit into the widest line a tooltip may take");
        // The long tip's width is capped at 300.5 s truncated, which gives 300, 375 and 450.
        EXPECT_LE (look.getTooltipBounds (longTip, {}, {}).getWidth(), (int) (300.5f * scale)) << scale;
    }
}

TEST (OverlayLooksTest, DialogTitleBarAndCloseButton)
{
    for (float scale : looktest::scales)
    {
        LookAndFeelOverlay look;
        look.scale = scale;
        // The window has only a close button and is never added to the desktop. It serves only as
        // an argument.
        juce::DocumentWindow window ("Settings", juce::Colours::white, juce::DocumentWindow::closeButton, false);
        // The title bar height is 40 s rounded, which gives 40, 50 and 60.
        const int h = juce::roundToInt (40 * scale);
        const auto image = guitest::paintImage (300, h, [&] (juce::Graphics& g)
        {
            // The title area spans the full 300 px width. No icon is passed, and the title text is
            // drawn on the left.
            look.drawDocumentWindowTitleBar (window, g, 300, h, 0, 300, nullptr, true);
        });
        EXPECT_TRUE (guitest::pixelIs (image, 299, 0, juce::Colours::white)) << scale;   // above the gradient's start
        // The grey row is ceil(33 s + 0.5) + 1. That gives 35 at scale 1, 43 at 1.25 and 51 at
        // 1.5.
        const int grey = (int) std::ceil (33.0f * scale + 0.5f) + 1;
        EXPECT_TRUE (guitest::pixelIs (image, 250, grey, juce::Colour (0xffeeeeee), 1)) << scale;

        std::unique_ptr<juce::Button> close (look.createDocumentWindowButton (juce::DocumentWindow::closeButton));
        ASSERT_NE (close, nullptr);
        EXPECT_EQ (close->getName(), "close");
        // The look creates a button only for the close kind. For the minimise kind it returns
        // null.
        EXPECT_EQ (look.createDocumentWindowButton (juce::DocumentWindow::minimiseButton), nullptr);

        // Only the close button is positioned. It sits in a 300×30 bar with the buttons on the
        // right.
        look.positionDocumentWindowButtons (window, 0, 0, 300, 30, nullptr, nullptr, close.get(), false);
        // The close button is always 27×11 at y 10. Its x is 300 − 33 − trunc(3.5 s), which gives
        // 264, 263 and 262.
        EXPECT_EQ (close->getBounds(), juce::Rectangle<int> (300 - 27 - 6 - (int) (3.5f * scale), 10, 27, 11));
    }
}

TEST (OverlayLooksTest, EngravedButtonsAndLabels)
{
    LookAndFeelOverlayButton look;
    WithLook<juce::ToggleButton> section (look, 120, 24, "Mouse");
    const auto off = looktest::paint (*section);
    // When off, the section toggle paints text close to 0xff999999. Once toggled on, the text
    // becomes black.
    EXPECT_FALSE (looktest::boundsOfColour (off, juce::Colour (0xff999999), 8).isEmpty());
    section->setToggleState (true, juce::dontSendNotification);
    EXPECT_FALSE (looktest::boundsOfColour (looktest::paint (*section), juce::Colours::black, 8).isEmpty());

    WithLook<juce::TextButton> push (look, 100, 20, "Caption");
    const auto caption = looktest::boundsOfColour (looktest::paint (*push), juce::Colour (0xff111111), 8);
    // The caption's coloured pixels must stay inside (1, 4, 98, 12), leaving a margin on every
    // side.
    EXPECT_TRUE (juce::Rectangle<int> (1, 4, 98, 12).contains (caption)) << caption.toString();

    LookAndFeelBigLabel big;
    WithLook<juce::Label> label (big, 200, 40, "l", "Vantel");
    label->setEnabled (false);
    // The lambda enables the label before painting it, so it must run after the disabled image has
    // been taken.
    const auto enabledLook = [&] { label->setEnabled (true); return looktest::paint (*label); };
    const auto disabled = looktest::paint (*label);
    // The images for the disabled and enabled label must be identical.
    EXPECT_EQ (guitest::maxChannelDifference (disabled, enabledLook()), 0);
    EXPECT_FALSE (looktest::boundsOfColour (disabled, juce::Colour (0xff111111), 8).isEmpty());
}
