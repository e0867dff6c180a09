#include "gui/lookandfeel/LookAndFeelToolbarSymbol.h"

LookAndFeelToolbarSymbol::LookAndFeelToolbarSymbol() = default;

#include "gui/lookandfeel/EngravedText.h"
#include "gui/widgets/DrawingHelpers.h"

namespace
{
    /** The glyph height at 100 %, by the button's whole text: the arrows, the up caret and the
        heart are drawn smaller, U+F27E larger. */
    float glyphHeight (const juce::String& text)
    {
        for (auto codePoint : { 0xf060, 0xf061, 0xf062, 0xf063, 0xf0d8, 0xf004 })
            if (text == juce::String::charToString ((juce::juce_wchar) codePoint))
                return 10.0f;
        if (text == juce::String::charToString ((juce::juce_wchar) 0xf27e))
            return 13.0f;
        return 12.4f;
    }
}

void LookAndFeelToolbarSymbol::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool down)
{
    const auto w = button.getWidth();
    const auto h = button.getHeight();

    // The face is pressed only while the mouse is down; the toggle state shows in the glyph colour.
    drawToolbarButton (g, down, button.isEnabled(), button.findColour (juce::TextButton::buttonColourId), (float) w, (float) h);

    const auto text = button.getButtonText();
    juce::Font font (getIconTypeface());
    font.setHeight (glyphHeight (text) * scale);
    g.setFont (font);

    const auto k = captionInset (h);
    const auto id = button.getToggleState() ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId;
    orvane::drawTextOverCopy (g, text, { 1, k, w - 2, h - 2 * k }, { 1, 1 }, juce::Colour (0x99000000),
                              button.findColour (id).withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f),
                              juce::Justification::centred, 2);
}
