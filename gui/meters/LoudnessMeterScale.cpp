/*
 * Draws one-unit ticks and the labelled values beside the loudness meter. As a LoudnessMeter it
 * gets its mode, kind and axis from setScaleMode. paint takes the current mode's labels from a
 * fixed table and places them with the same mapping the meter uses.
 */
#include "gui/meters/LoudnessMeterScale.h"

#include "gui/meters/MeterDrawing.h"
#include "gui/widgets/SharedFonts.h"

using namespace meterdrawing;

namespace
{
    struct ModeLabels
    {
        std::vector<int> absolute, relative;
    };

    // Counts down from from to to inclusive, so steps (-5, -55, 5) gives -5, -10 and so on to -55;
    // it yields nothing when from is below to.
    std::vector<int> steps (int from, int to, int step)
    {
        std::vector<int> out;
        for (int v = from; v >= to; v -= step)
            out.push_back (v);
        return out;
    }

    // Absolute lists of the first three modes mark -16, not -15: the broadcast target.
    const ModeLabels& labelTable (int mode)
    {
        static const ModeLabels table[LoudnessMeter::numScaleModes] = {
            { { 0, -3, -6, -9, -12, -16, -18, -21, -24, -27, -30 },
              { 9, 6, 3, 0, -3, -6, -9, -12, -15, -18 } },
            { { 0, -3, -6, -9, -12, -16, -18, -21, -24, -27, -30, -40 },
              { 12, 9, 6, 3, 0, -3, -6, -9, -12, -18, -21, -24 } },
            { { 0, -3, -6, -9, -12, -16, -18, -21, -24, -30, -40, -50 },
              { 15, 12, 9, 6, 3, 0, -3, -6, -9, -12, -20, -30 } },
            { { 0, -3, -6, -9, -12, -18, -24, -30, -36, -42, -50, -60 },
              { 18, 12, 6, 3, 0, -3, -6, -12, -18, -24, -30, -40 } },
            { { 0, -6, -12, -18, -24, -30, -36, -42, -48, -54, -60, -70 },
              { 24, 18, 12, 6, 3, 0, -3, -6, -12, -20, -30, -40 } },
            { steps (-14, -40, 2),
              { 9, 6, 3, 0, -3, -6, -9, -12, -15, -18 } },
            { steps (-5, -55, 5),
              { 18, 12, 6, 0, -6, -12, -18, -24, -30, -36 } },
        };
        // An unknown mode falls back to row 0.
        return table[mode >= 0 && mode < LoudnessMeter::numScaleModes ? mode : 0];
    }
}

LoudnessMeterScale::LoudnessMeterScale()
{
    insetTop = (float) px (10.0f, scale);
    insetBottom = (float) px (10.0f, scale);
}

std::vector<int> LoudnessMeterScale::labelsFor (int m, bool relativeScale)
{
    const auto& labels = labelTable (m);
    return relativeScale ? labels.relative : labels.absolute;
}

void LoudnessMeterScale::paint (juce::Graphics& g)
{
    if (! isVisible())
        return;

    // k is pixels per unit, and one 2-pixel tick is drawn per whole unit from the top. An axis of
    // 42 gets 42 ticks, at maxDb, maxDb-1 and so on, with none at minDb itself.
    const auto k = innerArea.getHeight() / range;
    const auto width = (float) getWidth();

    g.setColour (dim (scaleColour, 0.3f));
    for (int i = 0; i < (int) range; ++i)
        g.drawRect (juce::Rectangle<float> (width - 2.0f, (float) (int) ((float) i * k + insetTop + 0.5f), 2.0f, 1.0f), 1.0f);

    g.setFont (getRegularFont ((float) px (14.0f, scale)));
    for (auto v : labelsFor (mode, relative == 1))
    {
        // Same mapping as the meter's yOf: with maxDb 14, range 42 and an inner height of 420, the
        // label 0 sits 140 pixels below insetTop.
        const auto y = insetTop + k * (maxDb - (float) v);
        g.setColour (scaleColour);
        g.drawSingleLineText (juce::String (v), (int) (width - 8.0f), (int) (y + 4.0f), juce::Justification::right);
        g.setColour (dim (scaleColour, 0.9f));
        g.drawRect (juce::Rectangle<float> (width - 3.0f, (float) (int) (y + 0.3f), 3.0f, 1.0f), 1.0f);
    }
}
