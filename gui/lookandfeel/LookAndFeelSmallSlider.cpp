/*
 * Draws rotary sliders with the shared knob painter at the current scale, ignoring the position
 * and angle arguments.
 */
#include "gui/lookandfeel/LookAndFeelSmallSlider.h"

LookAndFeelSmallSlider::LookAndFeelSmallSlider() = default;

#include "gui/widgets/DrawingHelpers.h"

void LookAndFeelSmallSlider::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float, float, float,
                                               juce::Slider& slider)
{
    drawKnob (g, x, y, width, height, slider, scale);
}
