/*
 * Draws the A/B switch with B bright and A dim, pressed only while held.
 */
#include "gui/lookandfeel/LookAndFeelToolbarBA.h"

LookAndFeelToolbarBA::LookAndFeelToolbarBA() = default;

void LookAndFeelToolbarBA::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool down)
{
    drawABSwitch (g, button, down, false);
}
