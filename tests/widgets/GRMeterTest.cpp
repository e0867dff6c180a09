#include "WidgetEvents.h"

#include "gui/meters/GRMeter.h"
#include "gui/meters/GRMeterScaleVU.h"
#include "gui/meters/GRMeterVU.h"

#include <gtest/gtest.h>

using namespace widgettest;

namespace
{
    struct OverloadCounter : GRMeter::Listener
    {
        std::vector<int> at;
        int update = 0;
        void grMeterOverloaded (GRMeter*) override { at.push_back (update); }
    };

    template <typename Meter>
    void setRange (Meter& m, float r)
    {
        m.minDb = -r;
        m.maxDb = 0.0f;
        m.range = r;
    }
}

TEST (GRMeter, OverRangeNotifiesAtOnceThenEveryTwentySixthUpdate)
{
    GRMeter meter;
    setRange (meter, 6.0f);
    OverloadCounter counter;
    meter.addListener (&counter);

    meter.setValue (0, -1.0f);   // in range: the count is loaded
    for (counter.update = 1; counter.update <= 60; ++counter.update)
        meter.setValue (0, -7.0f - 0.1f * (float) (counter.update % 2));
    EXPECT_EQ (counter.at, (std::vector<int> { 1, 27, 53 }));

    // One update in range resets the count: the next over-range update notifies at once.
    counter.at.clear();
    meter.setValue (0, -2.0f);
    counter.update = 100;
    meter.setValue (0, -9.0f);
    EXPECT_EQ (counter.at, (std::vector<int> { 100 }));
}

TEST (GRMeter, OverRangeCountsOnlyWhatIsShown)
{
    struct Case { const char* what; bool stereo; float left; float right; bool notifies; };
    const Case cases[] = {
        { "exactly the range",        false, -6.0f,  0.0f,  false },
        { "just beyond",              false, -6.1f,  0.0f,  true },
        { "right channel, mono",      false, -1.0f,  -9.0f, false },
        { "right channel, stereo",    true,  -1.0f,  -9.0f, true },
    };

    for (const auto& c : cases)
    {
        GRMeter meter;
        setRange (meter, 6.0f);
        meter.setStereo (c.stereo);
        OverloadCounter counter;
        meter.addListener (&counter);
        meter.setValue (0, c.left);
        meter.setValue (1, c.right);
        EXPECT_EQ (! counter.at.empty(), c.notifies) << c.what;
    }
}

TEST (GRMeter, StoresReductionsBeyondTheThresholdOnly)
{
    GRMeterVU meter;
    setRange (meter, 12.0f);
    meter.mirrored = true;   // as the product shows it: the needles swing inside the meter
    meter.setBounds (0, 0, 60, 101);
    auto& repaints = recordRepaints (meter);
    meter.setValue (0, -3.0f);
    ASSERT_FLOAT_EQ (meter.values[0], 3.0f);

    struct Case { float gainChange; float stored; bool repaints; };
    const Case cases[] = {
        { -3.01f, 3.0f,  false },   // 0.01: not stored
        { -3.02f, 3.02f, true },
        { 2.0f,   0.0f,  true },    // a gain rise is no reduction
        { 0.005f, 0.0f,  false },
    };

    for (const auto& c : cases)
    {
        repaints.areas.clear();
        meter.setValue (0, c.gainChange);
        EXPECT_NEAR (meter.values[0], c.stored, 1e-6) << c.gainChange;
        EXPECT_EQ (! repaints.areas.empty(), c.repaints) << c.gainChange;
    }
}

TEST (GRMeter, ChannelOneIsElementOneEvenWhenItMovesFirst)
{
    GRMeter meter;
    setRange (meter, 6.0f);
    meter.setValue (0, 0.0f);       // no change: nothing stored
    meter.setValue (1, -4.0f);
    ASSERT_EQ (meter.values.size(), 2);
    EXPECT_FLOAT_EQ (meter.values[0], 0.0f);
    EXPECT_FLOAT_EQ (meter.values[1], 4.0f);
}

