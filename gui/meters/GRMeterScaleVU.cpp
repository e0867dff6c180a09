/*
 * Draws the arc scale of the needle meter. ticksFor picks the numbers and dots for the current
 * range from a fixed table. positionOf maps a value onto the quarter circle from 45° to 135°
 * clockwise from 12 o'clock, or its mirror image. paint merges both lists in value order, writing
 * numbers in the scale colour and dots at half alpha.
 */
#include "gui/meters/GRMeterScaleVU.h"

#include "gui/meters/MeterDrawing.h"

#include <algorithm>

using meterdrawing::px;

GRMeterScaleVU::Ticks GRMeterScaleVU::ticksFor (float fullScale)
{
    // The range is truncated, so 12.7 uses the 12 entry; a range not in the table gets empty lists
    // and nothing is drawn.
    switch ((int) fullScale)
    {
        case 2:  return { { 0, 1, 2 },           { 0.5f, 1.5f } };
        case 3:  return { { 0, 1, 2, 3 },        { 0.5f, 1.5f, 2.5f } };
        case 4:  return { { 0, 1, 2, 3, 4 },     { 0.5f, 1.5f, 2.5f, 3.5f } };
        case 6:  return { { 0, 2, 4, 6 },        { 1, 3, 5 } };
        case 8:  return { { 0, 2, 4, 6, 8 },     { 1, 3, 5, 7 } };
        case 9:  return { { 0, 3, 6, 9 },        { 1, 2, 4, 5, 7, 8 } };
        case 12: return { { 0, 4, 8, 12 },       { 2, 6, 10 } };
        case 18: return { { 0, 6, 12, 18 },      { 3, 9, 15 } };
        case 24: return { { 0, 6, 12, 18, 24 },  { 3, 9, 15, 21 } };
        case 32: return { { 0, 8, 16, 24, 32 },  { 4, 12, 20, 28 } };
        default: return {};
    }
}

juce::Point<float> GRMeterScaleVU::positionOf (float value) const
{
    // e is the height plus d above and below, and the radius is 0.43 e. The centre's y, e / 2 - d,
    // equals half the component height; its x is 0, or e / 2 when mirrored.
    const auto d = (float) px (20.0f, scale);
    const auto e = juce::jmax (0.0f, 2.0f * d + (float) getHeight());
    const auto radius = 0.43f * e;
    const juce::Point<float> centre (mirrored ? e / 2.0f : 0.0f, e / 2.0f - d);

    // With range 12 and value 6: 45 + 7.5 * 6 = 90°, straight right of the centre; mirrored, 270°
    // points straight left.
    auto phi = 45.0f + (90.0f / range) * value;
    if (mirrored)
        phi = 360.0f - phi;
    const auto a = phi * juce::MathConstants<float>::pi / 180.0f;
    // Using sine for x and minus cosine for y measures angles clockwise from 12 o'clock, because y
    // grows downward.
    return { centre.x + radius * std::sin (a), centre.y - radius * std::cos (a) };
}

void GRMeterScaleVU::paint (juce::Graphics& g)
{
    if (! isVisible())
        return;

    // Numbers and dots in ascending value, each dot between its neighbouring numbers.
    const auto ticks = ticksFor (range);
    std::vector<std::pair<float, bool>> marks;   // value, is a number
    for (auto v : ticks.numbers)
        marks.emplace_back (v, true);
    for (auto v : ticks.dots)
        marks.emplace_back (v, false);
    // A stable sort keeps a number ahead of a dot of equal value, since numbers were added first.
    std::stable_sort (marks.begin(), marks.end(), [] (auto& a, auto& b) { return a.first < b.first; });

    g.setFont (getSemiBoldFont ((float) px (14.0f, scale)));
    const auto baselineOffset = px (4.0f, scale);

    for (const auto& [v, isNumber] : marks)
    {
        const auto q = positionOf (v);
        if (isNumber)
        {
            g.setColour (colour);
            // Each number is centred on its point, with the baseline 4 units below it.
            g.drawSingleLineText (juce::String ((int) v), (int) q.x, (int) q.y + baselineOffset,
                                  juce::Justification::horizontallyCentred);
        }
        else
        {
            g.setColour (colour.withAlpha ((juce::uint8) 0x7f));
            // Dots are 2 pixels wide at every scale.
            g.fillEllipse (q.x - 1.0f, q.y - 1.0f, 2.0f, 2.0f);
        }
    }
}
