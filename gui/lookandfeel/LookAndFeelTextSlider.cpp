/*
 * Paints the labels of bar-style value sliders through drawFacedLabel, inside the label's border.
 */
#include "gui/lookandfeel/LookAndFeelTextSlider.h"

LookAndFeelTextSlider::LookAndFeelTextSlider() = default;

void LookAndFeelTextSlider::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const auto border = label.getBorderSize();
    // Width and height lose the border's insets, but the area starts one pixel down rather than at
    // the top inset.
    drawFacedLabel (g, label, { border.getLeft(), 1, label.getWidth() - border.getLeftAndRight(),
                                label.getHeight() - border.getTopAndBottom() });
}
