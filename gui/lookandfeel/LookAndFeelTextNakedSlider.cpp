/*
 * Draws labels with the shared caption painter, passing it 0.3.
 */
#include "gui/lookandfeel/LookAndFeelTextNakedSlider.h"

LookAndFeelTextNakedSlider::LookAndFeelTextNakedSlider() = default;

void LookAndFeelTextNakedSlider::drawLabel (juce::Graphics& g, juce::Label& label)
{
    drawCaptionLabel (g, label, 0.3f);
}
