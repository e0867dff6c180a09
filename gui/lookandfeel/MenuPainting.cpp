/*
 * Paints popup-menu item rows, separators, the window background and scroll arrows, and measures
 * item and separator rows, tooltip layouts and toggle widths. All are stateless free functions;
 * each look passes its own fonts, insets and colours, for item rows through RowStyle. paintItemRow
 * takes its row apart in a fixed order: the icon strip from the left, then the sub-menu arrow and
 * a gap from the right, and the text and shortcut share what remains.
 */
#include "gui/lookandfeel/MenuPainting.h"

namespace orvane::menus
{
    void paintItemRow (juce::Graphics& g, juce::LookAndFeel& look, const juce::Rectangle<int>& area,
                       bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                       const juce::String& text, const juce::String& shortcutKeyText,
                       const juce::Drawable* icon, const juce::Colour* textColour, const RowStyle& style)
    {
        auto r = area.reduced (1);

        if (isHighlighted)
        {
            g.setColour (look.findColour (juce::PopupMenu::highlightedBackgroundColourId));
            g.fillRect (r);
            g.setColour (look.findColour (juce::PopupMenu::highlightedTextColourId));
        }
        else
        {
            g.setColour (textColour != nullptr ? *textColour : look.findColour (juce::PopupMenu::textColourId));
        }

        // After the colour: an inactive row's highlight fill stays opaque.
        if (! isActive)
            g.setOpacity (0.3f);

        auto font = style.font;
        // Used only with fitFontToRow: a 22-pixel row limits the font to about 16.9.
        const auto maxFontHeight = (float) area.getHeight() / 1.3f;
        if (style.fitFontToRow && font.getHeight() > maxFontHeight)
            font.setHeight (maxFontHeight);
        g.setFont (font);

        // A strip 5/4 of the row's height wide, never wider than the row: a 24-pixel row, 22 after
        // the reduction, gives 27 × 22, then 19 × 14 after an inset of 4.
        const auto iconArea = r.removeFromLeft (juce::jmin (r.getHeight() * 5 / 4, r.getWidth()))
                               .reduced (style.iconInset).toFloat();

        if (icon != nullptr)
        {
            // Icons are centred and only ever shrunk to fit, never enlarged; a tick is drawn only
            // when there is no icon.
            icon->drawWithin (g, iconArea, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);
        }
        else if (isTicked)
        {
            const auto tick = look.getTickShape (1.0f);
            g.fillPath (tick, tick.getTransformToScaleToFit (iconArea, true));
        }

        if (hasSubMenu)
        {
            const auto arrowH = style.subMenuArrowHeight;
            // The arrow's strip is cut from the right at its truncated height, and the triangle
            // points right, 0.6 × as wide as high: a height of 8.4 takes 8 pixels and is 5.04
            // wide.
            const auto x = (float) r.removeFromRight ((int) arrowH).getX();
            const auto halfH = (float) (r.getY() + r.getHeight() / 2);

            juce::Path arrow;
            arrow.addTriangle (x, halfH - arrowH * 0.5f, x, halfH + arrowH * 0.5f, x + arrowH * 0.6f, halfH);
            g.fillPath (arrow);
        }

        // The text and the shortcut share the rest: text left-aligned on one line, shortcut
        // right-aligned in the same rectangle.
        r.removeFromRight (style.gapRightOfText);
        g.drawFittedText (text, r, juce::Justification::centredLeft, 1);

        if (shortcutKeyText.isNotEmpty())
        {
            auto shortcutFont = font;
            if (style.shortcutFont.has_value())
            {
                shortcutFont = *style.shortcutFont;
            }
            else
            {
                shortcutFont.setHeight (font.getHeight() * 0.75f);
                shortcutFont.setHorizontalScale (0.95f);
            }
            g.setFont (shortcutFont);
            g.drawText (shortcutKeyText, r, juce::Justification::centredRight, true);
        }
    }

