/*
 * Draws a tick box as the inherited button face, moved three pixels down. When ticked, it adds a
 * check-mark glyph from the icon typeface with a faint shadow.
 */
#include "gui/lookandfeel/LookAndFeelOverlayCheckbox.h"
#include "gui/lookandfeel/ColourTables.h"

LookAndFeelOverlayCheckbox::LookAndFeelOverlayCheckbox()
{
    applyColourTable (*this, ColourTable::overlayCheckbox);
}

#include "gui/widgets/DrawingHelpers.h"

void LookAndFeelOverlayCheckbox::drawTickBox (juce::Graphics& g, juce::Component& component, float x, float y,
                                              float w, float h, bool ticked, bool, bool highlighted, bool down)
{
    constexpr juce::juce_wchar checkMark = 0xf00c;

    // Only the top moves down, and the box keeps the height it was given.
    const juce::Rectangle<float> box (x, y + 3.0f, w, h);
    drawButtonShape (g, highlighted, down, component.isEnabled(), box.getX(), box.getY(), box.getWidth(), box.getHeight());

    if (! ticked)
        return;

    // The glyph is larger than the box: it is centred in the box grown by 10 × scale each side.
    const auto glyphArea = box.expanded (10.0f * scale);
    // The translucent shadow copy is drawn first, one pixel right and one pixel lower than the
    // black glyph painted over it.
    g.setColour (juce::Colour (0x22000000));
    drawIconGlyph (g, checkMark, 13.0f * scale, glyphArea.translated (2.0f, -1.0f));
    g.setColour (juce::Colours::black);
    drawIconGlyph (g, checkMark, 13.0f * scale, glyphArea.translated (1.0f, -2.0f));
}
