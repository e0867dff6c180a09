/*
 * Paints the bars from forEachBar and repaints only the area the bars cover now or covered after
 * the previous change.
 */
#include "gui/meters/Histogram.h"

#include "gui/meters/MeterDrawing.h"

using namespace meterdrawing;

Histogram::Histogram() = default;

void Histogram::paint (juce::Graphics& g)
{
    forEachBar ([&] (const Bar& bar)
    {
        // The 0.1 offset means even the faintest drawn bin (share just above 0.01) is not fully
        // dimmed.
        g.setColour (dim (colour, bar.share + 0.1f));
        g.fillRect (bar.area);
    });
}

void Histogram::valuesChanged()
{
    juce::Rectangle<float> bars;
    forEachBar ([&] (const Bar& bar)
    {
        // Zero-width bars are left out, so they cannot stretch the union.
        if (bar.area.getWidth() > 0.0f)
            bars = bars.isEmpty() ? bar.area : bars.getUnion (bar.area);
    });

    const auto area = bars.isEmpty() ? juce::Rectangle<int>() : bars.getSmallestIntegerContainer();
    // Including the old area clears bars that have vanished.
    const auto dirty = unionOfAreas (area, lastRepaintArea);
    if (! dirty.isEmpty())
        repaint (dirty);

    lastRepaintArea = area;
}
