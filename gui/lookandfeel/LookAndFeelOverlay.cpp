/*
 * Paints the overlay look. Push buttons, combo boxes and round tick boxes are white-rimmed
 * gradient faces over faint shadows. Alert windows get a shaded title band. The look also draws
 * text editors, framed labels, popup menu items, tooltips and a document window title bar with
 * only a close button. Sizes and radii multiply by `scale`, and the helpers in the anonymous
 * namespace keep the arithmetic short. drawButtonShape serves both buttons and combo boxes, and
 * drawFramedLabel paints labels. The constructor loads the overlay colour table.
 */
#include "gui/lookandfeel/LookAndFeelOverlay.h"
#include "gui/lookandfeel/ColourTables.h"
#include "gui/lookandfeel/MenuPainting.h"
#include "gui/lookandfeel/SliderTextBox.h"
#include "gui/widgets/SharedFonts.h"

using orvane::scaledInt;

namespace
{
    /** A float rectangle whose width and height do not go below zero, as JUCE's reductions keep them. */
    juce::Rectangle<float> area (float x, float y, float w, float h)
    {
        return { x, y, juce::jmax (0.0f, w), juce::jmax (0.0f, h) };
    }

    void fillVerticalGradient (juce::Graphics& g, juce::Colour top, float y1, juce::Colour bottom, float y2)
    {
        g.setGradientFill (juce::ColourGradient (top, 0.0f, y1, bottom, 0.0f, y2, false));
    }

    // Disabled components draw their text at half alpha.
    float enabledAlpha (const juce::Component& c)    { return c.isEnabled() ? 1.0f : 0.5f; }
}

LookAndFeelOverlay::LookAndFeelOverlay()
{
    applyColourTable (*this, ColourTable::overlay);
}

juce::Typeface::Ptr LookAndFeelOverlay::getTypefaceForFont (const juce::Font& font)
{
    return orvane::sharedRegularTypeface (*this, font);
}

std::unique_ptr<juce::DropShadower> LookAndFeelOverlay::createDropShadowerForComponent (juce::Component&)
{
    // Components using this look get a black drop shadow with no offset and a radius that follows
    // the scale.
    return std::make_unique<juce::DropShadower> (juce::DropShadow (juce::Colours::black, scaledInt (1.5f, scale), {}));
}

//==============================================================================
void LookAndFeelOverlay::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                               bool highlighted, bool down)
{
    // The button's own background colour is ignored; every button gets the same shared face.
    drawButtonShape (g, highlighted, down, button.isEnabled(), 0.0f, 0.0f,
                     (float) button.getWidth(), (float) button.getHeight());
}

void LookAndFeelOverlay::drawButtonShape (juce::Graphics& g, bool highlighted, bool down, bool,
                                          float x, float y, float w, float h)
{
    // At rest the face stands one pixel above a second, offset shadow; pressed it sinks into it.
    const auto hh = down ? h : h - 1.0f;

    // The shadow layer is one rounded rectangle the face's height. At rest, a second one offset
    // half a pixel with a larger radius is added, so unpressed buttons look raised.
    g.setColour (juce::Colour (0x33000000));
    g.fillRoundedRectangle (area (x, y, w, hh), 3.0f * scale);
    if (! down)
        g.fillRoundedRectangle (area (x + 0.5f, y + 0.5f, w, hh), 4.0f * scale);

    // A white rim one pixel in, then the gradient body two pixels in.
    g.setColour (juce::Colours::white);
    g.fillRoundedRectangle (area (x + 1.0f, y + 1.0f, w - 2.0f, hh - 2.0f), 3.0f * scale);

    // Three gradient pairs: one for pressed, one for hovered, one at rest.
    const auto [top, bottom] = down        ? std::pair { 0xffe7e7e7u, 0xffd9d9d9u }
                             : highlighted ? std::pair { 0xfff9f9f9u, 0xffebebebu }
                                           : std::pair { 0xffeaeaeau, 0xffddddddu };
    fillVerticalGradient (g, juce::Colour (top), 2.0f, juce::Colour (bottom), h - 4.0f);
    g.fillRoundedRectangle (area (x + 2.0f, y + 2.0f, w - 4.0f, hh - 4.0f), 3.0f * scale);
}

