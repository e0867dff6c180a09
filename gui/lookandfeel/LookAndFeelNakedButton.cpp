/*
 * Naked-button look: the custom look with faceless text buttons whose captions are right-aligned,
 * and labels as shadowed caption text at half alpha when disabled.
 */
#include "gui/lookandfeel/LookAndFeelNakedButton.h"
#include "gui/lookandfeel/ColourTables.h"

LookAndFeelNakedButton::LookAndFeelNakedButton()
{
    applyColourTable (*this, ColourTable::custom);
}

#include "gui/widgets/SharedFonts.h"

void LookAndFeelNakedButton::drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool)
{
}

void LookAndFeelNakedButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setFont (getRegularFont (14.0f * scale));

    // One caption colour whatever the toggle, enabled or mouse state.
    g.setColour (button.findColour (juce::TextButton::textColourOnId));

    const auto w = button.getWidth();
    const auto h = button.getHeight();
    // For a 22 px button, yIndent = min(4, round(6.6)) = 4; the caption may wrap to two lines.
    const auto yIndent = juce::jmin (4, juce::roundToInt ((float) h * 0.3f));
    g.drawFittedText (button.getButtonText(), 1, yIndent, w - 2, h - 2 * yIndent, juce::Justification::right, 2);
}

void LookAndFeelNakedButton::drawLabel (juce::Graphics& g, juce::Label& label)
{
    drawCaptionLabel (g, label, 0.5f);
}
