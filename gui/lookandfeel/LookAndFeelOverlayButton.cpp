/*
 * Draws push buttons, toggle buttons and labels as SemiBold text over an offset white copy, with
 * no button face at all. The constructor loads this look's colour table, and the empty background
 * painter leaves every button transparent. Each text painter sets a font sized by scale and then
 * passes the drawing to the engraved-text helpers.
 */
#include "gui/lookandfeel/LookAndFeelOverlayButton.h"
#include "gui/lookandfeel/ColourTables.h"

LookAndFeelOverlayButton::LookAndFeelOverlayButton()
{
    applyColourTable (*this, ColourTable::overlayButton);
}

#include "gui/lookandfeel/EngravedText.h"
#include "gui/widgets/SharedFonts.h"

void LookAndFeelOverlayButton::drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool)
{
}

juce::Font LookAndFeelOverlayButton::getButtonFont()
{
    return getSemiBoldFont (14.0f * scale);
}

void LookAndFeelOverlayButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setFont (getSemiBoldFont (14.0f * scale));

    const auto w = button.getWidth();
    const auto h = button.getHeight();
    // yIndent is 30 % of the height, capped at 4: a 10-pixel button gets 3, and a button 12 pixels
    // or taller gets 4.
    const auto yIndent = juce::jmin (4, juce::roundToInt ((float) h * 0.3f));
    orvane::drawTextOverCopy (g, button.getButtonText(), { 1, yIndent, w - 2, h - 2 * yIndent }, { 0, 1 },
                              juce::Colours::white, juce::Colour (0xff111111), juce::Justification::centred, 2);
}

void LookAndFeelOverlayButton::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool)
{
    g.setFont (getSemiBoldFont (16.0f * scale));

    // The caption turns black while hovered or toggled on and is grey otherwise, each drawn over
    // the white copy offset by (0, 1).
    const auto lit = highlighted || button.getToggleState();
    orvane::drawTextOverCopy (g, button.getButtonText(), button.getLocalBounds(), { 0, 1 }, juce::Colours::white,
                              lit ? juce::Colours::black : juce::Colour (0xff999999), juce::Justification::centredLeft, 10);
}

void LookAndFeelOverlayButton::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // Disabled labels are drawn at half their text colour's alpha.
    const auto alpha = label.isEnabled() ? 1.0f : 0.5f;
    orvane::drawEngravedLabel (g, label, getSemiBoldFont (16.0f * scale),
                               label.findColour (juce::Label::textColourId).withMultipliedAlpha (alpha));
}
