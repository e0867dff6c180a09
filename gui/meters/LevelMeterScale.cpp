/*
 * Draws the dB scale beside the level meter. Small ticks run down the right edge every one or two
 * dB, and numbered labels with slightly longer marks sit at values chosen by the bottom of the
 * range. labelsFor and tickStepFor choose by minDb, while paint places everything by maxDb and
 * range.
 */
#include "gui/meters/LevelMeterScale.h"

#include "gui/meters/MeterDrawing.h"
#include "gui/widgets/SharedFonts.h"

using namespace meterdrawing;

namespace
{
    // Counts down from top to bottom inclusive, so (4, 2, -20) gives 4, 2, 0 … -20; a bottom above
    // the top gives an empty list.
    std::vector<int> everyStep (int top, int step, int bottom)
    {
        std::vector<int> out;
        for (int v = top; v >= bottom; v -= step)
            out.push_back (v);
        return out;
    }
}

LevelMeterScale::LevelMeterScale()
{
    insetTop = 10.0f;
    insetBottom = 10.0f;
    minDb = -36.0f;
    maxDb = 6.0f;
    range = 42.0f;
}

std::vector<int> LevelMeterScale::labelsFor (float bottomDb)
{
    const auto b = (int) bottomDb;
    // A bottom with a fractional part falls back to the default labels from 2 to -10.
    if ((float) b != bottomDb)
        return everyStep (2, 1, -10);

    switch (b)
    {
        case -20: return everyStep (4, 2, -20);
        case -30: return everyStep (6, 3, -30);
        case -40: return { 6, 3, 0, -3, -6, -9, -12, -15, -18, -21, -24, -30, -40 };
        case -50: return { 9, 6, 3, 0, -3, -6, -9, -12, -15, -20, -30, -40, -50 };
        case -60: return { 12, 6, 0, -6, -12, -20, -30, -40, -50, -60 };
        case -70: return { 12, 6, 0, -6, -12, -20, -30, -40, -50, -60, -70 };
        case -80: return { 12, 6, 0, -6, -12, -20, -30, -40, -50, -60, -70, -80 };
        default:  return everyStep (2, 1, -10);
    }
}

int LevelMeterScale::tickStepFor (float bottomDb)
{
    // Only the -60, -70 and -80 bottoms tick every 2 dB.
    return bottomDb == -60.0f || bottomDb == -70.0f || bottomDb == -80.0f ? 2 : 1;
}

void LevelMeterScale::paint (juce::Graphics& g)
{
    if (! isVisible())
        return;

    const auto s = scale;
    const auto k = innerArea.getHeight() / range;
    const auto width = (float) getWidth();
    const auto step = tickStepFor (minDb);

    g.setColour (dim (scaleColour, 0.3f));
    // Tick i sits i dB below maxDb, rounded to a whole pixel. i runs from 0 to range - 1, so range
    // 42 gives 42 ticks and none on the bottom row.
    for (int i = 0; i < (int) range; ++i)
        if (i % step == 0)
            g.drawRect (juce::Rectangle<float> (width - 2.0f * s, (float) (int) ((float) i * k + 0.5f + insetTop), 2.0f * s, s), 1.0f);

    g.setFont (getRegularFont (14.0f * s));
    for (auto v : labelsFor (minDb))
    {
        // Labels are placed by value: with maxDb 6, label 0 lies 6 k below insetTop. The text is
        // right-aligned 8 units from the edge, with its baseline 4 units lower.
        const auto y = (int) (insetTop + k * (maxDb - (float) v) + 0.5f);
        g.setColour (scaleColour);
        g.drawSingleLineText (juce::String (v), (int) (width - (float) px (8.0f, s)), y + px (4.0f, s), juce::Justification::right);
        g.setColour (dim (scaleColour, 0.9f));
        g.drawRect (juce::Rectangle<float> (width - 3.0f * s, (float) y, 3.0f * s, s), 1.0f);
    }
}
