/*
 * Checks the loudness widgets: the dB range each LoudnessMeter scale mode sets, and
 * LoudnessMeterScale's label lists. It covers the repaint rectangles of the target arrows, the
 * maximum line and the range column, and the bars a Histogram derives from its bins. It also
 * covers the texts, the over colour and the repaint band of the peak and EBU value boxes. Repaints
 * are recorded through recordRepaints and compared as exact rectangles.
 */
#include "WidgetEvents.h"

#include "gui/meters/Histogram.h"
#include "gui/meters/LoudnessMeter.h"
#include "gui/meters/LoudnessMeterScale.h"
#include "gui/meters/ValueBoxEBU.h"
#include "gui/meters/ValueBoxPeak.h"

#include <gtest/gtest.h>

using namespace widgettest;

TEST (LoudnessMeter, ScaleModesSetTheirRanges)
{
    struct Case { int mode; int relative; float minDb, maxDb, range; };
    // Relative modes put a third of the range above 0 LU (mode 0: 30 LU from -20 to +10). Absolute
    // modes 0 to 4 end at 0, while modes 5 and 6 keep their widths but sit lower. The target of
    // -23 moves none of these bounds.
    const Case cases[] = {
        { 0, 1, -20, 10, 30 }, { 0, 0, -30, 0, 30 },
        { 1, 1, -28, 14, 42 }, { 1, 0, -42, 0, 42 },
        { 2, 1, -34, 17, 51 }, { 2, 0, -51, 0, 51 },
        { 3, 1, -40, 20, 60 }, { 3, 0, -60, 0, 60 },
        { 4, 1, -48, 24, 72 }, { 4, 0, -72, 0, 72 },
        { 5, 1, -18, 9, 27 },  { 5, 0, -41, -14, 27 },
        { 6, 1, -36, 18, 54 }, { 6, 0, -59, -5, 54 },
    };

    for (const auto& c : cases)
    {
        LoudnessMeter meter;
        meter.setScaleMode (c.mode, c.relative, -23.0);
        EXPECT_EQ (std::make_tuple (meter.minDb, meter.maxDb, meter.range), std::make_tuple (c.minDb, c.maxDb, c.range))
            << "mode " << c.mode << " relative " << c.relative;
    }

    LoudnessMeter fresh;
    EXPECT_EQ (std::make_tuple (fresh.mode, fresh.relative, fresh.minDb, fresh.maxDb), std::make_tuple (1, 0, -42.0f, 0.0f));
}

TEST (LoudnessMeter, UnknownModeIsStoredButKeepsTheRange)
{
    LoudnessMeterScale scale;
    // Mode 3 first sets a known range. The unknown mode 9 is then stored without touching that
    // range, and its labels fall back to mode 0's.
    scale.setScaleMode (3, 0, 0.0);
    scale.setScaleMode (9, 0, 0.0);
    EXPECT_EQ (scale.mode, 9);
    EXPECT_EQ (std::make_tuple (scale.minDb, scale.maxDb), std::make_tuple (-60.0f, 0.0f));
    EXPECT_EQ (LoudnessMeterScale::labelsFor (9, false), LoudnessMeterScale::labelsFor (0, false));
}