TEST (GRMeter, ListenerThatDeletesTheMeterStopsTheCalls)
{
    auto meter = std::make_unique<GRMeter>();
    setRange (*meter, 2.0f);
    OverloadCounter first;
    struct Deleter : GRMeter::Listener
    {
        std::unique_ptr<GRMeter>* owner = nullptr;
        void grMeterOverloaded (GRMeter*) override { owner->reset(); }
    } deleter;
    deleter.owner = &meter;
    meter->addListener (&first);
    meter->addListener (&deleter);

    meter->setValue (0, -5.0f);
    EXPECT_EQ (meter, nullptr);
    EXPECT_TRUE (first.at.empty());
}

TEST (GRMeterVU, NeedleAngles)
{
    struct Case { float range; bool mirrored; bool reversed; float reduction; float angle; };
    const Case cases[] = {
        { 12.0f, false, false, 0.0f,  45.0f },
        { 12.0f, false, false, 6.0f,  90.0f },
        { 12.0f, false, false, 12.0f, 135.0f },
        { 12.0f, false, false, 30.0f, 135.0f },   // beyond the range: the end of the arc
        { 12.0f, true,  false, 0.0f,  -45.0f },
        { 12.0f, true,  false, 3.0f,  -67.5f },
        { 12.0f, true,  true,  0.0f,  -135.0f },
        { 12.0f, false, true,  12.0f, 45.0f },
        { 2.0f,  true,  false, 1.0f,  -90.0f },
    };

    for (const auto& c : cases)
    {
        GRMeterVU meter;
        setRange (meter, c.range);
        meter.mirrored = c.mirrored;
        meter.reversed = c.reversed;
        EXPECT_FLOAT_EQ (meter.needleAngle (c.reduction), c.angle)
            << c.range << " " << c.mirrored << c.reversed << " " << c.reduction;
    }
}

TEST (GRMeterVU, PivotLiesHalfWayDownBesideTheMeter)
{
    struct Case { float scale; bool mirrored; juce::Point<float> pivot; };
    const Case cases[] = {
        { 1.0f,  false, { -93.0f, 50.5f } },   // -63 - 1.5 * 20
        { 1.0f,  true,  { 68.0f, 50.5f } },    // (2 * 20 + 101) - 63 - 10
        { 1.5f,  true,  { 101.0f, 75.5f } },    // 211 - 95 - 15; the height is 151
    };

    for (const auto& c : cases)
    {
        GRMeterVU meter;
        setRange (meter, 12.0f);
        meter.setScale (c.scale);
        meter.setBounds (0, 0, (int) (60 * c.scale), (int) (101 * c.scale));
        meter.mirrored = c.mirrored;
        EXPECT_FLOAT_EQ (meter.pivot().x, c.pivot.x) << c.scale << c.mirrored;
        EXPECT_FLOAT_EQ (meter.pivot().y, c.pivot.y) << c.scale << c.mirrored;
    }
}

TEST (GRMeterVU, RepaintsTheOldAndNewNeedleAreasOnly)
{
    GRMeterVU meter;
    setRange (meter, 12.0f);
    meter.mirrored = true;
    meter.setBounds (0, 0, 60, 101);
    auto& repaints = recordRepaints (meter);
    meter.setValue (0, -2.0f);
    meter.updatePeakHold();
    const auto before = meter.lastRepaintArea;

    repaints.areas.clear();
    meter.setValue (0, -4.0f);
    ASSERT_EQ (repaints.areas.size(), 2u);
    const auto now = meter.lastRepaintArea;
    EXPECT_EQ (repaints.areas[0], now.getIntersection (meter.getLocalBounds()));
    EXPECT_EQ (repaints.areas[1], before.getIntersection (meter.getLocalBounds()));
    EXPECT_LT (repaints.unionOfAreas().getWidth() * repaints.unionOfAreas().getHeight(), 60 * 101);
}

