/*
 * Paints the toolbar's buttons, toggle buttons, preset combo box, labels, text editors, popup
 * menus and tooltips at the look's scale. Every button-like face comes from drawToolbarButton's
 * three stacked gradients, and captions are drawn by drawCaption over a dark copy, inside an inset
 * from captionInset. Menu rows, separators, scroll arrows and tooltip layout are handed to
 * orvane::menus with this look's fonts and insets. drawComboBox also copies the box's popup-menu
 * background into this look, so the list that opens afterwards uses it.
 */
#include "gui/lookandfeel/LookAndFeelToolbar.h"
#include "gui/lookandfeel/ColourTables.h"

LookAndFeelToolbar::LookAndFeelToolbar()
{
    applyColourTable (*this, ColourTable::toolbar);
}

juce::Typeface::Ptr LookAndFeelToolbar::getTypefaceForFont (const juce::Font& font)
{
    // Every font request, whatever its name or style, gets the shared regular face; the base
    // LookAndFeel answers only when that face is unavailable.
    return orvane::sharedRegularTypeface (*this, font);
}

#include "gui/lookandfeel/EngravedText.h"
#include "gui/lookandfeel/MenuPainting.h"
#include "gui/widgets/SharedFonts.h"

using orvane::scaledInt;

namespace
{
    float enabledAlpha (const juce::Component& c)    { return c.isEnabled() ? 1.0f : 0.5f; }

    // The gradient runs straight down from y1 to y2, so colour changes only vertically; above y1
    // and below y2 the end colours hold.
    void fillGradientRoundedRect (juce::Graphics& g, juce::Rectangle<float> r, float corner,
                                  juce::Colour top, float y1, juce::Colour bottom, float y2)
    {
        g.setGradientFill (juce::ColourGradient (top, 0.0f, y1, bottom, 0.0f, y2, false));
        g.fillRoundedRectangle (r, corner);
    }
}

void LookAndFeelToolbar::drawToolbarButton (juce::Graphics& g, bool pressed, bool enabled, juce::Colour base,
                                            float w, float h)
{
    // Three pairs of top and bottom colours, all from the base by HSB brightness: a base of
    // brightness 0.8 gives a rim from 0.42 to 0.19 and a face from 0.51 to 0.26.
    juce::Colour colours[] = {
        base.withMultipliedBrightness (0.52f), base.withMultipliedBrightness (0.24f),   // rim
        base,                                  base.withMultipliedBrightness (0.70f),   // highlight
        base.withMultipliedBrightness (0.64f), base.withMultipliedBrightness (0.32f),   // face
    };

    // Pressed darkens all six by 0.7, so the face's top drops from 0.64 to about 0.45 of the base
    // brightness.
    if (pressed)
        for (auto& c : colours)
            c = c.withMultipliedBrightness (0.7f);

    // Disabled halves the rim top's alpha and the other five's brightness; with pressed it
    // compounds, so a pressed disabled face top is 0.64 × 0.7 × 0.5 ≈ 0.22 of the base.
    if (! enabled)
    {
        colours[0] = colours[0].withMultipliedAlpha (0.5f);
        for (int i = 1; i < 6; ++i)
            colours[i] = colours[i].withMultipliedBrightness (0.5f);
    }

    const auto corner = 2.0f * scale;
    // Layers paint back to front, each over the last: rim x 1 to w−1, y 1 to h; highlight x 1 to
    // w−3, y 1 to h−1; face x 2 to w−2, y 2 to h−1. The highlight thus shows as a one-pixel band
    // along the top and left, the rim along the right and bottom; for w = 40, h = 24 the face
    // covers 2–38 by 2–23.
    fillGradientRoundedRect (g, { 1.0f, 1.0f, w - 2.0f, h - 1.0f }, corner, colours[0], 1.0f, colours[1], h - 1.0f);
    fillGradientRoundedRect (g, { 1.0f, 1.0f, w - 4.0f, h - 2.0f }, corner, colours[2], 1.0f, colours[3], h - 3.0f);
    fillGradientRoundedRect (g, { 2.0f, 2.0f, w - 4.0f, h - 3.0f }, corner, colours[4], 2.0f, colours[5], h - 3.0f);
}

