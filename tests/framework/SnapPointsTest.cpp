// Snap points: the range form, the value-list form, the default points, and range texts that
// would never end (hand-edited into the product file).
#include "framework/params/DecibelParameter.h"
#include "framework/params/LogTimeParameter.h"
#include "framework/params/RatioParameter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
std::vector<double> pointsOf (const Parameter& p)
{
    return { p.getSnapPoints().begin(), p.getSnapPoints().end() };
}

Parameter makePercent (double lo, double hi)
{
    return Parameter ("amount", {}, "%", 1, {}, lo, hi, lo, 0);
}
} // namespace

TEST (SnapPoints, ValueLists)
{
    auto p = makePercent (0.0, 5.0);

    struct Case { const char* text; std::vector<double> expected; };
    const Case cases[] = {
        { "3,1,2", { 0.0, 3.0, 1.0, 2.0, 5.0 } },     // leading minimum, trailing maximum, no sorting
        { "0,2.5,5", { 0.0, 2.5, 5.0 } },
        { "abc,2", { 2.0, 5.0 } },                   // first token unparsable: no leading minimum
        { "1,x,4", { 0.0, 1.0, 4.0, 5.0 } },
        { "9", { 0.0, 9.0, 5.0 } },                  // not checked against the range
        { "abc", { 5.0 } },
        { "", { 5.0 } },
    };

    for (const auto& c : cases)
    {
        p.setSnapPointsFromText (c.text);
        EXPECT_EQ (pointsOf (p), c.expected) << c.text;
    }

    RatioParameter ratio ("compRatio", {}, ":1", 1, {}, 1.1, 10.0, 2.0, 0);
    ratio.setSnapPointsFromText ("1.1,1.2,1.3,1.4,1.5,1.7,2.0,2.5,3.0,4.0,5.0,7.0,8.0,9.0,10.0");
    EXPECT_EQ (pointsOf (ratio), (std::vector<double> { 1.1, 1.2, 1.3, 1.4, 1.5, 1.7, 2.0, 2.5, 3.0, 4.0, 5.0, 7.0, 8.0, 9.0, 10.0 }));

    LogTimeParameter release ("compRelease", {}, {}, 50.0, 2000.0, 100.0);
    release.setSnapPointsFromText ("10.0,12.0,15.0,18.0,20.0,25.0,30.0,35.0,40.0,50.0,60.0,80.0,100.0,150.0,180.0,200.0,250.0,300.0,400.0,500.0,600.0,800.0,1000.0,1500.0,2000.0");
    ASSERT_EQ (release.getSnapPoints().size(), 26);
    EXPECT_EQ (release.getSnapPoints()[0], 50.0);
    EXPECT_EQ (release.getSnapPoints()[1], 10.0);

    LogTimeParameter peakRelease ("peakLimiterRelease", {}, "Fast|", 1.0, 2000.0, 50.0);
    peakRelease.setSnapPointsFromText ("1.0,2.0,3.0,4.0,5.0,6.0,7.0,8.0,10.0,12.0,15.0,18.0,20.0,25.0,30.0,35.0,40.0,50.0,60.0,80.0,100.0,150.0,180.0,200.0,250.0,300.0");
    ASSERT_EQ (peakRelease.getSnapPoints().size(), 27);
    EXPECT_EQ (peakRelease.getSnapPoints().getLast(), 2000.0);
}

