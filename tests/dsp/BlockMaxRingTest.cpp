/*
 * Checks a ring that reports the largest of its most recent values over a window set by resize.
 * The maximum drops an old value only once enough newer ones have pushed it out. An empty ring
 * reads 0 and ignores pushes. Resizing keeps the newest values and pads with zeros.
 */
#include "dsp/core/BlockMaxRing.h"

#include <gtest/gtest.h>

namespace
{
TEST (BlockMaxRing, MaximumFollowsTheWindow)
{
    vantel::BlockMaxRing ring;
    ring.resize (10);
    EXPECT_EQ (ring.blockCount, 2u);
    for (int i = 1; i <= 10; ++i)
        ring.push (i);
    EXPECT_EQ (ring.maximum(), 10.0);
    // After these nine pushes the window of ten holds the 10 and nine zeros; two more pushes push
    // the 10 out.
    for (int i = 0; i < 9; ++i)
        ring.push (0.0);
    EXPECT_EQ (ring.maximum(), 10.0);  // 10 is the oldest value still held
    for (int i = 0; i < 2; ++i)
        ring.push (0.0);
    EXPECT_EQ (ring.maximum(), 0.0);
}

TEST (BlockMaxRing, SlotsBeyondLengthNeverWin)
{
    vantel::BlockMaxRing ring;
    ring.resize (1);
    ring.push (-3.5);
    EXPECT_EQ (ring.maximum(), -3.5);
}

TEST (BlockMaxRing, EmptyRingHasMaximumZero)
{
    vantel::BlockMaxRing ring;
    EXPECT_EQ (ring.maximum(), 0.0);
    ring.push (5.0);  // ignored
    EXPECT_EQ (ring.maximum(), 0.0);
    ring.resize (4);
    ring.push (-1.0);
    ring.resize (0);
    EXPECT_EQ (ring.maximum(), 0.0);
}

TEST (BlockMaxRing, ResizeKeepsNewestValuesInMaximum)
{
    vantel::BlockMaxRing ring;
    ring.resize (4);
    for (double x : { 9.0, -1.0, -2.0, -3.0 })
        ring.push (x);
    ring.resize (3);  // keeps -1, -2, -3: the 9 is gone
    EXPECT_EQ (ring.maximum(), -1.0);
    ring.resize (12);  // grows with zeros
    EXPECT_EQ (ring.blockCount, 2u);
    EXPECT_EQ (ring.maximum(), 0.0);
}
} // namespace
