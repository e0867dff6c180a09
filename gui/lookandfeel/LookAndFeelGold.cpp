/*
 * Gold look: the custom look with the custom colour table and toggles on the red face, caption 3.5
 * × scale down.
 */
#include "gui/lookandfeel/LookAndFeelGold.h"
#include "gui/lookandfeel/ColourTables.h"

LookAndFeelGold::LookAndFeelGold()
{
    applyColourTable (*this, ColourTable::custom);
}

void LookAndFeelGold::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    drawFacedToggle (g, button, orvane::faces::toggleRed(), 3.5f);
}
