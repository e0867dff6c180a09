/*
 * Fills the bounds with a blue disc and draws the white glyph sized to the component's height.
 */
#include "gui/widgets/MenuMarker.h"

#include "gui/widgets/DrawingHelpers.h"

void MenuMarker::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();
    g.setColour (juce::Colour (0xff0084f2));
    g.fillEllipse (area);
    g.setColour (juce::Colours::white);
    drawIconGlyph (g, exclamationGlyph, (float) getHeight(), area);
}
