/*
 * Implements the main editor look. Toggles and value labels are drawn by stretching pre-drawn face
 * images to the component width. Knobs go to a shared knob painter, push buttons become rounded
 * desaturated shapes, and popup menus sit on a framed background. Font sizes and caption insets
 * multiply by `scale`. drawFacedToggle, drawFacedLabel and drawCaptionLabel are protected building
 * blocks that subclasses call with their own faces and offsets. The constructor loads the custom
 * colour table, which the look-level findColour calls here read.
 */
#include "gui/lookandfeel/LookAndFeelCustom.h"
#include "gui/lookandfeel/ColourTables.h"

LookAndFeelCustom::LookAndFeelCustom()
{
    applyColourTable (*this, ColourTable::custom);
}

juce::Typeface::Ptr LookAndFeelCustom::getTypefaceForFont (const juce::Font& font)
{
    return orvane::sharedRegularTypeface (*this, font);
}

#include "gui/lookandfeel/EngravedText.h"
#include "gui/lookandfeel/MenuPainting.h"
#include "gui/lookandfeel/SliderTextBox.h"
#include "gui/widgets/DrawingHelpers.h"
#include "gui/widgets/SharedFonts.h"

using orvane::scaledInt;

std::unique_ptr<juce::DropShadower> LookAndFeelCustom::createDropShadowerForComponent (juce::Component&)
{
    // Returning null gives no drop shadow to anything using this look.
    return nullptr;
}

//==============================================================================
void LookAndFeelCustom::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                                              bool highlighted, bool down)
{
    const auto w = (float) button.getWidth();
    const auto h = (float) button.getHeight();
    // The corner radius is 40 % of the smaller side, rounded: a 100 × 30 button gets min(40, 12) =
    // 12.
    const auto corner = (float) juce::jmin (juce::roundToInt (w * 0.4f), juce::roundToInt (h * 0.4f));

    juce::Path outline;
    // Inset 2 px on each side so that the outline stroked below stays inside the bounds.
    outline.addRoundedRectangle (2.0f, 2.0f, w - 4.0f, h - 4.0f, corner, corner, true, true, true, true);

    auto colour = backgroundColour.withMultipliedSaturation (0.3f);
    if (highlighted)
    {
        // When hovered, a pressed button brightens strongly. Otherwise the colour darkens slightly
        // if its brightest channel is above half and brightens slightly if not, so the change
        // shows on both light and dark faces.
        const auto brightest = juce::jmax (colour.getRed(), colour.getGreen(), colour.getBlue());
        colour = down                        ? colour.brighter (0.4f)
               : (float) brightest / 255.0f > 0.5f ? colour.darker (0.1f)
                                                   : colour.brighter (0.1f);
    }

    g.setColour (colour);
    g.fillPath (outline);

    // The outline uses the contrasting colour and is stronger and thicker while hovered (2 px
    // instead of 1.4 px).
    g.setColour (colour.contrasting (1.0f).withAlpha ((juce::uint8) (highlighted ? 0x99 : 0x66)));
    g.strokePath (outline, juce::PathStrokeType (highlighted ? 2.0f : 1.4f, juce::PathStrokeType::mitered,
                                                 juce::PathStrokeType::butt));
}

void LookAndFeelCustom::drawFacedToggle (juce::Graphics& g, juce::ToggleButton& button,
                                         const orvane::faces::FaceSet& onFace, float captionTop)
{
    // Only the face is dimmed: the caption colours below replace this opacity.
    if (! button.isEnabled())
        g.setOpacity (0.3f);

    const bool on = button.getToggleState();
    // The face is stretched to the button width at the current scale; off buttons always get the
    // dark face.
    orvane::faces::drawStretched (g, on ? onFace : orvane::faces::toggleDark(), scale, button.getWidth());

    g.setFont (getSemiBoldFont (12.5f * scale));
    const juce::Rectangle<int> text (scaledInt (5.5f, scale), scaledInt (captionTop, scale),
                                     button.getWidth() - scaledInt (10.5f, scale),
                                     button.getHeight() - scaledInt (8.5f, scale));
    const auto colour = button.findColour (juce::ToggleButton::textColourId);
    // The shadow and text alpha both follow the toggle state, strong when on and faint when off.
    orvane::drawTextOverCopy (g, button.getButtonText(), text, { 1, 1 },
                              juce::Colours::black.withAlpha ((juce::uint8) (on ? 0xcc : 0x26)),
                              on ? colour : colour.withAlpha ((juce::uint8) 0x4c),
                              juce::Justification::centred, 2);
}