juce::Font LookAndFeelOverlay::getButtonFont()
{
    return getRegularFont (14.0f * scale);
}

void LookAndFeelOverlay::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool down)
{
    g.setFont (getButtonFont());

    const auto w = button.getWidth();
    const auto h = button.getHeight();
    // For a 22 px button, yIndent = min(4, round(6.6)) = 4.
    const auto yIndent = juce::jmin (4, juce::roundToInt ((float) h * 0.3f));
    const auto d = down ? 1 : 0;
    const auto text = button.getButtonText();

    g.setColour (juce::Colours::white);
    // A white copy sits one pixel below the caption to give an engraved edge; pressing moves both
    // down one pixel.
    g.drawFittedText (text, 1, yIndent + d - 1, w - 2, h - 2 * yIndent, juce::Justification::centred, 2);

    const auto colourId = button.getToggleState() ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId;
    // The colour follows the toggle state, at half alpha when disabled.
    g.setColour (button.findColour (colourId).withMultipliedAlpha (enabledAlpha (button)));
    g.drawFittedText (text, 1, yIndent + d - 2, w - 2, h - 2 * yIndent, juce::Justification::centred, 2);
}

void LookAndFeelOverlay::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool down)
{
    const auto t = 15.0f * scale;
    // Highlight is always passed as true, so drawTickBox shows the lit gradient unless the button
    // is pressed; the box is 15 × scale px square at y = 2.
    drawTickBox (g, button, 0.0f, 2.0f, t, t, button.getToggleState(), button.isEnabled(), true, down);

    g.setFont (getRegularFont (14.0f * scale));

    // The text starts past the box plus a scaled gap, and the white copy sits one pixel above the
    // coloured caption.
    const auto textX = (int) t + scaledInt (3.5f, scale);
    const auto x = textX + scaledInt (4.5f, scale);
    const auto w = button.getWidth() - textX;
    const auto h = button.getHeight();
    const auto text = button.getButtonText();

    g.setColour (juce::Colours::white);
    g.drawFittedText (text, x, 0, w, h, juce::Justification::centredLeft, 10);
    g.setColour (button.findColour (juce::ToggleButton::textColourId));
    g.drawFittedText (text, x, 1, w, h, juce::Justification::centredLeft, 10);
}

void LookAndFeelOverlay::changeToggleButtonWidthToFitText (juce::ToggleButton& button)
{
    const auto h = button.getHeight();
    // Measures with a plain font 60 % of the height, at most 13 px, then adds room for the box. At
    // scale 1 and a 24 px height that is (int)(24.5) = 24 px plus the scaled gap.
    const juce::Font font (juce::jmin ((float) h * 0.6f, 13.0f));
    const auto textWidth = (int) std::ceil (font.getStringWidthFloat (button.getButtonText()));
    button.setSize (textWidth + (int) (scale * ((float) juce::jmin (h, 24) + 0.5f)) + scaledInt (8.5f, scale), h);
}