TEST (SnapPoints, RangeForms)
{
    auto linear = makePercent (0.0, 10.0);
    linear.setSnapPointsFromText (":::");
    EXPECT_EQ (pointsOf (linear), (std::vector<double> { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 }));

    linear.setSnapPointsFromText (":2:4:0.5L");
    EXPECT_EQ (pointsOf (linear), (std::vector<double> { 2.0, 2.5, 3.0, 3.5, 4.0 }));

    auto percent = makePercent (0.0, 100.0);
    percent.setSnapPointsFromText (":::5.0");
    ASSERT_EQ (percent.getSnapPoints().size(), 21);
    EXPECT_EQ (percent.getSnapPoints().getFirst(), 0.0);
    EXPECT_EQ (percent.getSnapPoints().getLast(), 100.0);

    // Five equal steps of position from 0 towards 10; single-precision sums decide the last one.
    percent.setSnapPointsFromText (":0:10:5S");
    ASSERT_GE (percent.getSnapPoints().size(), 5);
    ASSERT_LE (percent.getSnapPoints().size(), 6);
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR (percent.getSnapPoints()[i], 2.0 * i, 1e-4);

    // On a kind that is not linear the step keeps its position size: 1 dB apart over -18..18.
    DecibelParameter gain ("compGain", {}, "dB", 1, {}, -18.0, 18.0, 0.0, 0);
    gain.setSnapPointsFromText (":::1.0");
    ASSERT_GE (gain.getSnapPoints().size(), 36);
    ASSERT_LE (gain.getSnapPoints().size(), 37);
    for (int i = 0; i < gain.getSnapPoints().size(); ++i)
        EXPECT_NEAR (gain.getSnapPoints()[i], -18.0 + i, 1e-4);

    // The ends parse with the kind's own parser.
    LogTimeParameter attack ("compAttack", {}, {}, 1.0, 500.0, 10.0);
    attack.setSnapPointsFromText (":1:1 s:10S");
    ASSERT_FALSE (attack.getSnapPoints().isEmpty());
    EXPECT_NEAR (attack.getSnapPoints().getFirst(), 1.0, 1e-9);
    EXPECT_NEAR (attack.getSnapPoints()[5], std::sqrt (500.0), 0.01);
}

TEST (SnapPoints, RangeTextsThatDoNotAdvanceStop)
{
    auto linear = makePercent (0.0, 100.0);
    DecibelParameter gain ("compGain", {}, "dB", 1, {}, -18.0, 18.0, 0.0, 0);

    struct Case { Parameter* p; const char* text; int maxPoints; };
    const Case cases[] = {
        { &linear, ":::-1", 1 },           // negative step
        { &linear, ":::-1L", 1 },
        { &linear, ":50::1e-300", 1 },     // a step lost in rounding
        { &linear, ":5:50:-3S", 1 },       // negative count
        { &gain, ":::-1", 1 },             // by value on a kind that is not linear
        { &gain, ":18::1", 1 },            // starts at the maximum: the step has no size
        { &gain, ":::1e-12", Parameter::maxSnapPoints },
        { &linear, ":::0.0001", Parameter::maxSnapPoints },   // a million points: capped
        { &linear, ":::1000000000S", Parameter::maxSnapPoints },
    };

    for (const auto& c : cases)
    {
        c.p->setSnapPointsFromText (c.text);
        EXPECT_GE (c.p->getSnapPoints().size(), 1) << c.text;
        EXPECT_LE (c.p->getSnapPoints().size(), c.maxPoints) << c.text;
    }
}

TEST (SnapPoints, DefaultPointsAreRoundDisplayedValues)
{
    DecibelParameter gain ("peakLimiterWidthThreshold", {}, "dB", 1, {}, -18.0, 18.0, 0.0, 0);
    gain.buildDefaultSnapPoints();
    std::vector<double> expected;
    for (int v = -18; v <= 18; v += 2)
        expected.push_back (v);
    EXPECT_EQ (pointsOf (gain), expected);

    DecibelParameter lufs ("meterEbuZero", {}, "LUFS", 1, {}, -30.0, -5.0, -14.0, 0);
    lufs.buildDefaultSnapPoints();
    ASSERT_FALSE (lufs.getSnapPoints().isEmpty());
    EXPECT_EQ (lufs.getSnapPoints().getFirst(), -30.0);
    EXPECT_EQ (lufs.getSnapPoints().getLast(), -5.0);

    // A special text at the minimum is written and parsed back as the minimum.
    DecibelParameter dry ("compDryMix", {}, "dB", 1, "off", -60.0, 0.0, -60.0, 0);
    dry.buildDefaultSnapPoints();
    EXPECT_EQ (dry.getSnapPoints().getFirst(), -60.0);
    EXPECT_EQ (dry.getSnapPoints().getLast(), 0.0);

    // A degenerate range gives one point and no hang.
    Parameter flat ("flat", {}, {}, 1, {}, 3.0, 3.0, 3.0, 0);
    flat.buildDefaultSnapPoints();
    EXPECT_EQ (pointsOf (flat), std::vector<double> { 3.0 });
}