    void paintSeparatorRow (juce::Graphics& g, const juce::Rectangle<int>& area, int inset,
                            juce::Colour upperLine, juce::Colour lowerLine)
    {
        auto r = area.reduced (inset, 0);
        // The two lines sit around the middle: a 10-pixel row puts them 4 and 5 pixels below its
        // top.
        r.removeFromTop (area.getHeight() / 2 - 1);

        g.setColour (upperLine);
        g.fillRect (r.removeFromTop (1));
        g.setColour (lowerLine);
        g.fillRect (r.removeFromTop (1));
    }

    void paintFramedBackground (juce::Graphics& g, int width, int height, juce::Colour background,
                                juce::Colour frame, juce::Colour edge)
    {
        const juce::Rectangle<float> bounds (0.0f, 0.0f, (float) width, (float) height);
        g.setColour (background);
        g.fillRect (bounds);
        g.setColour (frame);
        g.drawRect (bounds, 1.0f);
        g.setColour (edge);
        g.drawLine (0.0f, 0.0f, (float) width, 0.0f, 1.0f);
        g.drawLine (0.0f, 1.0f, 0.0f, (float) height - 1.0f, 1.0f);
    }

    void paintScrollArrow (juce::Graphics& g, juce::LookAndFeel& look, int width, int height, bool isScrollUpArrow)
    {
        const auto background = look.findColour (juce::PopupMenu::backgroundColourId);
        // Opaque background from mid-height, fading to clear at the bottom for the up arrow and at
        // the top for the down arrow.
        g.setGradientFill (juce::ColourGradient (background, 0.0f, (float) height * 0.5f,
                                                 background.withAlpha (0.0f),
                                                 0.0f, isScrollUpArrow ? (float) height : 0.0f, false));
        g.fillRect (1, 1, width - 2, height - 2);

        const auto hw = (float) width * 0.5f;
        const auto arrowW = (float) height * 0.3f;
        // Base at 0.6 and tip at 0.3 of the height for up, the reverse for down; the base is 0.6 ×
        // height wide.
        const auto y1 = (float) height * (isScrollUpArrow ? 0.6f : 0.3f);
        const auto y2 = (float) height * (isScrollUpArrow ? 0.3f : 0.6f);

        juce::Path arrow;
        arrow.addTriangle (hw - arrowW, y1, hw + arrowW, y1, hw, y2);
        g.setColour (look.findColour (juce::PopupMenu::textColourId).withAlpha ((juce::uint8) 0x7f));
        g.fillPath (arrow);
    }

    void separatorSize (int width, int standardMenuItemHeight, int& idealWidth, int& idealHeight)
    {
        idealWidth = width;
        // A standard height of zero or less gives 10.
        idealHeight = standardMenuItemHeight > 0 ? standardMenuItemHeight / 2 : 10;
    }

    int itemWidth (const juce::String& text, const juce::Font& font, int idealHeight)
    {
        // A 100-pixel text in a 26-pixel row asks for 152 pixels.
        return (int) std::ceil (font.getStringWidthFloat (text)) + 2 * idealHeight;
    }

    juce::TextLayout layoutTooltip (const juce::String& text, const juce::Font& font, juce::Colour colour,
                                    juce::Justification justification, float maxWidth)
    {
        juce::AttributedString s;
        s.setJustification (justification);
        s.setWordWrap (juce::AttributedString::byWord);
        s.setLineSpacing (0.0f);
        s.append (text, font, colour);

        juce::TextLayout layout;
        // Balanced lines are of similar width rather than full lines ending in a short one.
        layout.createLayoutWithBalancedLineLengths (s, maxWidth);
        return layout;
    }

    int toggleWidthForText (const juce::ToggleButton& button)
    {
        const auto height = button.getHeight();
        const juce::Font font (juce::jmin (13.0f, (float) height * 0.6f));
        // A 24-pixel button gives a 13-pixel font and 32 pixels beside the text.
        return (int) std::ceil (font.getStringWidthFloat (button.getButtonText())) + juce::jmin (height, 24) + 8;
    }
}