void LookAndFeelOverlay::drawTickBox (juce::Graphics& g, juce::Component&, float x, float y, float w, float h,
                                      bool ticked, bool, bool highlighted, bool down)
{
    // The box is widened by 2 × scale and moved down by scale: for x = 0, y = 2, w = h = 15 at
    // scale 1, r = (0, 3, 17, 17).
    const juce::Rectangle<float> r (x, y + scale, w + 2.0f * scale, h + 2.0f * scale);

    g.setColour (juce::Colour (0x22000000));
    // Two shadow ellipses offset half a pixel right and one down, then a white ring and a gradient
    // disc inside it.
    g.fillEllipse (r.reduced (1.0f).translated (0.5f, 1.0f));
    g.fillEllipse (r.reduced (2.0f).translated (0.5f, 1.0f));

    g.setColour (juce::Colours::white);
    g.fillEllipse (r.reduced (2.0f));

    const bool lit = highlighted && ! down;
    fillVerticalGradient (g, juce::Colour (lit ? 0xfff9f9f9 : 0xffe7e7e7), 2.0f,
                          juce::Colour (lit ? 0xffebebeb : 0xffd9d9d9), h - 4.0f);
    g.fillEllipse (r.reduced (3.5f));

    if (ticked)
    {
        // A ticked box gets a black dot inset by 6 × scale, with a shadow one pixel right and
        // down: 5 × 5 px at scale 1.
        const auto dot = r.reduced (6.0f * scale);
        g.setColour (juce::Colour (0x22000000));
        g.fillEllipse (dot.translated (1.0f, 1.0f));
        g.setColour (juce::Colours::black);
        g.fillEllipse (dot);
    }
}

//==============================================================================
juce::AlertWindow* LookAndFeelOverlay::createAlertWindow (const juce::String& title, const juce::String& message,
                                                          const juce::String& button1, const juce::String& button2,
                                                          const juce::String& button3, juce::MessageBoxIconType iconType,
                                                          int numButtons, juce::Component* associatedComponent)
{
    // One to three buttons; any other count gives a window without buttons (JUCE's progress
    // window asks for none when it cannot be cancelled).
    auto* window = new juce::AlertWindow (title, message, iconType, associatedComponent);
    // Not opaque, so the corners that drawAlertBox leaves unpainted show what lies behind.
    window->setOpaque (false);

    if (numButtons == 1)
    {
        // A single button returns 0 and takes both Escape and Return.
        window->addButton (button1, 0, juce::KeyPress (juce::KeyPress::escapeKey), juce::KeyPress (juce::KeyPress::returnKey));
        return window;
    }

    // Each button also answers to its first letter in lower case. If the first two buttons start
    // with the same letter, the second loses its letter shortcut: with "Save" and "Skip", only s
    // triggers Save.
    const juce::KeyPress shortcut1 (juce::CharacterFunctions::toLowerCase (button1[0]), 0, 0);
    juce::KeyPress shortcut2 (juce::CharacterFunctions::toLowerCase (button2[0]), 0, 0);
    if (shortcut1 == shortcut2)
        shortcut2 = juce::KeyPress();

    if (numButtons == 2)
    {
        // With two buttons, the first returns 1 on Return and the second returns 0 on Escape.
        window->addButton (button1, 1, juce::KeyPress (juce::KeyPress::returnKey), shortcut1);
        window->addButton (button2, 0, juce::KeyPress (juce::KeyPress::escapeKey), shortcut2);
    }
    else if (numButtons == 3)
    {
        // With three buttons, the results are 1, 2 and 0; only the third takes Escape, and none
        // takes Return.
        window->addButton (button1, 1, shortcut1);
        window->addButton (button2, 2, shortcut2);
        window->addButton (button3, 0, juce::KeyPress (juce::KeyPress::escapeKey));
    }

    return window;
}