TEST (GRMeterVU, InvisibleMeterKeepsItsPathsButStillCounts)
{
    GRMeterVU meter;
    setRange (meter, 6.0f);
    meter.setBounds (0, 0, 60, 101);
    meter.setVisible (true);
    meter.setValue (0, -1.0f);
    const auto needle = meter.needlePath1;

    meter.setVisible (false);
    OverloadCounter counter;
    meter.addListener (&counter);
    meter.setValue (0, -8.0f);
    EXPECT_EQ (meter.needlePath1, needle) << "the stale path stays";
    EXPECT_FLOAT_EQ (meter.values[0], 8.0f);
    EXPECT_EQ (counter.at.size(), 1u);
}

namespace
{
    /** The meter painted at its value into a fresh picture, through a clip of one rectangle or of
        many: the painted region is cut by a grid of thin strips, as a repaint of several dirty
        areas or of a component partly covered by others hands it over. */
    juce::Image paintedNeedles (GRMeterVU& meter, bool cutIntoPieces)
    {
        juce::Image image (juce::Image::ARGB, meter.getWidth(), meter.getHeight(), true, juce::SoftwareImageType());
        juce::Graphics g (image);
        if (cutIntoPieces)
            for (int i = 3; i < juce::jmax (meter.getWidth(), meter.getHeight()); i += 7)
            {
                g.excludeClipRegion ({ 0, i, meter.getWidth(), 1 });
                g.excludeClipRegion ({ i, 0, 1, meter.getHeight() });
            }
        meter.paint (g);
        return image;
    }

    bool inCutStrip (int x, int y)
    {
        return (x >= 3 && (x - 3) % 7 == 0) || (y >= 3 && (y - 3) % 7 == 0);
    }
}

// A needle near the horizontal crosses each pixel row with dozens of edges, and painting it through
// a clip of many rectangles clips its rows one by one; a row filled to its capacity was copied
// between overlapping ranges (an AddressSanitizer build stops at such a memcpy). Swept over the
// whole arc at every scale, the needles paint through a cut clip exactly as through a whole one
// wherever the clip lets them through.
TEST (GRMeterVU, NeedlesPaintThroughAClipOfManyRectanglesAsThroughOneAcrossTheArc)
{
    constexpr int steps = 720;
    for (const float scale : { 1.0f, 1.25f, 1.5f })
    {
        // Mirrored, as the product shows it: the pivot lies beyond the right edge and the
        // needles sweep across the meter through the horizontal.
        GRMeterVU meter;
        setRange (meter, 12.0f);
        meter.setScale (scale);
        meter.mirrored = true;
        meter.colour1 = juce::Colour (0xfff5a623);
        meter.colour2 = juce::Colour (0xff3fa9f5);
        meter.setBounds (0, 0, (int) std::floor (60 * scale + 0.5f), (int) std::floor (101 * scale + 0.5f));
        meter.setVisible (true);
        meter.setStereo (true);

        int differing = 0, needlePixels = 0;
        for (int step = 0; step <= steps; ++step)
        {
            const auto reduction = 12.0f * (float) step / (float) steps;
            meter.values.set (0, reduction);
            meter.values.set (1, 12.0f - reduction);
            meter.valuesChanged();
            const auto whole = paintedNeedles (meter, false);
            const auto cut = paintedNeedles (meter, true);
            for (int y = 0; y < whole.getHeight(); ++y)
                for (int x = 0; x < whole.getWidth(); ++x)
                {
                    const auto expected = whole.getPixelAt (x, y);
                    if (inCutStrip (x, y))
                        continue;
                    needlePixels += expected.getAlpha() > 0 ? 1 : 0;
                    differing += cut.getPixelAt (x, y) != expected ? 1 : 0;
                }
        }
        EXPECT_EQ (differing, 0) << "scale " << scale;
        EXPECT_GT (needlePixels, steps * 20) << "the needles were not painted";
    }
}

