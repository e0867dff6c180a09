/*
 * Paints the numeric peak readout and picks its colour. The first value is shown with one decimal
 * and switches to the over colour when it passes the ceiling that overCeiling selects. That switch
 * is held back while the injected clock shows a ceiling change within overSuppressionMs.
 */
#include "gui/meters/ValueBoxPeak.h"

#include "gui/meters/MeterDrawing.h"

using namespace meterdrawing;

ValueBoxPeak::ValueBoxPeak()
{
    truePeakOverColour = juce::Colour (0xffee0000);
}

juce::String ValueBoxPeak::valueText (float value)
{
    return value > -160.0f ? oneDecimal (value) : juce::String();
}

juce::Colour ValueBoxPeak::currentTextColour() const
{
    const auto v = (double) valueOr0 (0);
    // Example: a ceiling change at 1000 ms read at 1150 ms gives 150, which is not above 200, so
    // the normal colour stays.
    const auto sinceCeilingChange = (juce::uint32) (clock() - ceilingChangeTime);
    const auto over = (overCeiling == 0 && isOver (v, pcmCeiling)) || (overCeiling == 1 && isOver (v, truePeakCeiling));
    return sinceCeilingChange > overSuppressionMs && over ? truePeakOverColour : textColour;
}

void ValueBoxPeak::paint (juce::Graphics& g)
{
    if (! isVisible())
        return;

    g.setColour (currentTextColour());
    drawReadout (g, valueText (valueOr0 (0)), unit, getWidth(), getHeight(), scale);
}

void ValueBoxPeak::valuesChanged()
{
    const auto margin = px (7.0f, scale);
    // Repaints only the top 36 px (scaled) between the side margins; jmax keeps the sizes from
    // going below 0.
    repaint (margin, 0, juce::jmax (0, getWidth() - 2 * margin), juce::jmax (0, px (36.0f, scale)));
}
