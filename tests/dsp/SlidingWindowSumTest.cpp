/*
 * Checks a two-lane windowed sum: each push adds a left and a right value, the sums cover only the
 * last length pushes, and resize or reset decide when the window empties.
 */
#include "dsp/core/SlidingWindowSum.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
TEST (SlidingWindowSum, SumsAndMeansOverTheWindow)
{
    vantel::SlidingWindowSum sum;
    sum.resize (4);
    // Five pushes into a window of four: the first has already left, so the sums hold four values
    // each, 4 and 8, and each mean divides by four.
    for (int i = 0; i < 5; ++i)
        sum.push (1.0, 2.0);
    EXPECT_EQ (sum.sumLeft, 4.0);
    EXPECT_EQ (sum.sumRight, 8.0);
    EXPECT_EQ (sum.meanLeft(), 1.0);
    EXPECT_EQ (sum.meanRight(), 2.0);
}

TEST (SlidingWindowSum, ResizeEmptiesTheWindowUnlessLengthIsUnchanged)
{
    for (uint32_t newLength : { 2u, 4u, 9u })
    {
        vantel::SlidingWindowSum sum;
        sum.resize (4);
        for (int i = 0; i < 6; ++i)
            sum.push (3.0, -3.0);
        sum.resize (newLength);
        if (newLength == 4)
        {
            EXPECT_EQ (sum.sumLeft, 12.0);
            // Six pushes into four slots leave the write position at 6 mod 4 = 2, and the same
            // length keeps it.
            EXPECT_EQ (sum.position, 2);
            continue;
        }
        EXPECT_EQ (sum.length, newLength);
        EXPECT_EQ (sum.sumLeft, 0.0);
        EXPECT_EQ (sum.sumRight, 0.0);
        EXPECT_EQ (sum.position, 0);
        // Storage never shrinks: resizing 4 to 2 keeps four allocated, while 9 grows it to nine.
        EXPECT_EQ (sum.allocatedLength, newLength > 4 ? newLength : 4u);
        EXPECT_EQ (sum.capacity, sum.allocatedLength + 1);
        for (uint32_t i = 0; i < newLength; ++i)
            sum.push (1.0, 1.0);
        EXPECT_EQ (sum.sumLeft, static_cast<double> (newLength)) << newLength;
    }
}

TEST (SlidingWindowSum, NaNStaysUntilReset)
{
    vantel::SlidingWindowSum sum;
    sum.resize (2);
    sum.push (std::nan (""), 0.0);
    for (int i = 0; i < 4; ++i)
        sum.push (1.0, 1.0);
    // The NaN left the window long ago, yet the running sum keeps it, because subtracting NaN
    // gives NaN again.
    EXPECT_TRUE (std::isnan (sum.sumLeft));
    sum.reset();
    sum.push (1.0, 1.0);
    EXPECT_EQ (sum.sumLeft, 1.0);
    EXPECT_EQ (sum.length, 2u);
}
} // namespace