void LookAndFeelCustom::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    // The dark face is also passed as the on face, so here on and off differ only in caption
    // strength; subclasses pass their own on face and caption top.
    drawFacedToggle (g, button, orvane::faces::toggleDark(), 2.5f);
}

void LookAndFeelCustom::drawTickBox (juce::Graphics& g, juce::Component&, float x, float y, float w, float h,
                                     bool ticked, bool isEnabled, bool, bool)
{
    // Drawn in a 9 × 9 unit square scaled to the box.
    const auto toBox = juce::AffineTransform::scale (w / 9.0f, h / 9.0f).translated (x, y);
    // The stroke widths are in the same 9-unit space, so they scale with the box.
    const juce::PathStrokeType stroke (0.9f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);

    juce::Path box;
    // A 6 × 6 box at (0, 2): for an 18 × 18 box the factor is 2, so it covers 12 × 12 px starting
    // 4 px down.
    box.addRoundedRectangle (0.0f, 2.0f, 6.0f, 6.0f, 1.0f);
    g.setColour (isEnabled ? juce::Colour (0xff555555) : juce::Colour (0x19d3d3d3));
    g.fillPath (box, toBox);
    g.setColour (juce::Colour (0x99000000));
    g.strokePath (box, stroke, toBox);

    if (ticked)
    {
        juce::Path tick;
        // The tick runs from (1.5, 3) down to (3, 6) and up to (6, 0), reaching above the box's
        // top at y = 2.
        tick.startNewSubPath (1.5f, 3.0f);
        tick.lineTo (3.0f, 6.0f);
        tick.lineTo (6.0f, 0.0f);
        g.setColour (isEnabled ? juce::Colours::white : juce::Colour (0xff808080));
        g.strokePath (tick, juce::PathStrokeType (2.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt), toBox);
    }
}

void LookAndFeelCustom::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    // Disabled editors get no outline.
    if (! editor.isEnabled())
        return;

    g.setColour (editor.findColour (juce::TextEditor::outlineColourId));
    g.drawRect (0, 0, width, height, 1);
}

//==============================================================================
void LookAndFeelCustom::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    // The background is framed by two edge colours through the shared helper.
    orvane::menus::paintFramedBackground (g, width, height, findColour (juce::PopupMenu::backgroundColourId),
                                          juce::Colour (0x33000000), juce::Colour (0x19ffffff));
}

juce::Font LookAndFeelCustom::getPopupMenuFont()
{
    return getRegularFont (14.0f * scale);
}

void LookAndFeelCustom::drawMenuBarBackground (juce::Graphics& g, int, int, bool, juce::MenuBarComponent& menuBar)
{
    // The menu bar uses the popup menu background colour, so the bar and its menus match.
    g.fillAll (menuBar.findColour (juce::PopupMenu::backgroundColourId));
}

//==============================================================================
void LookAndFeelCustom::drawComboBox (juce::Graphics&, int, int, bool, int, int, int, int, juce::ComboBox&)
{
    // The box shows only its label, on the value-label face.
}

juce::Font LookAndFeelCustom::getComboBoxFont (juce::ComboBox&)
{
    return getRegularFont (14.0f * scale);
}

void LookAndFeelCustom::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // The label covers the whole box and uses the combo box font.
    label.setBounds (box.getLocalBounds());
    label.setFont (getComboBoxFont (box));
}

void LookAndFeelCustom::drawFacedLabel (juce::Graphics& g, juce::Label& label, juce::Rectangle<int> textArea)
{
    // The face is stretched to the label width. The text goes over it in the given area on one
    // line, with no horizontal squeezing, at half alpha when disabled.
    orvane::faces::drawStretched (g, orvane::faces::label(), scale, label.getWidth());

    g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (label.isEnabled() ? 1.0f : 0.5f));
    g.setFont (getRegularFont (14.0f * scale));
    g.drawFittedText (label.getText(), textArea, label.getJustificationType(), 1, 1.0f);
}

void LookAndFeelCustom::drawLabel (juce::Graphics& g, juce::Label& label)
{
    drawFacedLabel (g, label, label.getLocalBounds());
}

void LookAndFeelCustom::drawCaptionLabel (juce::Graphics& g, juce::Label& label, float disabledAlpha)
{
    const auto alpha = label.isEnabled() ? 1.0f : disabledAlpha;
    const auto border = label.getBorderSize();

    // The text starts one pixel from the top whatever the border's top.
    g.setFont (getSemiBoldFont (12.5f * scale));
    // Shadow and text both take the disabled alpha, and the shadow sits one pixel right and down.
    orvane::drawTextOverCopy (g, label.getText(),
                              { border.getLeft(), 1, label.getWidth() - border.getLeftAndRight(),
                                label.getHeight() - border.getTopAndBottom() },
                              { 1, 1 }, juce::Colours::black.withMultipliedAlpha (alpha),
                              label.findColour (juce::Label::textColourId).withMultipliedAlpha (alpha),
                              juce::Justification::centredTop, 1, 1.0f);
}

