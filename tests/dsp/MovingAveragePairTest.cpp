#include "dsp/modules/MovingAveragePair.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using vantel::MovingAveragePair;

TEST (MovingAveragePair, WindowLengthsAndRepeatedSetLength)
{
    struct Case
    {
        uint32_t n;
        size_t lengthA;
        size_t lengthB;
    };
    const Case cases[] = { { 13, 7, 8 }, { 14, 8, 8 }, { 0, 1, 1 }, { 1, 1, 2 } };
    for (const auto& c : cases)
    {
        MovingAveragePair m;
        m.setLength (c.n, 0.0);
        EXPECT_EQ (m.a.ring.size(), c.lengthA) << c.n;
        EXPECT_EQ (m.b.ring.size(), c.lengthB) << c.n;
    }

    // The same n again changes nothing, not even with a fill.
    MovingAveragePair m;
    m.setLength (13, 0.0);
    for (int i = 0; i < 5; ++i)
        m.process (1.0 + i);
    const MovingAveragePair before = m;
    m.setLength (13, 0.7);
    EXPECT_EQ (m.a.ring, before.a.ring);
    EXPECT_EQ (m.b.ring, before.b.ring);
    EXPECT_EQ (m.a.baseSum, before.a.baseSum);
    EXPECT_EQ (m.b.position, before.b.position);
}

TEST (MovingAveragePair, FillAndLongRunAccuracy)
{
    MovingAveragePair m;
    m.setLength (14, 0.5);
    for (int i = 0; i < 20; ++i)
        ASSERT_DOUBLE_EQ (m.process (0.5), 0.5) << i;

    // The rebasing keeps a constant exact over millions of samples.
    MovingAveragePair c;
    c.setLength (13, 0.0);
    const double x = 0.1;
    double y = 0.0;
    for (int i = 0; i < 3000000; ++i)
        y = c.process (x);
    EXPECT_NEAR (y, x, 1e-15);

    // A triangular mean: an impulse comes out spread over n + 1 taps that sum to 1.
    MovingAveragePair t;
    t.setLength (4, 0.0);
    double sum = 0.0;
    for (int i = 0; i < 10; ++i)
        sum += t.process (i == 0 ? 1.0 : 0.0);
    EXPECT_NEAR (sum, 1.0, 1e-15);
}

TEST (MovingAveragePair, ShrinkingWithoutFillBecomesExactWithinTwoWindows)
{
    // A window that shrinks below the number of values entered since its last rebase must
    // still rebase; otherwise the dropped slots stay in its sums for good.
    MovingAveragePair m;
    m.setLength (30, 0.0); // windows of 16 and 16
    for (int i = 0; i < 14; ++i)
        m.process (1.0 + i);
    m.setLength (8, 0.0); // windows of 5 and 5
    double y = 0.0;
    for (int i = 0; i < 20; ++i)
        y = m.process (0.25);
    EXPECT_NEAR (y, 0.25, 1e-15);
}

TEST (MovingAveragePair, EmptyWindowsPassTheInputThrough)
{
    MovingAveragePair m;
    EXPECT_EQ (m.process (0.3), 0.3);
}
} // namespace