TEST (LoudnessMeterScale, LabelLists)
{
    struct Case { int mode; bool relative; std::vector<int> labels; };
    const Case cases[] = {
        { 0, false, { 0, -3, -6, -9, -12, -16, -18, -21, -24, -27, -30 } },
        { 0, true,  { 9, 6, 3, 0, -3, -6, -9, -12, -15, -18 } },
        { 2, false, { 0, -3, -6, -9, -12, -16, -18, -21, -24, -30, -40, -50 } },
        { 4, true,  { 24, 18, 12, 6, 3, 0, -3, -6, -12, -20, -30, -40 } },
        { 5, false, { -14, -16, -18, -20, -22, -24, -26, -28, -30, -32, -34, -36, -38, -40 } },
        { 5, true,  { 9, 6, 3, 0, -3, -6, -9, -12, -15, -18 } },
        { 6, false, { -5, -10, -15, -20, -25, -30, -35, -40, -45, -50, -55 } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (LoudnessMeterScale::labelsFor (c.mode, c.relative), c.labels) << c.mode << " " << c.relative;
}

TEST (LoudnessMeter, TargetArrowsFlipOnlyWhenTheLoudnessEntersOrLeavesTheTarget)
{
    LoudnessMeter meter;
    meter.setScaleMode (0, 1, -14.0);   // -20 .. +10 LU, 10 px per LU
    meter.setBounds (0, 0, 40, 300);
    auto& repaints = recordRepaints (meter);

    struct Case { float loudness; bool inTarget; bool arrowsRepainted; };
    // inTarget holds only within less than 1 LU of the target, and the arrows are repainted only
    // when it flips. The first reading flips it from its starting state, -14.5 keeps it, -15
    // clears it and -20 leaves it cleared.
    const Case cases[] = {
        { -14.0f, true,  true },
        { -14.5f, true,  false },
        { -15.0f, false, true },    // exactly 1 LU below: outside
        { -20.0f, false, false },
    };

    for (const auto& c : cases)
    {
        repaints.areas.clear();
        meter.setValue (0, c.loudness);
        meter.setValue (1, c.loudness);
        EXPECT_EQ (meter.inTarget, c.inTarget) << c.loudness;

        // The arrows at 0 LU (y 100) are 4 px wide at either edge of the 16 px bar.
        const auto arrowLeft = juce::Rectangle<int> (0, 96, 4, 8), arrowRight = juce::Rectangle<int> (12, 96, 4, 8);
        const auto hasLeft = std::find (repaints.areas.begin(), repaints.areas.end(), arrowLeft) != repaints.areas.end();
        const auto hasRight = std::find (repaints.areas.begin(), repaints.areas.end(), arrowRight) != repaints.areas.end();
        EXPECT_EQ (hasLeft && hasRight, c.arrowsRepainted) << c.loudness;
    }
}

TEST (LoudnessMeter, RangeAreaIsTrackedOnlyWithARangeColour)
{
    // Both colours are fully transparent and differ only in the lowest bit, so tracking follows
    // whether the colour's value is zero, not its alpha.
    for (auto colour : { 0x00000000u, 0x00000001u })
    {
        LoudnessMeter meter;
        meter.lraColour = juce::Colour (colour);
        meter.setBounds (0, 0, 60, 420);
        recordRepaints (meter);
        meter.setValue (2, -20.0f);
        // Value 3 is a width stacked on value 2; in the last test, -20 plus 5 puts the top at -15,
        // y 150.
        meter.setValue (3, 6.2f);
        EXPECT_EQ (meter.lraArea.isEmpty(), colour == 0) << std::hex << colour;
    }
}

TEST (Histogram, RowsReadTheBinOfTheLoudnessTheScaleShows)
{
    struct Case { const char* what; int mode; int relative; double target; float y; int expectedDb; };
    // Bins are indexed by dB plus 70. In absolute mode 1, 420 px over 42 dB is 10 px per dB, so y
    // 410 reads -41. In relative mode 0 around -14, 420 px over 30 LU is 14 px per LU, so the top
    // row reads -4 and y 140 reads -14.
    const Case cases[] = {
        { "absolute top row",      1, 0, 0.0,   0.0f,   0 },
        { "absolute bottom row",   1, 0, 0.0,   410.0f, -41 },
        { "relative top row",      0, 1, -14.0, 0.0f,   -4 },
        { "relative 0 LU row",     0, 1, -14.0, 140.0f, -14 },
    };

    for (const auto& c : cases)
    {
        Histogram h;
        h.setScaleMode (c.mode, c.relative, c.target);
        h.setBounds (0, 0, 100, 420);
        // A full bin of 1.0 is the only one set, so exactly one bar spans the whole 100 px width.
        h.bins[(size_t) (c.expectedDb + 70)] = 1.0;

        std::vector<juce::Rectangle<float>> bars;
        h.forEachBar ([&] (const Histogram::Bar& b) { bars.push_back (b.area); });
        ASSERT_EQ (bars.size(), 1u) << c.what;
        EXPECT_FLOAT_EQ (bars[0].getY(), c.y) << c.what;
        EXPECT_FLOAT_EQ (bars[0].getWidth(), 100.0f) << c.what;
        EXPECT_FLOAT_EQ (bars[0].getHeight(), 420.0f / h.range) << c.what;
    }
}

TEST (Histogram, SmallBinsDrawNothingAndOutOfRangeLevelsReadTheEndBins)
{
    Histogram h;
    h.setScaleMode (4, 1, 0.0);   // -48 .. +24: the top rows lie above +20
    // 720 px over 72 dB gives 10 px per dB.
    h.setBounds (0, 0, 80, 720);
    h.bins[0] = 0.01;             // -70: too small to show
    h.bins[90] = 0.5;             // +20: also every row above it

    std::vector<juce::Rectangle<float>> bars;
    h.forEachBar ([&] (const Histogram::Bar& b) { bars.push_back (b.area); });
    ASSERT_EQ (bars.size(), 5u);  // rows of +24 .. +20
    // A bin of 0.5 draws a centred bar half the column's width: 40 px at x 20 in 80.
    EXPECT_FLOAT_EQ (bars[0].getX(), 20.0f);
    EXPECT_FLOAT_EQ (bars[0].getWidth(), 40.0f);
}

TEST (Histogram, RepaintsThePreviousAndTheCurrentBars)
{
    Histogram h;
    h.setBounds (0, 0, 100, 420);
    auto& repaints = recordRepaints (h);
    h.bins[70] = 1.0;   // 0 dB: the top row
    h.valuesChanged();
    EXPECT_EQ (repaints.areas.back(), juce::Rectangle<int> (0, 0, 100, 10));

    h.bins[70] = 0.0;
    h.bins[60] = 0.5;   // -10 dB
    repaints.areas.clear();
    h.valuesChanged();
    // One rectangle joins the previous bar's row at y 0 with the new row at y 100 (-10 dB), 110 px
    // high. The new bar alone is 50 px wide, centred at x 25.
    EXPECT_EQ (repaints.areas, (std::vector<juce::Rectangle<int>> { { 0, 0, 100, 110 } }));
    EXPECT_EQ (h.lastRepaintArea, juce::Rectangle<int> (25, 100, 50, 10));
}

TEST (ValueBoxPeak, Texts)
{
    struct Case { float value; const char* text; };
    // -0.04 reads as 0.0 with no minus sign, -160 reads as empty while -159.9 is shown, and 3.26
    // rounds to one decimal.
    const Case cases[] = {
        { -0.04f, "0.0" }, { -160.0f, "" }, { -159.9f, "-159.9" }, { 3.26f, "3.3" }, { 0.0f, "0.0" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (ValueBoxPeak::valueText (c.value), c.text) << c.value;

    ValueBoxPeak fresh;
    EXPECT_EQ (ValueBoxPeak::valueText (0.0f), "0.0") << "no value yet reads as 0";
}

TEST (ValueBoxPeak, OverColourWaitsTwoHundredMillisecondsAfterACeilingChange)
{
    ValueBoxPeak box;
    juce::uint32 now = 50000;
    box.clock = [&now] { return now; };
    box.pcmCeiling = -1.0;
    box.truePeakCeiling = -3.0;
    box.setValue (0, 2.0f);

    struct Case { int overCeiling; juce::uint32 sinceChange; float value; bool over; };
    // The over colour needs more than 200 ms since the ceiling change and a value more than 0.01
    // above the ceiling that overCeiling picks: 0 for pcmCeiling, 1 for truePeakCeiling, 2 for
    // none.
    const Case cases[] = {
        { 0, 100, 2.0f,   false },   // suppressed
        { 0, 200, 2.0f,   false },
        { 0, 201, 2.0f,   true },
        { 0, 250, 2.0f,   true },
        { 0, 250, -0.99f, false },   // within 0.01 of the ceiling
        { 0, 250, -0.98f, true },
        { 1, 250, -2.5f,  true },    // tested against the true-peak ceiling
        { 2, 250, 20.0f,  false },   // never
    };

    for (const auto& c : cases)
    {
        box.overCeiling = c.overCeiling;
        // The change time is set back from the injected clock, so the elapsed time is exactly
        // sinceChange.
        box.ceilingChangeTime = now - c.sinceChange;
        box.setValue (0, c.value);
        EXPECT_EQ (box.currentTextColour(), c.over ? box.truePeakOverColour : box.textColour)
            << c.overCeiling << " " << c.sinceChange << " " << c.value;
    }

    // Unsigned subtraction gives 0x100 - 0xffffff00 = 0x200, which is 512 ms and past the 200 ms
    // wait.
    box.ceilingChangeTime = 0xffffff00u;   // the counter wrapped since the change
    now = 0x00000100u;
    box.overCeiling = 0;
    box.setValue (0, 2.0f);
    EXPECT_EQ (box.currentTextColour(), box.truePeakOverColour);
}

TEST (ValueBoxEBU, Texts)
{
    struct Case { int relative; double target; float reading; const char* text; };
    // Absolute mode shows ... for -160. Relative mode shows the reading minus the target: -160 +
    // 14 = -146.0, and -14.02 + 14 = -0.02, which reads as 0.0.
    const Case cases[] = {
        { 0, -14.0, -160.0f, "..." },
        { 1, -14.0, -160.0f, "-146.0" },
        { 1, -14.0, -14.02f, "0.0" },
        { 0, -14.0, -23.04f, "-23.0" },
    };

    for (const auto& c : cases)
    {
        ValueBoxEBU box;
        box.setScaleMode (1, c.relative, c.target);
        box.setValue (0, c.reading);
        EXPECT_EQ (box.valueText(), c.text) << c.relative << " " << c.reading;
    }

    ValueBoxEBU fresh;
    EXPECT_EQ (fresh.valueText(), "0.0");
}

TEST (ValueBoxes, RepaintOnlyTheirValueBand)
{
    struct Case { float scale; juce::Rectangle<int> peak, ebu; };
    // The bands are inset from the 80 px width by 7 px at 1.0 and by 11 px at 1.5 (7 × 1.5 = 10.5,
    // rounded up), leaving 66 and 58 px.
    const Case cases[] = {
        { 1.0f,  { 7, 0, 66, 36 },  { 7, 3, 66, 18 } },
        { 1.5f,  { 11, 0, 58, 54 }, { 11, 5, 58, 26 } },
    };

    for (const auto& c : cases)
    {
        ValueBoxPeak peak;
        ValueBoxEBU ebu;
        for (auto* box : { (MeterBase*) &peak, (MeterBase*) &ebu })
        {
            box->setScale (c.scale);
            box->setBounds (0, 0, 80, 60);
        }
        auto& peakRepaints = recordRepaints (peak);
        auto& ebuRepaints = recordRepaints (ebu);
        peak.setValue (0, -3.0f);
        ebu.setValue (0, -23.0f);
        EXPECT_EQ (peakRepaints.areas, (std::vector<juce::Rectangle<int>> { c.peak })) << c.scale;
        EXPECT_EQ (ebuRepaints.areas, (std::vector<juce::Rectangle<int>> { c.ebu })) << c.scale;
    }
}

TEST (LoudnessMeter, MaximumLineAndRangeRepaintWhereTheyWereAndWhereTheyAre)
{
    LoudnessMeter meter;               // -42 .. 0 LUFS
    meter.lraColour = juce::Colour (0xff7f8cff);
    meter.setBounds (0, 0, 60, 420);   // 10 px per LU
    auto& repaints = recordRepaints (meter);
    meter.setValue (1, -10.0f);
    meter.setValue (2, -20.0f);
    meter.setValue (3, 5.0f);

    repaints.areas.clear();
    meter.setValue (1, -12.0f);        // the line of thickness R(2.3) = 2 moves from y 100 to 120
    EXPECT_EQ (repaints.areas, (std::vector<juce::Rectangle<int>> { { 0, 100, 16, 2 }, { 0, 120, 16, 2 } }));

    // The range column (x 23, 12 wide, y 150 .. 200), widened by 5 px each side and by 16 px up
    // and down plus 20 px for the texts below.
    repaints.areas.clear();
    meter.setValue (3, 3.0f);          // now y 170 .. 200
    // Before: y 150 − 16 = 134 to 200 + 16 + 20 = 236, so 102 high, at x 23 − 5 = 18 and 22 wide.
    // After: 170 − 16 = 154, so 82 high. The old area is listed first.
    EXPECT_EQ (repaints.areas, (std::vector<juce::Rectangle<int>> { { 18, 134, 22, 102 }, { 18, 154, 22, 82 } }));
}