int LookAndFeelToolbar::captionInset (int buttonHeight)
{
    // 0.3 × height, rounded, capped at 4: a 24-pixel button gives min(4, 7) = 4, a 10-pixel one 3.
    return juce::jmin (4, juce::roundToInt ((float) buttonHeight * 0.3f));
}

void LookAndFeelToolbar::drawCaption (juce::Graphics& g, juce::Button& button)
{
    const auto w = button.getWidth();
    const auto h = button.getHeight();
    const auto k = captionInset (h);
    const auto colourId = button.getToggleState() ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId;

    // One line inside the face, as far from its sides as from its top and bottom: a caption
    // wider than that is squeezed (down to JUCE's default minimum scale), then shortened with an
    // ellipsis, rather than run over the rim; two lines of a 14-pixel font do not fit the face.
    orvane::drawTextOverCopy (g, button.getButtonText(), { k, k, w - 2 * k, h - 2 * k }, { 1, 1 },
                              juce::Colour (0x55000000),
                              button.findColour (colourId).withMultipliedAlpha (enabledAlpha (button)),
                              juce::Justification::centred, 1);
}

juce::Font LookAndFeelToolbar::getButtonFont()
{
    return getRegularFont (14.0f);
}

void LookAndFeelToolbar::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool down)
{
    // The passed colour and the highlight flag are ignored: the face always uses buttonColourId
    // and is pressed only while down.
    drawToolbarButton (g, down, button.isEnabled(), button.findColour (juce::TextButton::buttonColourId),
                       (float) button.getWidth(), (float) button.getHeight());
}

void LookAndFeelToolbar::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // Whatever face getButtonFont returns, the caption is 14 × scale high.
    g.setFont (getButtonFont().withHeight (14.0f * scale));
    drawCaption (g, button);
}

void LookAndFeelToolbar::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool down)
{
    // A toggled-on button keeps its face pressed, as if held down.
    drawToolbarButton (g, down || button.getToggleState(), button.isEnabled(),
                       button.findColour (juce::TextButton::buttonColourId),
                       (float) button.getWidth(), (float) button.getHeight());

    // The context's own font: with JUCE's default font the editor's default look supplies the face.
    g.setFont (g.getCurrentFont().withHeight (14.0f * scale));
    drawCaption (g, button);
}

void LookAndFeelToolbar::changeToggleButtonWidthToFitText (juce::ToggleButton& button)
{
    // Width as JUCE sizes a text-and-tick toggle, unscaled; the height is kept.
    button.setSize (orvane::menus::toggleWidthForText (button), button.getHeight());
}

// Empty: this look draws no tick box, and its drawToggleButton shows the toggle state through the
// pressed face instead.
void LookAndFeelToolbar::drawTickBox (juce::Graphics&, juce::Component&, float, float, float, float, bool, bool, bool, bool)
{
}

void LookAndFeelToolbar::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    g.setColour (editor.findColour (juce::TextEditor::backgroundColourId));
    // The 2-pixel corner is not multiplied by scale, unlike the button faces.
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, 2.0f);
}

void LookAndFeelToolbar::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    LookAndFeel_V2::drawTextEditorOutline (g, width, height, editor);
}

//==============================================================================
void LookAndFeelToolbar::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    orvane::menus::paintFramedBackground (g, width, height, findColour (juce::PopupMenu::backgroundColourId),
                                          juce::Colour (0x33000000), juce::Colour (0x33ffffff));
}

