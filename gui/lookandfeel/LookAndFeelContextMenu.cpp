/*
 * Paints the right-click menu look: text and toggle buttons become captions drawn over a copy
 * offset one pixel right and down, popup menu rows use fonts and insets that follow `scale`, and
 * tooltips are centred. The constructor loads the context-menu colour table into this look. Empty
 * overrides leave the backgrounds of buttons, tick boxes, combo boxes and labels unpainted. Menu
 * rows, separators, scroll arrows and tooltip layout go to the shared menu painting helpers, which
 * receive this look's fonts and colours.
 */
#include "gui/lookandfeel/LookAndFeelContextMenu.h"
#include "gui/lookandfeel/ColourTables.h"

LookAndFeelContextMenu::LookAndFeelContextMenu()
{
    applyColourTable (*this, ColourTable::contextMenu);
}

juce::Typeface::Ptr LookAndFeelContextMenu::getTypefaceForFont (const juce::Font& font)
{
    // Every font this look resolves goes through the shared regular-typeface helper instead of the
    // default lookup.
    return orvane::sharedRegularTypeface (*this, font);
}

#include "gui/lookandfeel/EngravedText.h"
#include "gui/lookandfeel/MenuPainting.h"
#include "gui/widgets/SharedFonts.h"

using orvane::scaledInt;

// The captions, boxes and tooltips of this look keep their 100 % sizes at every scale; only the
// menus follow the scale.

juce::Font LookAndFeelContextMenu::getButtonFont()
{
    return getRegularFont (14.0f);
}

// Left empty: text buttons in this look have no face, only the caption that drawButtonText draws.
void LookAndFeelContextMenu::drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool)
{
}

void LookAndFeelContextMenu::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto font = getButtonFont();
    g.setFont (font);

    const auto w = button.getWidth();
    const auto h = button.getHeight();
    // Insets: k is 30 % of the height, capped at 4. c is half the shorter side. Each side inset is
    // 2 + c/2, or 2 + c/4 where the button joins a neighbour, capped at 60 % of the font height.
    // For a 100 × 24 button with a font 14 px high: k = min(4, 7) = 4, c = 12, fh = 8, left =
    // min(8, 8) = 8, or min(8, 5) = 5 when connected on the left.
    const auto k = juce::jmin (4, juce::roundToInt ((float) h * 0.3f));
    const auto c = juce::jmin (w, h) / 2;
    const auto fh = juce::roundToInt (font.getHeight() * 0.6f);
    const auto left = juce::jmin (fh, 2 + c / (button.isConnectedOnLeft() ? 4 : 2));
    const auto right = juce::jmin (fh, 2 + c / (button.isConnectedOnRight() ? 4 : 2));

    // The on and off caption colours follow the toggle state, and a disabled button halves the
    // alpha of either.
    const auto colourId = button.getToggleState() ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId;
    // The caption goes over a shadow copy one pixel right and down and may use up to two lines.
    orvane::drawTextOverCopy (g, button.getButtonText(), { left, k, w - left - right, h - 2 * k }, { 1, 1 },
                              juce::Colour (0x55000000),
                              button.findColour (colourId).withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f),
                              juce::Justification::centred, 2);
}

void LookAndFeelContextMenu::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool down)
{
    // drawTickBox is an empty override here, so no box appears; the call only keeps the strip left
    // of x = 26, where the caption starts.
    drawTickBox (g, button, 4.0f, 4.0f, 20.0f, 20.0f, button.getToggleState(), button.isEnabled(), highlighted, down);

    g.setFont (13.0f);
    const auto w = button.getWidth();
    const auto h = button.getHeight();
    // The caption may wrap to ten lines, left-aligned and vertically centred, in a column 28 px
    // narrower than the button.
    orvane::drawTextOverCopy (g, button.getButtonText(), { 26, 0, w - 28, h }, { 1, 1 }, juce::Colour (0x55000000),
                              button.findColour (juce::ToggleButton::textColourId), juce::Justification::centredLeft, 10);
}

void LookAndFeelContextMenu::changeToggleButtonWidthToFitText (juce::ToggleButton& button)
{
    // The width comes from the shared menu helper; the height is kept.
    button.setSize (orvane::menus::toggleWidthForText (button), button.getHeight());
}

void LookAndFeelContextMenu::drawTickBox (juce::Graphics&, juce::Component&, float, float, float, float, bool, bool, bool, bool)
{
}

//==============================================================================
void LookAndFeelContextMenu::drawPopupMenuBackground (juce::Graphics& g, int, int)
{
    g.fillAll (findColour (juce::PopupMenu::backgroundColourId));
}