void LookAndFeelOverlay::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert,
                                       const juce::Rectangle<int>& textArea, juce::TextLayout& textLayout)
{
    const auto w = (float) alert.getWidth();
    const auto h = (float) alert.getHeight();

    // Three nested rounded rectangles: a shadow offset a pixel down, a white rim and the body.
    g.setColour (juce::Colour (0x22000000));
    g.fillRoundedRectangle (area (1.0f, 2.0f, w - 2.0f, h - 2.0f), 6.0f * scale);
    g.setColour (juce::Colours::white);
    g.fillRoundedRectangle (area (2.0f, 2.0f, w - 4.0f, h - 4.0f), 5.0f * scale);
    g.setColour (juce::Colour (0xffeeeeee));
    g.fillRoundedRectangle (area (3.0f, 3.0f, w - 6.0f, h - 6.0f), 4.0f * scale);

    // The title band: a rounded gradient whose lower corners a plain rectangle squares off.
    fillVerticalGradient (g, juce::Colour (0xffeeeeee), (float) (scaledInt (6.5f, scale) + 2),
                          juce::Colour (0xffd1d1d1), (float) (scaledInt (32.5f, scale) + 2));
    g.fillRoundedRectangle (area (3.0f, 3.0f, w - 6.0f, (float) scaledInt (40.5f, scale)), 4.0f * scale);
    g.setColour (juce::Colour (0xffeeeeee));
    g.fillRect (area (3.5f, 33.0f * scale + 2.0f, w - 6.0f, 40.0f * scale));

    // At scale 1 the band line is at y = 34.5, so the four shades fall on 34.5 to 37.5, and the
    // white line drawn afterwards covers the first of them.
    const auto line = 32.0f * scale + 2.5f;
    // The shadow under the band fades over four lines at 100 % and five at the larger scales.
    const std::vector<juce::uint32> shades = scale == 1.0f
        ? std::vector<juce::uint32> { 0x99000000, 0x55000000, 0x22000000, 0x11000000 }
        : std::vector<juce::uint32> { 0x99000000, 0x55000000, 0x22000000, 0x15000000, 0x10000000 };

    for (size_t i = 0; i < shades.size(); ++i)
    {
        g.setColour (juce::Colour (shades[i]));
        g.drawLine (3.0f, line + (float) i, w - 3.5f, line + (float) i);
    }

    g.setColour (juce::Colours::white);
    g.drawLine (2.5f, line, w - 2.5f, line);

    g.setColour (juce::Colours::black);
    // The message text moves down by a scaled half pixel.
    textLayout.draw (g, textArea.withY (textArea.getY() + scaledInt (0.5f, scale)).toFloat());
}

// No peer style flags are requested for alert windows.
int LookAndFeelOverlay::getAlertBoxWindowFlags()        { return 0; }
// The alert button height follows the scale.
int LookAndFeelOverlay::getAlertWindowButtonHeight()    { return scaledInt (22.5f, scale); }
juce::Font LookAndFeelOverlay::getAlertWindowMessageFont()  { return getRegularFont (14.0f * scale); }
juce::Font LookAndFeelOverlay::getAlertWindowFont()         { return getRegularFont (14.0f * scale); }

//==============================================================================
void LookAndFeelOverlay::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor&)
{
    g.setColour (juce::Colour (0xffe0e0e0));
    // A flat fill, with no colour taken from the editor.
    g.fillRect (0, 0, width, height);
}

void LookAndFeelOverlay::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    if (! editor.isEnabled())
        return;

    // The focus outline is used only for a focused, editable editor; otherwise the plain outline
    // is drawn at 75 % alpha. A bevel in the shadow colour, one pixel taller than the editor,
    // follows.
    const bool focused = editor.hasKeyboardFocus (true) && ! editor.isReadOnly();
    g.setColour (focused ? editor.findColour (juce::TextEditor::focusedOutlineColourId)
                         : editor.findColour (juce::TextEditor::outlineColourId).withMultipliedAlpha (0.75f));
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height), 1.0f);

    const auto shadow = editor.findColour (juce::TextEditor::shadowColourId);
    drawBevel (g, 0, 0, width, height + 1, 2, shadow, shadow);
}

//==============================================================================
void LookAndFeelOverlay::drawPopupMenuBackground (juce::Graphics& g, int, int)
{
    g.fillAll (findColour (juce::PopupMenu::backgroundColourId));
}

juce::Font LookAndFeelOverlay::getPopupMenuFont()
{
    return getRegularFont (14.0f * scale);
}

void LookAndFeelOverlay::drawPopupMenuUpDownArrow (juce::Graphics& g, int width, int height, bool isScrollUpArrow)
{
    orvane::menus::paintScrollArrow (g, *this, width, height, isScrollUpArrow);
}