void LookAndFeelToolbar::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                            bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                            const juce::String& text, const juce::String& shortcutKeyText,
                                            const juce::Drawable* icon, const juce::Colour* textColour)
{
    // The separator lines stop int(15.5 × scale) short of each side: 15 at 1.0, 19 at 1.25, 23 at
    // 1.5.
    if (isSeparator)
        return orvane::menus::paintSeparatorRow (g, area, scaledInt (15.5f, scale),
                                                 juce::Colour (0x33000000), juce::Colour (0x22ffffff));

    orvane::menus::RowStyle style;
    style.font = getRegularFont (14.0f * scale);
    // Off, since rows from getIdealPopupMenuItemSize are 1.5 × this font's height, above the 1.3
    // limit, so the limit would not shrink it there.
    style.fitFontToRow = false;
    style.iconInset = scaledInt (4.5f, scale);
    style.subMenuArrowHeight = 0.6f * getPopupMenuFont().getAscent();
    style.gapRightOfText = scaledInt (3.5f, scale);
    style.shortcutFont = getRegularFont (11.0f * scale);
    orvane::menus::paintItemRow (g, *this, area, isActive, isHighlighted, isTicked, hasSubMenu, text,
                                 shortcutKeyText, icon, textColour, style);
}

juce::Font LookAndFeelToolbar::getPopupMenuFont()
{
    return getRegularFont (14.0f * scale);
}

void LookAndFeelToolbar::drawPopupMenuUpDownArrow (juce::Graphics& g, int width, int height, bool isScrollUpArrow)
{
    orvane::menus::paintScrollArrow (g, *this, width, height, isScrollUpArrow);
}

void LookAndFeelToolbar::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                                    int& idealWidth, int& idealHeight)
{
    if (isSeparator)
        return orvane::menus::separatorSize (50, standardMenuItemHeight, idealWidth, idealHeight);

    // The rows follow the font, whatever standard height the menu asks for.
    const auto font = getRegularFont (14.0f * scale);
    // At 1.25 the font is 17.5 high, so rows are roundToInt(26.25) = 26 high and the text width
    // plus 52 wide.
    idealHeight = juce::roundToInt (font.getHeight() * 1.5f);
    idealWidth = orvane::menus::itemWidth (text, font, idealHeight);
}

//==============================================================================
void LookAndFeelToolbar::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox& box)
{
    // Never drawn pressed: the combo box's down flag is ignored.
    drawToolbarButton (g, false, box.isEnabled(), box.findColour (juce::TextButton::buttonColourId),
                       (float) width, (float) height);

    // The preset list that opens from this box then shows the box's menu background.
    setColour (juce::PopupMenu::backgroundColourId, box.findColour (juce::PopupMenu::backgroundColourId));
}

juce::Font LookAndFeelToolbar::getComboBoxFont (juce::ComboBox&)
{
    return getRegularFont (14.0f * scale);
}

juce::Label* LookAndFeelToolbar::createComboBoxTextBox (juce::ComboBox&)
{
    // A plain label; the ComboBox takes ownership of it.
    return new juce::Label();
}

void LookAndFeelToolbar::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // A margin of int(6.5 × scale) on the left and the rest of int(12.5 × scale) on the right, one
    // pixel top and bottom: at 1.25 that is x 8 and width w − 15, leaving 7 on the right.
    label.setBounds (scaledInt (6.5f, scale), 1, box.getWidth() - scaledInt (12.5f, scale), box.getHeight() - 2);
    label.setFont (getComboBoxFont (box));
}

