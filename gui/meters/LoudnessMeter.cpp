/*
 * Draws a loudness bar, its maximum line, a loudness-range column and target arrows on an axis set
 * by the scale mode. setScaleMode sets minDb, maxDb and range from a modeRanges row. readings
 * converts the pushed values to the scale's units, and yOf maps them to pixels. valuesChanged
 * compares each newly computed area with the one kept from the last call and repaints only those
 * that moved.
 */
#include "gui/meters/LoudnessMeter.h"

#include "gui/meters/MeterDrawing.h"
#include "gui/widgets/SharedFonts.h"

using namespace meterdrawing;

namespace
{
    struct ModeRange
    {
        float relativeMin, relativeMax, absoluteMin, absoluteMax;
    };

    // In every row both kinds span the same distance, and the relative top is half the negated
    // relative bottom, which puts 0 a third below the top; row 0 spans -20 to 10 and -30 to 0,
    // both 30.
    constexpr ModeRange modeRanges[LoudnessMeter::numScaleModes] = {
        { -20.0f, 10.0f, -30.0f,   0.0f },   // 30 LU
        { -28.0f, 14.0f, -42.0f,   0.0f },   // 40 LU
        { -34.0f, 17.0f, -51.0f,   0.0f },   // 50 LU
        { -40.0f, 20.0f, -60.0f,   0.0f },   // 60 LU
        { -48.0f, 24.0f, -72.0f,   0.0f },   // 70 LU
        { -18.0f,  9.0f, -41.0f, -14.0f },   // EBU-9
        { -36.0f, 18.0f, -59.0f,  -5.0f },   // EBU-18
    };
}

LoudnessMeter::LoudnessMeter()
{
    // Mode 1, absolute, target 0: the axis runs from -42 to 0, range 42.
    setScaleMode (1, 0, 0.0);
    repaint();
}

bool LoudnessMeter::rangeOfMode (int m, bool relativeScale, float& lowest, float& highest)
{
    // An unknown mode leaves the outputs untouched, so setScaleMode keeps the previous axis.
    if (m < 0 || m >= numScaleModes)
        return false;

    const auto& r = modeRanges[m];
    lowest = relativeScale ? r.relativeMin : r.absoluteMin;
    highest = relativeScale ? r.relativeMax : r.absoluteMax;
    return true;
}

void LoudnessMeter::setScaleMode (int newMode, int newRelative, double newTarget)
{
    mode = newMode;
    relative = newRelative;
    target = newTarget;

    float lowest = 0.0f, highest = 0.0f;
    // Only a relative value of exactly 1 selects the relative kind.
    if (rangeOfMode (mode, relative == 1, lowest, highest))
    {
        minDb = lowest;
        maxDb = highest;
        range = highest - lowest;
    }

    repaint();
}

float LoudnessMeter::valueOr0 (int index) const
{
    return index < values.size() ? values.getUnchecked (index) : 0.0f;
}

float LoudnessMeter::yOf (double value) const
{
    // maxDb maps to insetTop and minDb to the inner bottom, without clamping; with maxDb 0, range
    // 42 and an inner height of 420, -21 lands 210 pixels below insetTop.
    return insetTop + (maxDb - (float) value) * (innerArea.getHeight() / range);
}

float LoudnessMeter::bottom() const
{
    return (float) getHeight() - insetBottom;
}

double LoudnessMeter::clampToAxis (double value) const
{
    return juce::jlimit ((double) minDb, (double) maxDb, value);
}

LoudnessMeter::Readings LoudnessMeter::readings() const
{
    // Relative mode shifts by the target, so with target -23 a loudness of -20 reads 3; the width
    // is a difference and is not shifted, and the arrows sit at 0.
    const auto shift = relative == 1 ? target : 0.0;
    Readings r;
    r.current = valueOr0 (0) - shift;
    r.maximum = valueOr0 (1) - shift;
    r.rangeLow = valueOr0 (2) - shift;
    r.rangeWidth = std::abs ((double) valueOr0 (3));
    r.rangeNegative = valueOr0 (3) < 0.0f;
    r.rangeTop = r.rangeLow + r.rangeWidth;
    r.marker = relative == 1 ? 0.0 : target;
    return r;
}

juce::Rectangle<float> LoudnessMeter::rangeColumn (const Readings& r) const
{
    // The 12-pixel column starts 7 scaled pixels right of the 16-pixel bar; its ends are clamped
    // to the axis and never rise above insetTop.
    const auto xL = (float) (px (16.0f, scale) + px (7.0f, scale));
    const auto yt = juce::jmax (insetTop, yOf (clampToAxis (r.rangeTop)));
    return { xL, yt, (float) px (12.0f, scale), yOf (clampToAxis (r.rangeLow)) - yt };
}

void LoudnessMeter::fillArrows (juce::Graphics& g, float y, float height, float depth) const
{
    const auto w16 = (float) px (16.0f, scale);

    juce::Path leftArrow;
    // Each wedge points inward from one outer edge of the bar, its tip one pixel short of depth.
    leftArrow.addTriangle (0.0f, y - height / 2.0f, depth - 1.0f, y, 0.0f, y + height / 2.0f);
    g.fillPath (leftArrow);

    juce::Path rightArrow;
    rightArrow.addTriangle (w16, y - height / 2.0f, w16 - depth + 1.0f, y, w16, y + height / 2.0f);
    g.fillPath (rightArrow);
}

