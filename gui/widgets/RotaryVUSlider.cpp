/*
 * paintOverChildren draws the knob itself and adds a level ring. updateVuPaths rebuilds the ring's
 * path in the square above the text box. It repaints only the pixel rectangles bounding the
 * sectors that each end of the ring moved across. The last drawn ends are remembered between
 * calls, so an unchanged end repaints nothing.
 */
#include "gui/widgets/RotaryVUSlider.h"

namespace
{
    constexpr float ringThickness = 0.88f;   // inner proportion: a ring over the outer 12 % of the radius

    float angleOf (float proportion) noexcept
    {
        // Proportion 0 maps to −132 degrees and 1 to +132, so 0.5 points straight up.
        return (proportion * 264.0f - 132.0f) * juce::MathConstants<float>::pi / 180.0f;
    }
}

RotaryVUSlider::RotaryVUSlider()
    : BetterSlider (juce::String())
{
    setBufferedToImage (false);
}

RotaryVUSlider::~RotaryVUSlider() = default;

juce::Rectangle<float> RotaryVUSlider::getRingBox() const
{
    const auto w = (float) getWidth();
    const auto h = (float) juce::jmax (getHeight() - getTextBoxHeight(), 0);
    const auto left = h < w ? (w + 0.5f - h) * 0.5f : 0.0f;
    const auto side = juce::jmin (w, h);
    return { left, 0.0f, side, side };
}

void RotaryVUSlider::updateVuPaths()
{
    const auto box = getRingBox();
    ringPath.clear();
    ringPath.addPieSegment (box, angleOf (ringStart), angleOf (ringEnd), ringThickness);

    auto repaintSector = [this, box] (float from, float to)
    {
        juce::Path sector;
        sector.addPieSegment (box, angleOf (from), angleOf (to), ringThickness);
        const auto bounds = sector.getBounds();
        const auto x0 = (int) std::floor (bounds.getX()), y0 = (int) std::floor (bounds.getY());
        // The bounds are widened outwards to whole pixels so that the sector's fractional edges
        // are repainted as well.
        repaint (x0, y0, (int) std::ceil (bounds.getRight()) - x0, (int) std::ceil (bounds.getBottom()) - y0);
    };

    if (angleOf (ringStart) != angleOf (lastDrawnStart))
    {
        repaintSector (lastDrawnStart, ringStart);
        lastDrawnStart = ringStart;
    }

    if (angleOf (ringEnd) != angleOf (lastDrawnEnd))
    {
        repaintSector (lastDrawnEnd, ringEnd);
        lastDrawnEnd = ringEnd;
    }
}

void RotaryVUSlider::resized()
{
    BetterSlider::resized();
    updateVuPaths();
    repaint();
}

void RotaryVUSlider::paintOverChildren (juce::Graphics& g)
{
    // paint is empty and the base slider's drawing happens here instead, so knob, highlight, ring
    // and pointer are painted over any child in that order.
    juce::Slider::paint (g);
    paintHighlight (g);

    if (ringStart != ringEnd)
    {
        g.setColour (ringColour);
        g.fillPath (ringPath);
    }

    // Full opacity is restored before the pointer is drawn.
    g.setOpacity (1.0f);
    paintPointer (g);
}