void LookAndFeelOverlay::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                                    int& idealWidth, int& idealHeight)
{
    // Separator size comes from the shared helper with a width of 50.5 × scale.
    if (isSeparator)
        return orvane::menus::separatorSize (scaledInt (50.5f, scale), standardMenuItemHeight, idealWidth, idealHeight);

    auto font = getPopupMenuFont();
    // With a standard height, the row takes exactly that height and the font is capped at it /
    // 1.3. Without one, the row is 1.3 × the font height: round(18.2) = 18 for a 14 px font.
    if (standardMenuItemHeight > 0)
    {
        if (font.getHeight() > (float) standardMenuItemHeight / 1.3f)
            font.setHeight ((float) standardMenuItemHeight / 1.3f);
        idealHeight = standardMenuItemHeight;
    }
    else
    {
        idealHeight = juce::roundToInt (font.getHeight() * 1.3f);
    }
    idealWidth = orvane::menus::itemWidth (text, font, idealHeight);
}

void LookAndFeelOverlay::drawMenuItem (juce::Graphics& g, int width, int height, bool isSeparator, bool isActive,
                                       bool isHighlighted, bool isTicked, bool hasSubMenu,
                                       const juce::String& text, const juce::String& shortcutKeyText,
                                       const juce::Image* image, const juce::Colour* textColour)
{
    const auto halfH = (float) height * 0.5f;

    // A separator is two lines a pixel apart, 5 px in from each side, in two colours.
    if (isSeparator)
    {
        g.setColour (juce::Colour (0x55000000));
        g.drawLine (5.0f, halfH, (float) width - 5.0f, halfH);
        g.setColour (juce::Colour (0x22ffffff));
        g.drawLine (5.0f, halfH + 1.0f, (float) width - 5.0f, halfH + 1.0f);
        return;
    }

    // Highlighted rows fill inside a one-pixel margin and switch to the highlight text colour.
    // Other rows use the item's own text colour when one is given.
    if (isHighlighted)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect (1, 1, width - 2, height - 2);
        g.setColour (findColour (juce::PopupMenu::highlightedTextColourId));
    }
    else
    {
        g.setColour (textColour != nullptr ? *textColour : findColour (juce::PopupMenu::textColourId));
    }

    if (! isActive)
        g.setOpacity (0.3f);

    auto font = getPopupMenuFont();
    // The font is capped at the row height / 1.3.
    font.setHeight (juce::jmin (font.getHeight(), (float) height / 1.3f));
    g.setFont (font);

    // The left column for an image or tick is 5/4 of the row height: 22 px for an 18 px row.
    const auto leftBorder = height * 5 / 4;

    if (image != nullptr)
    {
        g.drawImageWithin (*image, 2, 1, leftBorder - 4, height - 2,
                           juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);
    }
    else if (isTicked)
    {
        const auto th = font.getAscent();
        const auto tick = getTickShape (1.0f);
        // The tick is scaled to fit a box as tall as the font's ascent, centred on the row in the
        // left column.
        g.fillPath (tick, tick.getTransformToScaleToFit (2.0f, halfH - th * 0.5f, (float) (leftBorder - 4), th, true));
    }

    g.drawFittedText (text, leftBorder, 0, width - leftBorder - 4, height, juce::Justification::centredLeft, 1);

    if (shortcutKeyText.isNotEmpty())
    {
        // Shortcut text is right-aligned 8 px from the edge, at 75 % of the font height and
        // slightly condensed.
        auto shortcutFont = font;
        shortcutFont.setHeight (font.getHeight() * 0.75f);
        shortcutFont.setHorizontalScale (0.95f);
        g.setFont (shortcutFont);
        g.drawText (shortcutKeyText, leftBorder, 0, width - leftBorder - 8, height, juce::Justification::centredRight, true);
    }

    if (hasSubMenu)
    {
        // The submenu arrow is a right-pointing triangle 60 % of the menu font's ascent tall,
        // starting 0.6 × the row height from the right edge.
        const auto arrowH = 0.6f * getPopupMenuFont().getAscent();
        const auto x = (float) width - (float) height * 0.6f;

        juce::Path arrow;
        arrow.addTriangle (x, halfH - arrowH * 0.5f, x, halfH + arrowH * 0.5f, x + arrowH * 0.6f, halfH);
        g.fillPath (arrow);
    }
}

