/*
 * Draws the A/B switch with A bright and B dim, pressed only while held.
 */
#include "gui/lookandfeel/LookAndFeelToolbarAB.h"

LookAndFeelToolbarAB::LookAndFeelToolbarAB() = default;

void LookAndFeelToolbarAB::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool down)
{
    drawABSwitch (g, button, down, true);
}
