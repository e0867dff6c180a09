/*
 * Checks LevelMeterComponent's column layout for each scale and true-peak mode, and the level and
 * hold indices each column reads. It also checks the rectangles the component repaints when
 * setValue moves a bar or a hold mark, as recorded through recordRepaints. LevelMeterScale's label
 * rows and tick step are checked against the range bottom through its static functions, with no
 * component built.
 */
#include "WidgetEvents.h"

#include "gui/meters/LevelMeterComponent.h"
#include "gui/meters/LevelMeterScale.h"

#include <gtest/gtest.h>

using namespace widgettest;

TEST (LevelMeter, ColumnsByScaleAndMode)
{
    struct Case { float scale; int mode; std::array<float, 4> x, width; float drawnWidth; };
    // Columns are 1 px apart at every scale. At 1.0 in mode 0: 0 + 12 + 1 = 13, 13 + 4 + 1 = 18,
    // 18 + 4 + 1 = 23 and 23 + 12 = 35. Mode 1 swaps the wide and narrow widths.
    const Case cases[] = {
        { 1.0f,  0, { 0, 13, 18, 23 }, { 12, 4, 4, 12 }, 35 },
        { 1.0f,  1, { 0, 5, 18, 31 },  { 4, 12, 12, 4 }, 35 },
        { 1.25f, 0, { 0, 16, 22, 28 }, { 15, 5, 5, 15 }, 43 },
        { 1.5f,  0, { 0, 19, 26, 33 }, { 18, 6, 6, 18 }, 51 },
        { 1.5f,  1, { 0, 7, 26, 45 },  { 6, 18, 18, 6 }, 51 },
    };

    for (const auto& c : cases)
    {
        LevelMeterComponent meter;
        meter.setScale (c.scale);
        meter.truePeakMode = c.mode;
        const auto columns = meter.getColumns();
        for (size_t i = 0; i < 4; ++i)
        {
            EXPECT_FLOAT_EQ (columns[i].x, c.x[i]) << c.scale << " mode " << c.mode << " column " << i;
            EXPECT_FLOAT_EQ (columns[i].width, c.width[i]) << c.scale << " mode " << c.mode << " column " << i;
        }
        EXPECT_FLOAT_EQ (columns[3].x + columns[3].width, c.drawnWidth);
    }
}

TEST (LevelMeter, ColumnsCarryTheirValuesLeftToRight)
{
    LevelMeterComponent meter;
    const auto c = meter.getColumns();
    // In every column the hold index is its level index plus 2.
    EXPECT_EQ (std::make_tuple (c[0].levelIndex, c[1].levelIndex, c[2].levelIndex, c[3].levelIndex), std::make_tuple (0, 4, 5, 1));
    EXPECT_EQ (std::make_tuple (c[0].holdIndex, c[1].holdIndex, c[2].holdIndex, c[3].holdIndex), std::make_tuple (2, 6, 7, 3));
}

TEST (LevelMeter, MovingOneLevelRepaintsOnlyAroundItsOldAndNewTop)
{
    LevelMeterComponent meter;
    // With +6 at y 0, 0 dB lies at y 60 and -10 dB at y 160.
    meter.setBounds (0, 0, 35, 420);   // 10 px per dB over -36 .. +6
    auto& repaints = recordRepaints (meter);
    meter.valuesChanged();             // the first call covers every element once

    // Each bar keeps the strip it last reported (from its top, as high as its last move); a
    // move repaints that strip and the new one.
    struct Step { float level; juce::Rectangle<int> repainted; };
    // Each move yields one rectangle, the union of the old and new strips. In the second step,
    // 110..160 joined with 160..260 gives y 110 and height 150; the width of 12 is column 0.
    const Step steps[] = {
        { -10.0f, { 0, 60, 12, 200 } },    // y 60 -> 160: old strip 60..120, new 160..260
        { -5.0f,  { 0, 110, 12, 150 } },   // y 160 -> 110: new strip 110..160
        { -5.2f,  { 0, 110, 12, 50 } },    // a small move still covers a line's height
    };
    for (const auto& s : steps)
    {
        repaints.areas.clear();
        meter.setValue (0, s.level);
        ASSERT_EQ (repaints.areas.size(), 1u) << s.level;
        EXPECT_EQ (repaints.areas[0], s.repainted) << s.level;
    }

    repaints.areas.clear();
    meter.setValue (0, -5.2f);
    EXPECT_TRUE (repaints.areas.empty()) << "an unchanged value repaints nothing";

    repaints.areas.clear();
    // Index 6 is the hold of column 1 (x 13, 4 wide). -3 dB lands at y 90 and the earlier mark was
    // at y 60; each line is 2 px tall.
    meter.setValue (6, -3.0f);         // the left true-peak hold mark: old line and new line
    EXPECT_EQ (repaints.areas, (std::vector<juce::Rectangle<int>> { { 13, 60, 4, 2 }, { 13, 90, 4, 2 } }));
}

TEST (LevelMeterScale, LabelRowsByTheBottomOfTheRange)
{
    struct Case { float bottom; std::vector<int> labels; int tickStep; };
    // From a bottom of -60 downward the tick step doubles to 2 and the label rows thin out.
    const Case cases[] = {
        { -36.0f, { 2, 1, 0, -1, -2, -3, -4, -5, -6, -7, -8, -9, -10 }, 1 },
        { -10.0f, { 2, 1, 0, -1, -2, -3, -4, -5, -6, -7, -8, -9, -10 }, 1 },
        { -20.0f, { 4, 2, 0, -2, -4, -6, -8, -10, -12, -14, -16, -18, -20 }, 1 },
        { -30.0f, { 6, 3, 0, -3, -6, -9, -12, -15, -18, -21, -24, -27, -30 }, 1 },
        { -40.0f, { 6, 3, 0, -3, -6, -9, -12, -15, -18, -21, -24, -30, -40 }, 1 },
        { -50.0f, { 9, 6, 3, 0, -3, -6, -9, -12, -15, -20, -30, -40, -50 }, 1 },
        { -60.0f, { 12, 6, 0, -6, -12, -20, -30, -40, -50, -60 }, 2 },
        { -70.0f, { 12, 6, 0, -6, -12, -20, -30, -40, -50, -60, -70 }, 2 },
        { -80.0f, { 12, 6, 0, -6, -12, -20, -30, -40, -50, -60, -70, -80 }, 2 },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (LevelMeterScale::labelsFor (c.bottom), c.labels) << c.bottom;
        EXPECT_EQ (LevelMeterScale::tickStepFor (c.bottom), c.tickStep) << c.bottom;
    }
}