TEST (GRMeterScaleVU, TickSetsByTheRangesIntegerPart)
{
    struct Case { float range; std::vector<float> numbers; std::vector<float> dots; };
    const Case cases[] = {
        { 2.0f,  { 0, 1, 2 },          { 0.5f, 1.5f } },
        { 9.0f,  { 0, 3, 6, 9 },       { 1, 2, 4, 5, 7, 8 } },
        { 9.5f,  { 0, 3, 6, 9 },       { 1, 2, 4, 5, 7, 8 } },
        { 24.0f, { 0, 6, 12, 18, 24 }, { 3, 9, 15, 21 } },
        { 32.0f, { 0, 8, 16, 24, 32 }, { 4, 12, 20, 28 } },
        { 5.0f,  {},                   {} },
        { 10.0f, {},                   {} },
    };

    for (const auto& c : cases)
    {
        const auto t = GRMeterScaleVU::ticksFor (c.range);
        EXPECT_EQ (t.numbers, c.numbers) << c.range;
        EXPECT_EQ (t.dots, c.dots) << c.range;
    }
}

TEST (GRMeterScaleVU, PositionsFollowTheExactRange)
{
    GRMeterScaleVU scale;
    scale.setBounds (0, 0, 60, 100);
    scale.range = 9.5f;
    const auto e = 140.0f, radius = 0.43f * e;

    // 0 sits at 45 degrees, the full range at 135.
    const auto zero = scale.positionOf (0.0f), full = scale.positionOf (9.5f);
    EXPECT_NEAR (zero.x, radius * std::sin (juce::MathConstants<float>::pi / 4.0f), 1e-3);
    EXPECT_NEAR (zero.y, 50.0f - radius * std::cos (juce::MathConstants<float>::pi / 4.0f), 1e-3);
    EXPECT_NEAR (full.y, 50.0f + radius * std::cos (juce::MathConstants<float>::pi / 4.0f), 1e-3);

    scale.mirrored = true;
    EXPECT_NEAR (scale.positionOf (0.0f).x, e / 2.0f - radius * std::sin (juce::MathConstants<float>::pi / 4.0f), 1e-3);
}

TEST (GRMeterVU, StereoWithOneChannelStoredDrawsAndCountsAsMono)
{
    GRMeterVU meter;
    setRange (meter, 6.0f);
    meter.mirrored = true;
    meter.setBounds (0, 0, 60, 101);
    meter.setVisible (true);
    meter.setStereo (true);
    meter.setValue (0, -3.0f);
    meter.updatePeakHold();

    EXPECT_FALSE (meter.isShowingStereo());
    EXPECT_TRUE (meter.needlePath2.isEmpty());
    EXPECT_TRUE (meter.peakArcPath2.isEmpty());

    // The mono ring is the wide one: inset 27 px, reaching in to 0.51 of its radius. Its peak of
    // 3 dB of 6 spans -45 to -90 degrees, so its top is the outer edge at -45 degrees and its
    // bottom the inner edge at -90.
    const auto ring = meter.peakArcPath1.getBounds();
    const auto pivot = meter.pivot();
    const auto outer = (141.0f - 54.0f) / 2.0f;
    EXPECT_NEAR (pivot.y - ring.getY(), outer * std::cos (juce::MathConstants<float>::pi / 4.0f), 1.0f);
    EXPECT_NEAR (pivot.x - ring.getX(), outer, 1.0f);
    EXPECT_NEAR (pivot.x - ring.getRight(), 0.51f * outer * std::sin (juce::MathConstants<float>::pi / 4.0f), 1.0f);

    meter.setValue (1, -4.0f);
    meter.updatePeakHold();
    EXPECT_TRUE (meter.isShowingStereo());
    EXPECT_FALSE (meter.needlePath2.isEmpty());
}