//==============================================================================
void LookAndFeelOverlay::drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown,
                                       int, int, int, int, juce::ComboBox& box)
{
    // The face covers the whole box: placed at the arrow button's origin (the label's right
    // edge) it would start a pixel from the right edge and reach past it.
    drawButtonShape (g, false, isButtonDown, box.isEnabled(), 0.0f, 0.0f, (float) width, (float) height);
}

juce::Font LookAndFeelOverlay::getComboBoxFont (juce::ComboBox& box)
{
    // The font is 85 % of the box height, at most 15: a 16 px box gives 13.6.
    return getRegularFont (juce::jmin ((float) box.getHeight() * 0.85f, 15.0f));
}

juce::Label* LookAndFeelOverlay::createComboBoxTextBox (juce::ComboBox&)
{
    return new juce::Label();
}

void LookAndFeelOverlay::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // The label starts one pixel in, and its width and height shrink by a scaled inset.
    const auto inset = scaledInt (2.5f, scale);
    label.setBounds (1, 1, box.getWidth() - inset, box.getHeight() - inset);
    label.setFont (getComboBoxFont (box));
}

//==============================================================================
void LookAndFeelOverlay::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // Labels fill their background and use the label font at half alpha when disabled, with no
    // horizontal squeezing.
    drawFramedLabel (g, label, true, getLabelFont (label),
                     label.findColour (juce::Label::textColourId).withMultipliedAlpha (enabledAlpha (label)), 1.0f);
}

void LookAndFeelOverlay::drawFramedLabel (juce::Graphics& g, juce::Label& label, bool fillBackground, const juce::Font& font,
                                          juce::Colour textColour, float minimumHorizontalScale)
{
    if (fillBackground)
        g.fillAll (label.findColour (juce::Label::backgroundColourId));

    const auto bounds = label.getLocalBounds();

    // While a label is being edited no text is drawn here, and the frame of an enabled label takes
    // the outline colour. Otherwise the text is drawn, then framed in black.
    if (! label.isBeingEdited())
    {
        g.setColour (textColour);
        g.setFont (font);
        // The line count is how many font heights fit, at least 1: a 40 px label with a 14 px font
        // allows 2.
        g.drawFittedText (label.getText(), bounds, label.getJustificationType(),
                          juce::jmax (1, (int) ((float) bounds.getHeight() / font.getHeight())),
                          minimumHorizontalScale);
        g.setColour (juce::Colours::black);
    }
    else if (label.isEnabled())
    {
        g.setColour (label.findColour (juce::Label::outlineColourId));
    }

    g.drawRect (bounds.toFloat(), 1.0f);
}

juce::Font LookAndFeelOverlay::getLabelFont (juce::Label&)
{
    return getRegularFont (14.0f * scale);
}

//==============================================================================
void LookAndFeelOverlay::drawLinearSlider (juce::Graphics& g, int, int, int width, int height,
                                           float, float, float, const juce::Slider::SliderStyle, juce::Slider& slider)
{
    // No track or thumb is drawn: only a 2 px frame in the editor focus colour and a bevel, using
    // TextEditor colour ids looked up on the slider.
    g.setColour (slider.findColour (juce::TextEditor::focusedOutlineColourId));
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height), 2.0f);

    const auto shadow = slider.findColour (juce::TextEditor::shadowColourId).withMultipliedAlpha (0.75f);
    drawBevel (g, 0, 0, width, height + 2, 4, shadow, shadow);
}

juce::Label* LookAndFeelOverlay::createSliderTextBox (juce::Slider& slider)
{
    // An unscaled 14 px font and a transparent outline.
    return orvane::makeSliderTextBox (slider, getRegularFont (14.0f), juce::Colours::transparentBlack, 50, 20);
}

