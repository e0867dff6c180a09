/*
 * Paints four peak columns and keeps repaints small. getColumns lays the columns out from scale
 * and truePeakMode, and yOf, barOf and lineBelow turn dB values into rectangles. paint draws the
 * ceiling lines first, then each column's dim bar, the part of the bar above the ceiling, and the
 * level and hold lines. valuesChanged compares each bar top and hold line with the rectangle
 * stored in elementAreas, indexed by value index, and repaints only the strips that moved.
 */
#include "gui/meters/LevelMeterComponent.h"

#include "gui/meters/MeterDrawing.h"

using namespace meterdrawing;

LevelMeterComponent::LevelMeterComponent()
    : ceilingChangeTime (juce::Time::getMillisecondCounter())
{
    // The range must equal maxDb - minDb (42 here), because pixelsPerDb divides by range while
    // barOf clamps to minDb and maxDb.
    minDb = -36.0f;
    maxDb = 6.0f;
    range = 42.0f;
    repaint();
}

std::array<LevelMeterComponent::Column, 4> LevelMeterComponent::getColumns() const
{
    const auto wide = (float) px (12.0f, scale), narrow = (float) px (4.0f, scale);
    const auto a = truePeakMode == 0 ? wide : narrow;
    const auto b = truePeakMode == 0 ? narrow : wide;

    // In mode 0, with px(12) = 12 and px(4) = 4, the columns are PCM left at x 0 (width 12),
    // true-peak left at 13 (width 4), true-peak right at 18 (width 4) and PCM right at 23 (width
    // 12).
    return { { { 0.0f,              a, 0, 2, false },
               { a + 1.0f,          b, 4, 6, true },
               { a + b + 2.0f,      b, 5, 7, true },
               { a + 2.0f * b + 3.0f, a, 1, 3, false } } };
}

float LevelMeterComponent::valueOr0 (int index) const
{
    return index < values.size() ? values.getUnchecked (index) : 0.0f;
}

float LevelMeterComponent::pixelsPerDb() const
{
    return innerArea.getHeight() / range;
}

float LevelMeterComponent::yOf (double value) const
{
    // With maxDb 6, range 42 and an inner height of 420, there are 10 px per dB, so 0 dB lands at
    // insetTop + 60.
    return insetTop + (maxDb - (float) value) * pixelsPerDb();
}

float LevelMeterComponent::bottom() const
{
    return (float) getHeight() - insetBottom;
}

double LevelMeterComponent::ceilingOf (const Column& c) const
{
    return c.truePeak ? truePeakCeiling : pcmCeiling;
}

juce::Rectangle<float> LevelMeterComponent::barOf (const Column& c, float level) const
{
    const auto clamped = juce::jlimit (minDb, maxDb, level);
    // The level is clamped to the axis and y is clamped between insetTop and bottom(), so the bar
    // height is never negative.
    const auto yb = juce::jmin (bottom(), juce::jmax (insetTop, yOf (clamped)));
    return { c.x, yb, c.width, bottom() - yb };
}

void LevelMeterComponent::paint (juce::Graphics& g)
{
    const auto columns = getColumns();

    const auto ceilingThickness = (float) px (1.5f, scale);
    for (const auto& c : columns)
    {
        // Columns of the kind the mode emphasises get the brighter ceiling line.
        const auto emphasised = c.truePeak == (truePeakMode != 0);
        g.setColour (juce::Colour (emphasised ? 0xff505050 : 0xff333333));
        const auto line = lineBelow (c.x, c.width, yOf (ceilingOf (c)), ceilingThickness, insetTop);
        if (! line.isEmpty())
            g.fillRect (line);
    }

    const auto lineThickness = (float) px (2.0f, scale);
    for (const auto& c : columns)
    {
        const auto colour = c.truePeak ? truePeakColour : pcmColour;
        const auto over = c.truePeak ? truePeakOverColour : pcmOverColour;
        const auto ceiling = ceilingOf (c);
        const auto level = valueOr0 (c.levelIndex);
        const auto hold = valueOr0 (c.holdIndex);

        const auto bar = barOf (c, level);
        g.setColour (dim (colour, 0.2f));
        g.fillRect (bar);

        // The over-coloured part runs from the bar's top down to the row of the ceiling plus 0.01
        // dB, clamped at insetTop.
        if (isOver (juce::jlimit (minDb, maxDb, level), ceiling))
        {
            const auto yc = juce::jmax (insetTop, yOf (ceiling + 0.01));
            g.setColour (over);
            g.fillRect (juce::Rectangle<float> (c.x, bar.getY(), c.width, yc - bar.getY()));
        }

        // Each line picks the over colour on its own, so a hold mark above the ceiling stays
        // flagged after the level falls.
        for (auto v : { level, hold })
        {
            const auto line = lineBelow (c.x, c.width, yOf (v), lineThickness, insetTop);
            if (line.isEmpty())
                continue;
            g.setColour (isOver (v, ceiling) ? over : colour);
            g.fillRect (line);
        }
    }
}

void LevelMeterComponent::valuesChanged()
{
    const auto lineThickness = (float) px (2.0f, scale);

    for (const auto& c : getColumns())
    {
        // A bar repaints the strip between its old and its new top (at least a line's height).
        auto& barArea = elementAreas[(size_t) c.levelIndex];
        // The stored rectangle is only the strip the bar's top moved through. A top rising from y
        // 100 to 80 gives a 20 px strip at 80; falling back to 100 gives one at 100, and the union
        // with the stored strip at 80 repaints the cleared part.
        auto bar = barOf (c, valueOr0 (c.levelIndex)).getIntersection (innerArea);
        bar.setHeight (juce::jmax (std::abs (barArea.getY() - bar.getY()), lineThickness));

        if (bar != barArea)
        {
            repaint (unionOfAreas (barArea.getSmallestIntegerContainer(), bar.getSmallestIntegerContainer()));
            barArea = bar;
        }

        // A hold mark repaints where it was and where it is.
        auto& holdArea = elementAreas[(size_t) c.holdIndex];
        // The hold line is cut to innerArea just like the bar, so marks outside the axis compare
        // as empty.
        const auto hold = lineBelow (c.x, c.width, yOf (valueOr0 (c.holdIndex)), lineThickness, insetTop)
                              .getIntersection (innerArea);

        if (hold != holdArea)
        {
            // Both the old and the new line are repainted, so the old mark is erased.
            repaint (holdArea.getSmallestIntegerContainer());
            repaint (hold.getSmallestIntegerContainer());
            holdArea = hold;
        }
    }
}