void LookAndFeelToolbar::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // The background fills even while editing; the early return then leaves the editor's own text
    // alone.
    g.fillAll (label.findColour (juce::Label::backgroundColourId));
    if (label.isBeingEdited())
        return;

    // Disabled labels halve both text and shadow alpha: the shadow is 85 (0x55) of 255 when
    // enabled, about 42 when disabled.
    const auto alpha = enabledAlpha (label);
    // The font's height also sets the line limit below: as many whole font heights as fit the
    // label, at least one, so a 40-pixel label at 17.5 allows 2.
    const auto font = getLabelFont (label);
    g.setFont (font);

    // The dark copy lies exactly under the text: it deepens the glyphs rather than offsetting them.
    orvane::drawTextOverCopy (g, label.getText(), label.getLocalBounds(), {},
                              juce::Colours::black.withAlpha ((juce::uint8) juce::roundToInt (85.0f * alpha)),
                              label.findColour (juce::Label::textColourId).withMultipliedAlpha (alpha),
                              label.getJustificationType(),
                              juce::jmax (1, (int) ((float) label.getHeight() / font.getHeight())),
                              label.getMinimumHorizontalScale());
}

juce::Font LookAndFeelToolbar::getLabelFont (juce::Label&)
{
    return getRegularFont (14.0f * scale);
}

//==============================================================================
juce::TextLayout LookAndFeelToolbar::layoutTextCentred (const juce::String& text, juce::Colour colour)
{
    // Lines at most int(360.5 × scale) wide, 450 at 1.25; bounds and painting both lay out through
    // here, so their lines break alike.
    return orvane::menus::layoutTooltip (text, getRegularFont (13.0f * scale), colour, juce::Justification::centred,
                                         (float) scaledInt (360.5f, scale));
}

juce::Rectangle<int> LookAndFeelToolbar::getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                                           juce::Rectangle<int>)
{
    // Always right of and below the mouse, whatever room the screen leaves there.
    const auto layout = layoutTextCentred (tipText, juce::Colours::black);
    // Measured in black since colour does not change size; a 200 × 18 layout at 1.0 gives a 216 ×
    // 26 window 10 pixels right of and below the mouse.
    const auto w = (int) layout.getWidth();
    const auto h = (int) layout.getHeight();
    return { (int) ((float) screenPos.x + 10.0f * scale), (int) ((float) screenPos.y + 10.0f * scale),
             (int) ((float) w + 16.0f * scale), (int) ((float) h + 8.0f * scale) };
}

void LookAndFeelToolbar::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    g.fillAll (findColour (juce::TooltipWindow::backgroundColourId));
    layoutTextCentred (text, findColour (juce::TooltipWindow::textColourId))
        .draw (g, juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height));
}

void LookAndFeelToolbar::drawABSwitch (juce::Graphics& g, juce::ToggleButton& button, bool down, bool brightA)
{
    const auto w = button.getWidth();
    const auto h = button.getHeight();
    const auto enabled = button.isEnabled();

    // Only a held mouse button presses the face: the switch's toggle state means nothing here.
    drawToolbarButton (g, down, enabled, button.findColour (juce::TextButton::buttonColourId), (float) w, (float) h);

    g.setFont (14.0f * scale);
    const auto k = captionInset (h);
    const auto t = scaledInt (5.5f, scale);
    const auto bright = juce::Colours::white.withMultipliedAlpha (enabledAlpha (button));
    // withAlpha sets rather than multiplies: dim letters are 0x7f when enabled and 0x40 when
    // disabled.
    const auto dim = juce::Colours::white.withAlpha ((juce::uint8) (enabled ? 0x7f : 0x40));
    // Both areas are w − 2 wide, shifted t from centre: at 1.0, t = 5, so A centres 5 pixels left
    // of the middle and B 5 pixels right.
    const juce::Rectangle<int> a (1 - t, k, w - 2, h - 2 * k);
    const juce::Rectangle<int> b (t + 1, k, w - 2, h - 2 * k);

    // The dim A's shadow lies straight below it; every other shadow one pixel right and below.
    orvane::drawTextOverCopy (g, "A", a, { brightA ? 1 : 0, 1 }, juce::Colour (0x55000000), brightA ? bright : dim,
                              juce::Justification::centred, 2);
    orvane::drawTextOverCopy (g, "B", b, { 1, 1 }, juce::Colour (0x55000000), brightA ? dim : bright,
                              juce::Justification::centred, 2);
}
