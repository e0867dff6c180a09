/*
 * Formats and paints the numeric loudness readout: it takes the first value, subtracts the target
 * when relative is 1, and draws the result with one decimal (or "...") plus the unit through
 * drawReadout.
 */
#include "gui/meters/ValueBoxEBU.h"

#include "gui/meters/MeterDrawing.h"

using namespace meterdrawing;

ValueBoxEBU::ValueBoxEBU() = default;

juce::String ValueBoxEBU::valueText() const
{
    // In relative mode the target comes off first, so a value of -20 with a target of -23 gives 3.
    const auto d = (double) valueOr0 (0) - (relative == 1 ? target : 0.0);
    return d > -160.0 ? oneDecimal (d) : juce::String ("...");
}

void ValueBoxEBU::paint (juce::Graphics& g)
{
    if (! isVisible())
        return;

    g.setColour (textColour);
    drawReadout (g, valueText(), unit, getWidth(), getHeight(), scale);
}

void ValueBoxEBU::valuesChanged()
{
    const auto margin = px (7.0f, scale), inset = px (3.0f, scale);
    // Only the top 24 px (scaled) strip is repainted, inset by the side margins and by the inset
    // at top and bottom; jmax keeps width and height at 0 or more in a tiny box.
    repaint (margin, inset, juce::jmax (0, getWidth() - 2 * margin),
             juce::jmax (0, juce::jmax (0, px (24.0f, scale)) - 2 * inset));
}