void LoudnessMeter::paint (juce::Graphics& g)
{
    const auto r = readings();
    const auto w16 = (float) px (16.0f, scale);

    // Below the axis bottom, neither the bar nor its lines are drawn.
    if (r.current >= minDb)
    {
        const auto yb = juce::jmax (insetTop, yOf (clampToAxis (r.current)));
        g.setColour (dim (colour, 0.2f));
        g.fillRect (juce::Rectangle<float> (0.0f, yb, w16, bottom() - yb));

        g.setColour (colour);
        g.fillRect (lineBelow (0.0f, w16, yOf (r.current), (float) px (3.0f, scale), insetTop));
        if (r.maximum != r.current)
            g.fillRect (lineBelow (0.0f, w16, yOf (r.maximum), (float) px (2.3f, scale), insetTop));
    }

    if (isShowingRange())
    {
        const auto column = rangeColumn (r);
        g.setColour (dim (lraColour, 0.2f));
        g.fillRect (column);

        g.setColour (lraColour);
        const auto edge = (float) px (2.5f, scale);
        // An edge line is drawn only where that end lies on the axis.
        for (auto v : { r.rangeTop, r.rangeLow })
            if (v >= minDb && v <= maxDb)
                g.fillRect (lineBelow (column.getX(), column.getWidth(), yOf (v), edge, insetTop));

        g.setColour (r.rangeNegative ? dim (colour, 0.5f) : colour);
        g.setFont (getSemiBoldFont ((float) px (13.0f, scale)));
        const auto centre = (int) (column.getX() + (float) px (5.0f, scale));
        const auto height = (float) getHeight();
        const auto yTop = yOf (r.rangeTop), yLow = yOf (r.rangeLow);

        // The caption is skipped when its baseline falls within 8 scaled pixels of the top or 2 of
        // the bottom.
        const auto lraBaseline = yTop - (float) px (5.0f, scale);
        if ((float) px (8.0f, scale) < lraBaseline && lraBaseline < height - (float) px (2.0f, scale))
            g.drawSingleLineText ("LRA", centre, (int) lraBaseline, juce::Justification::horizontallyCentred);

        if ((float) px (8.0f, scale) < yLow && yLow < height - 2.0f)
        {
            g.drawSingleLineText (juce::String (r.rangeWidth, 1), centre, (int) (yLow + (float) px (17.0f, scale)),
                                  juce::Justification::horizontallyCentred);
            g.drawSingleLineText ("LU", centre, (int) (yLow + (float) px (30.0f, scale)),
                                  juce::Justification::horizontallyCentred);
        }
    }

    // Target arrows: a dark wedge behind, then the small arrows, lit while the loudness is
    // within 1 of the target.
    const auto ym = yOf (r.marker);
    g.setColour (juce::Colour (0xff0c0c0c));
    fillArrows (g, ym, (float) px (60.0f, scale), (float) px (6.0f, scale));
    // Strictly inside: with the marker at 0, a reading of exactly 1 is off target.
    const auto onTarget = r.marker - 1.0 < r.current && r.current < r.marker + 1.0;
    g.setColour (onTarget ? colour : juce::Colours::white);
    fillArrows (g, ym, (float) px (7.0f, scale), (float) px (4.0f, scale));
}

void LoudnessMeter::valuesChanged()
{
    const auto r = readings();
    const auto w16 = (float) px (16.0f, scale);

    const auto yb = juce::jmin (bottom(), juce::jmax (insetTop, yOf (clampToAxis (r.current))));
    auto bar = juce::Rectangle<float> (0.0f, yb, w16, bottom() - yb).getIntersection (innerArea);
    // The height becomes the distance the top moved, at least 3.4 scaled pixels, so together with
    // the previous rectangle the repaint covers only the strip between the old and new tops and
    // the current line.
    bar.setHeight (juce::jmax (std::abs (barArea.getY() - bar.getY()), 3.4f * scale));
    if (bar != barArea)
    {
        repaint (unionOfAreas (barArea.getSmallestIntegerContainer(), bar.getSmallestIntegerContainer()));
        barArea = bar;
    }

    const auto nowInTarget = r.marker - 1.0 < r.current && r.current < r.marker + 1.0;
    // The arrow colour changes only when the reading crosses the target window, so both
    // 4-pixel-wide small wedges are repainted only then.
    if (nowInTarget != inTarget)
    {
        inTarget = nowInTarget;
        const auto ym = yOf (r.marker);
        const auto half = (float) px (7.0f, scale) / 2.0f;
        const auto top = juce::jmax (insetTop, ym - half);
        const auto width = (float) px (4.0f, scale);
        for (auto x : { 0.0f, w16 - width })
            repaint (juce::Rectangle<float> (x, top, width, ym + half - top).getIntersection (innerArea).getSmallestIntegerContainer());
    }

    const auto maxLine = lineBelow (0.0f, w16, yOf (r.maximum), (float) px (2.3f, scale), insetTop).getIntersection (innerArea);
    if (maxLine != maxLineArea)
    {
        repaint (maxLineArea.getSmallestIntegerContainer());
        repaint (maxLine.getSmallestIntegerContainer());
        maxLineArea = maxLine;
    }

    if (isShowingRange())
    {
        // The column, widened and heightened to cover the texts above and below it.
        auto area = rangeColumn (r).getIntersection (innerArea);
        const auto margin = (float) px (5.0f, scale), textHeight = (float) px (16.0f, scale);
        // The extra 20 scaled pixels reach the width and "LU" texts, which are drawn up to 30
        // below the low end.
        area = { area.getX() - margin, area.getY() - textHeight,
                 juce::jmax (area.getWidth() + 2.0f * margin, 0.0f),
                 juce::jmax (area.getHeight() + 2.0f * textHeight, 0.0f) + (float) px (20.0f, scale) };

        // lraArea is only updated while the range shows.
        if (area != lraArea)
        {
            repaint (lraArea.getSmallestIntegerContainer());
            repaint (area.getSmallestIntegerContainer());
            lraArea = area;
        }
    }
}