//==============================================================================
void LookAndFeelCustom::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                          float sliderPos, float minSliderPos, float maxSliderPos,
                                          const juce::Slider::SliderStyle style, juce::Slider& slider)
{
    // The background is filled for every style. Bar styles stop there; the others get the
    // inherited track and thumb painters.
    g.fillAll (slider.findColour (juce::Slider::backgroundColourId));

    if (style == juce::Slider::LinearBar || style == juce::Slider::LinearBarVertical)
        return;

    drawLinearSliderBackground (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
    drawLinearSliderThumb (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
}

void LookAndFeelCustom::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float, float, float,
                                          juce::Slider& slider)
{
    // The knob painter reads the value and range from the slider itself.
    drawKnob (g, x, y, width, height, slider, scale);
}

int LookAndFeelCustom::getSliderThumbRadius (juce::Slider&)
{
    // A fixed 8 px radius that does not follow `scale`.
    return 8;
}

juce::Label* LookAndFeelCustom::createSliderTextBox (juce::Slider& slider)
{
    // The text box font scales with the look; the outline colour comes from the slider.
    return orvane::makeSliderTextBox (slider, getRegularFont (14.0f * scale),
                                      slider.findColour (juce::Slider::textBoxOutlineColourId), 60, 21);
}

void LookAndFeelCustom::drawTabButtonText (juce::TabBarButton& button, juce::Graphics& g, bool isMouseOver, bool isMouseDown)
{
    const auto area = button.getTextArea().toFloat();
    auto& bar = button.getTabbedButtonBar();

    // Length runs along the text and depth across it; vertical bars swap them because their text
    // is rotated.
    auto length = area.getWidth();
    auto depth = area.getHeight();
    if (bar.isVertical())
        std::swap (length, depth);

    // The font height is 60 % of the depth, underlined while the tab has keyboard focus.
    juce::Font font (depth * 0.6f);
    font.setUnderline (button.hasKeyboardFocus (false));

    juce::AffineTransform transform;
    // Left tabs rotate a quarter turn counter-clockwise about the area's bottom-left corner, so
    // the text reads upwards. Right tabs rotate clockwise about the top-right corner, so it reads
    // downwards. Top and bottom tabs only translate.
    switch (bar.getOrientation())
    {
        case juce::TabbedButtonBar::TabsAtLeft:
            transform = transform.rotated (-juce::MathConstants<float>::halfPi).translated (area.getX(), area.getBottom());
            break;
        case juce::TabbedButtonBar::TabsAtRight:
            transform = transform.rotated (juce::MathConstants<float>::halfPi).translated (area.getRight(), area.getY());
            break;
        case juce::TabbedButtonBar::TabsAtTop:
        case juce::TabbedButtonBar::TabsAtBottom:
            transform = transform.translated (area.getX(), area.getY());
            break;
    }

    juce::Colour colour;
    // Order of choice: the front-tab text colour when either the button or this look specifies it,
    // then the tab text colour on the same terms, else a colour contrasting with the tab
    // background.
    if (button.isFrontTab() && (button.isColourSpecified (juce::TabbedButtonBar::frontTextColourId)
                                || isColourSpecified (juce::TabbedButtonBar::frontTextColourId)))
        colour = findColour (juce::TabbedButtonBar::frontTextColourId);
    else if (button.isColourSpecified (juce::TabbedButtonBar::tabTextColourId)
             || isColourSpecified (juce::TabbedButtonBar::tabTextColourId))
        colour = findColour (juce::TabbedButtonBar::tabTextColourId);
    else
        colour = button.getTabBackgroundColour().contrasting (1.0f);

    // Enabled tabs use full alpha under the mouse and 80 % otherwise; disabled tabs use 30 %.
    const auto alpha = button.isEnabled() ? ((isMouseOver || isMouseDown) ? 1.0f : 0.8f) : 0.3f;
    g.setColour (colour.withMultipliedAlpha (alpha));
    g.setFont (font);
    g.addTransform (transform);
    // Drawn from (0, 0) in the transformed space. The line count is depth / 12, at least 1, so a
    // 30 px deep tab allows 2.
    g.drawFittedText (button.getButtonText().trim(), 0, 0, (int) length, (int) depth,
                      juce::Justification::centred, juce::jmax (1, (int) depth / 12));
}
