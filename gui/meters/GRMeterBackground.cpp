/*
 * Draws the face of a gain-reduction meter and overlays a "-" or "+" hint depending on where the
 * pointer is. The minus hint shows in the upper half while currentIndex is above 0. The plus hint
 * shows in the lower half while currentIndex is below the last index of modeNames. Moves, clicks
 * and wheel turns recompute both hints from the pointer through updateHints. setHints repaints
 * only the square whose flag actually changed.
 */
#include "gui/meters/GRMeterBackground.h"

#include "gui/meters/MeterDrawing.h"

using meterdrawing::px;

juce::Rectangle<int> GRMeterBackground::minusHintArea() const
{
    // A 10 by 10 square at (8, 10) in unscaled units; the plus square sits at the same x, 20 units
    // above the bottom.
    return { px (8.0f, scale), px (10.0f, scale), px (10.0f, scale), px (10.0f, scale) };
}

juce::Rectangle<int> GRMeterBackground::plusHintArea() const
{
    return { px (8.0f, scale), getHeight() - px (20.0f, scale), px (10.0f, scale), px (10.0f, scale) };
}

void GRMeterBackground::setHints (bool minus, bool plus)
{
    if (minus != minusHintShown)
    {
        minusHintShown = minus;
        repaint (minusHintArea());
    }

    if (plus != plusHintShown)
    {
        plusHintShown = plus;
        repaint (plusHintArea());
    }
}

void GRMeterBackground::updateHints (juce::Point<int> p)
{
    // Rows below getHeight() / 2 form the upper half; with a height of 5, rows 0 and 1 are upper
    // and the middle row 2 is lower.
    if (! (p.x >= 0 && p.x < getWidth() && p.y >= 0 && p.y < getHeight()))
        setHints (false, false);
    else if (p.y < juce::jmax (0, getHeight() / 2))
        setHints (currentIndex > 0, false);
    else
        setHints (false, currentIndex < modeNames.size() - 1);
}

void GRMeterBackground::mouseMove (const juce::MouseEvent& e)
{
    updateHints (e.getPosition());
}

void GRMeterBackground::mouseExit (const juce::MouseEvent&)
{
    setHints (false, false);
}

void GRMeterBackground::mouseDown (const juce::MouseEvent& e)
{
    // The base handler may delete this component; the SafePointer is then null and the hints are
    // left alone.
    const juce::Component::SafePointer<GRMeterBackground> self (this);
    // Hints are recomputed after the base handler, so they follow whatever currentIndex it leaves.
    MeterBackground::mouseDown (e);
    if (self != nullptr)
        updateHints (e.getPosition());
}

void GRMeterBackground::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    const juce::Component::SafePointer<GRMeterBackground> self (this);
    MeterBackground::mouseWheelMove (e, wheel);
    if (self != nullptr)
        updateHints (e.getPosition());
}

void GRMeterBackground::paint (juce::Graphics& g)
{
    if (faceImage.isValid())
        g.drawImageAt (faceImage, 0, 0);

    // An inactive meter draws its hints at 30 % brightness.
    g.setColour (accentColour.withMultipliedBrightness (active ? 1.0f : 0.3f));
    g.setFont (getSemiBoldFont ((float) px (19.0f, scale)));

    // Right-aligned at x 17, with baselines 19 units from the top and 11 from the bottom, so each
    // glyph falls inside the square that its area method repaints.
    if (minusHintShown)
        g.drawSingleLineText ("-", px (17.0f, scale), px (19.0f, scale), juce::Justification::right);
    if (plusHintShown)
        g.drawSingleLineText ("+", px (17.0f, scale), getHeight() - px (11.0f, scale), juce::Justification::right);
}
