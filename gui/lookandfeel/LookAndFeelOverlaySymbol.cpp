/*
 * Draws buttons that each carry a single glyph from the icon typeface. Push buttons get the glyph
 * over a white copy, and the pair sinks a pixel when pressed. Toggle buttons get a plain fitted
 * glyph. Both take their colour from the toggle state and are drawn at half alpha when disabled.
 */
#include "gui/lookandfeel/LookAndFeelOverlaySymbol.h"

LookAndFeelOverlaySymbol::LookAndFeelOverlaySymbol() = default;

#include "gui/lookandfeel/EngravedText.h"
#include "gui/widgets/DrawingHelpers.h"

namespace
{
    juce::Font iconFont (float height)
    {
        juce::Font font (getIconTypeface());
        font.setHeight (height);
        return font;
    }

    juce::Colour glyphColour (juce::Button& button)
    {
        const auto id = button.getToggleState() ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId;
        return button.findColour (id).withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f);
    }

    bool isArrowGlyph (const juce::String& text)
    {
        // A glyph counts as an arrow only when the whole text is that one code point. Arrows are
        // drawn at 10 × scale instead of 11.
        for (auto codePoint : { 0xf060, 0xf061, 0xf062, 0xf063, 0xf0d8 })
            if (text == juce::String::charToString ((juce::juce_wchar) codePoint))
                return true;
        return false;
    }
}

void LookAndFeelOverlaySymbol::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool down)
{
    g.setFont (iconFont (11.0f * scale));

    const auto w = button.getWidth();
    const auto h = button.getHeight();
    const auto yIndent = juce::jmin (4, juce::roundToInt ((float) h * 0.3f));
    // On a 20-pixel button yIndent is 4, so the glyph area starts at y = 3 when released and at y
    // = 4 when held down.
    const auto d = down ? 1 : 0;

    // The glyph stands one pixel above a white copy; the pair sinks a pixel while held down.
    orvane::drawTextOverCopy (g, button.getButtonText(), { 1, yIndent + d - 1, w - 2, h - 2 * yIndent }, { 0, 1 },
                              juce::Colours::white, glyphColour (button), juce::Justification::centred, 2);
}

void LookAndFeelOverlaySymbol::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    const auto text = button.getButtonText();
    g.setFont (iconFont ((isArrowGlyph (text) ? 10.0f : 11.0f) * scale));
    g.setColour (glyphColour (button));

    const auto w = button.getWidth();
    const auto h = button.getHeight();
    const auto yIndent = juce::jmin (4, juce::roundToInt ((float) h * 0.3f));
    g.drawFittedText (text, 1, yIndent, w - 2, h - 2 * yIndent, juce::Justification::centred, 2);
}
