#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

/**
    Popup-menu and tooltip painting shared by the context-menu, toolbar, main and overlay looks.
    Each look passes its own fonts, insets and colours; what is drawn and in which order is the
    same for all of them.
*/
namespace orvane::menus
{
    /** How one look paints its item rows. */
    struct RowStyle
    {
        juce::Font font;                              // the row's text font
        bool fitFontToRow = true;                     // limit the font to row height / 1.3
        int iconInset = 4;                            // the tick/icon strip is reduced by this on every side
        float subMenuArrowHeight = 0.0f;              // 0.6 × the ascent of the look's menu font
        int gapRightOfText = 3;
        std::optional<juce::Font> shortcutFont;       // none: 0.75 × the row font at 95 % width
    };

    /** A plain item row: highlight, tick or icon, sub-menu arrow, text and shortcut text. */
    void paintItemRow (juce::Graphics&, juce::LookAndFeel&, const juce::Rectangle<int>& area,
                       bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                       const juce::String& text, const juce::String& shortcutKeyText,
                       const juce::Drawable* icon, const juce::Colour* textColour, const RowStyle&);

    /** A separator row: two one-pixel lines in the middle of the row, `inset` short of each side. */
    void paintSeparatorRow (juce::Graphics&, const juce::Rectangle<int>& area, int inset,
                            juce::Colour upperLine, juce::Colour lowerLine);

    /** The menu window filled with its background colour, framed in `frame`, with a one-pixel
        `edge` line along the top and the left. */
    void paintFramedBackground (juce::Graphics&, int width, int height, juce::Colour background,
                                juce::Colour frame, juce::Colour edge);

    /** The scroll strip at the top or bottom of a menu taller than the screen: the background
        fading toward the rows, with a triangle in the text colour. */
    void paintScrollArrow (juce::Graphics&, juce::LookAndFeel&, int width, int height, bool isScrollUpArrow);

    /** The ideal size of a separator row: `width` wide, half the standard height or 10. */
    void separatorSize (int width, int standardMenuItemHeight, int& idealWidth, int& idealHeight);

    /** The width of an item whose row is `idealHeight` high: the text in `font` plus twice the height. */
    int itemWidth (const juce::String& text, const juce::Font& font, int idealHeight);

    /** Tooltip text laid out in lines of balanced length. */
    juce::TextLayout layoutTooltip (const juce::String& text, const juce::Font& font, juce::Colour colour,
                                    juce::Justification justification, float maxWidth);

    /** The width a toggle button needs for its text beside a tick box, as JUCE sizes it: the
        text in a plain font of min(13, 0.6 × height), plus min(height, 24) + 8. Sizes are not scaled. */
    int toggleWidthForText (const juce::ToggleButton&);
}