//==============================================================================
juce::TextLayout LookAndFeelOverlay::layoutTooltipText (const juce::String& text, juce::Colour colour)
{
    // Left-aligned and wrapped at 300.5 × scale.
    return orvane::menus::layoutTooltip (text, getRegularFont (14.0f * scale), colour, juce::Justification::left,
                                         (float) scaledInt (300.5f, scale));
}

juce::Rectangle<int> LookAndFeelOverlay::getTooltipBounds (const juce::String& tipText, juce::Point<int>, juce::Rectangle<int>)
{
    const auto layout = layoutTooltipText (tipText, juce::Colours::black);
    // No padding around the measured layout, and fractional sizes are truncated.
    return { 0, 0, (int) layout.getWidth(), (int) layout.getHeight() };
}

void LookAndFeelOverlay::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    g.fillAll (findColour (juce::TooltipWindow::backgroundColourId));
    layoutTooltipText (text, findColour (juce::TooltipWindow::textColourId))
        .draw (g, juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height));
}

//==============================================================================
void LookAndFeelOverlay::drawDocumentWindowTitleBar (juce::DocumentWindow& window, juce::Graphics& g, int w, int h,
                                                     int titleSpaceX, int, const juce::Image*, bool)
{
    // A gradient from white to the end colour between scaled 6.5 and 32.5, filling twice the bar
    // height. From 33 × scale down, a flat rectangle covers it.
    fillVerticalGradient (g, juce::Colours::white, (float) scaledInt (6.5f, scale),
                          juce::Colour (0xffd1d1d1), (float) scaledInt (32.5f, scale));
    g.fillRect (juce::Rectangle<float> (0.0f, 0.0f, (float) w, 2.0f * (float) h));

    g.setColour (juce::Colour (0xffeeeeee));
    g.fillRect (area (0.5f, 33.0f * scale + 0.5f, (float) w - 2.0f, 2.0f * (float) h));

    g.setFont (getSemiBoldFont (16.0f * scale));
    const auto x = titleSpaceX + scaledInt (10.5f, scale);
    g.setColour (juce::Colours::white);
    // The title is drawn in white one pixel lower, then in the dark colour on top, giving an
    // engraved edge.
    g.drawText (window.getName(), x, 1, w, h, juce::Justification::centredLeft, true);
    g.setColour (juce::Colour (0xff111111));
    g.drawText (window.getName(), x, 0, w, h, juce::Justification::centredLeft, true);
}

juce::Button* LookAndFeelOverlay::createDocumentWindowButton (int buttonType)
{
    // Only a close button: minimise and maximise get null, and positionDocumentWindowButtons
    // places only the close button.
    if (buttonType != juce::DocumentWindow::closeButton)
        return nullptr;

    const juce::Colour cross (0xff050505);
    auto* button = new juce::ShapeButton ("close", cross, cross, cross);

    juce::Path shape;
    // A cross of two strokes in a unit square, resized to the button with its proportions kept and
    // no drop shadow.
    shape.addLineSegment ({ 0.25f, 0.25f, 0.75f, 0.75f }, 0.1f);
    shape.addLineSegment ({ 0.75f, 0.25f, 0.25f, 0.75f }, 0.1f);
    button->setShape (shape, true, true, false);
    return button;
}

void LookAndFeelOverlay::positionDocumentWindowButtons (juce::DocumentWindow&, int titleBarX, int titleBarY,
                                                        int titleBarW, int titleBarH, juce::Button*, juce::Button*,
                                                        juce::Button* closeButton, bool)
{
    if (closeButton == nullptr)
        return;

    // For a 24 px bar: bw = 21 and bh = 9, and the button sits 8 px down, 5 px plus a scaled gap
    // in from the right.
    const auto bw = titleBarH - titleBarH / 8;
    const auto bh = (int) ((float) titleBarH / 2.6f);
    const auto x = titleBarX + titleBarW - bw - bw / 4 - scaledInt (3.5f, scale);
    closeButton->setBounds (x, titleBarY + bh - 1, bw, bh);
}