void LookAndFeelContextMenu::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                                bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                                const juce::String& text, const juce::String& shortcutKeyText,
                                                const juce::Drawable* icon, const juce::Colour* textColour)
{
    // Separators go to the shared helper with a 4 px inset and two line colours, and nothing else
    // is painted for that row.
    if (isSeparator)
        return orvane::menus::paintSeparatorRow (g, area, 4, juce::Colour (0x20000000), juce::Colour (0x10ffffff));

    orvane::menus::RowStyle style;
    style.font = getPopupMenuFont();
    // The icon inset and the submenu arrow scale with the menu, so rows keep their proportions at
    // every scale; the arrow is 60 % of the font's ascent.
    style.iconInset = scaledInt (4.5f, scale);
    style.subMenuArrowHeight = 0.6f * getPopupMenuFont().getAscent();
    orvane::menus::paintItemRow (g, *this, area, isActive, isHighlighted, isTicked, hasSubMenu, text,
                                 shortcutKeyText, icon, textColour, style);
}

void LookAndFeelContextMenu::drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                         const juce::String& sectionName)
{
    // The header uses a SemiBold 14 px × scale font. Its text sits at the bottom of the upper 80 %
    // of the row, indented like the item icons and drawn on one line.
    g.setFont (getSemiBoldFont (14.0f * scale));
    g.setColour (findColour (juce::PopupMenu::headerTextColourId));
    g.drawFittedText (sectionName, area.getX() + scaledInt (4.5f, scale), area.getY(),
                      area.getWidth() - scaledInt (8.5f, scale), (int) ((float) area.getHeight() * 0.8f),
                      juce::Justification::bottomLeft, 1);
}

juce::Font LookAndFeelContextMenu::getPopupMenuFont()
{
    return getRegularFont (14.0f * scale);
}

void LookAndFeelContextMenu::drawPopupMenuUpDownArrow (juce::Graphics& g, int width, int height, bool isScrollUpArrow)
{
    orvane::menus::paintScrollArrow (g, *this, width, height, isScrollUpArrow);
}

void LookAndFeelContextMenu::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                                        int& idealWidth, int& idealHeight)
{
    // Separator size comes from the shared helper, based on a 50 px width.
    if (isSeparator)
        return orvane::menus::separatorSize (50, standardMenuItemHeight, idealWidth, idealHeight);

    // A standard item height only limits the font; the row follows the font.
    auto font = getPopupMenuFont();
    // The font is capped at standard / 1.3, and the row is 1.5 × the font height. With no standard
    // height (0), a 14 px font gives a 21 px row. A standard height of 13 caps the font at 10 px
    // and gives a row of 15.
    if (standardMenuItemHeight > 0 && font.getHeight() > (float) standardMenuItemHeight / 1.3f)
        font.setHeight ((float) standardMenuItemHeight / 1.3f);

    idealHeight = juce::roundToInt (font.getHeight() * 1.5f);
    // The width is measured by the shared helper from the text, the capped font and the row
    // height.
    idealWidth = orvane::menus::itemWidth (text, font, idealHeight);
}

//==============================================================================
void LookAndFeelContextMenu::drawComboBox (juce::Graphics&, int, int, bool, int, int, int, int, juce::ComboBox&)
{
}

juce::Font LookAndFeelContextMenu::getComboBoxFont (juce::ComboBox& box)
{
    // The font is 85 % of the box height, at most 15: a 16 px box gives 13.6.
    return getRegularFont (juce::jmin (15.0f, (float) box.getHeight() * 0.85f));
}

juce::Label* LookAndFeelContextMenu::createComboBoxTextBox (juce::ComboBox&)
{
    // A plain label; positionComboBoxText then sets its bounds and font.
    return new juce::Label();
}

void LookAndFeelContextMenu::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // The label fills the box less a one-pixel margin on each side.
    label.setBounds (1, 1, box.getWidth() - 2, box.getHeight() - 2);
    label.setFont (getComboBoxFont (box));
}

// Left empty, so a label painted by this look draws nothing itself.
void LookAndFeelContextMenu::drawLabel (juce::Graphics&, juce::Label&)
{
}

juce::Font LookAndFeelContextMenu::getLabelFont (juce::Label&)
{
    return getRegularFont (14.0f);
}

//==============================================================================
juce::TextLayout LookAndFeelContextMenu::layoutTextCentred (const juce::String& text, juce::Colour colour)
{
    // A regular 14 px font at every scale, centred, with lines at most 200 px wide.
    return orvane::menus::layoutTooltip (text, getRegularFont (14.0f), colour, juce::Justification::centred, 200.0f);
}

juce::Rectangle<int> LookAndFeelContextMenu::getTooltipBounds (const juce::String& tipText, juce::Point<int>, juce::Rectangle<int>)
{
    // Only a size is returned. The layout is measured with any colour, since colour does not
    // change its size, and 6 px is added to each dimension around the text.
    const auto layout = layoutTextCentred (tipText, juce::Colours::black);
    return { 0, 0, (int) (layout.getWidth() + 6.0f), (int) (layout.getHeight() + 6.0f) };
}

void LookAndFeelContextMenu::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    // Fills the whole tooltip, then draws a fresh layout of the text across the full window area.
    g.fillAll (findColour (juce::TooltipWindow::backgroundColourId));
    layoutTextCentred (text, findColour (juce::TooltipWindow::textColourId))
        .draw (g, juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height));
}
