/*
 * The blue look applies the custom colour table and draws toggle buttons with the blue face
 * images.
 */
#include "gui/lookandfeel/LookAndFeelBlue.h"
#include "gui/lookandfeel/ColourTables.h"

LookAndFeelBlue::LookAndFeelBlue()
{
    applyColourTable (*this, ColourTable::custom);
}

void LookAndFeelBlue::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    drawFacedToggle (g, button, orvane::faces::toggleBlue(), 3.5f);
}
