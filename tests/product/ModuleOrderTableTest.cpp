#include "product/processor/ModuleOrderTable.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST (ModuleOrderTable, HoldsEveryOrderingInLexicographicOrder)
{
    ModuleOrdering expected { 0, 1, 2, 3 };

    for (int i = 0; i < numModuleOrders; ++i)
    {
        EXPECT_EQ (ModuleOrderTable[(size_t) i], expected) << "ordering " << i;
        EXPECT_EQ (ModuleOrderTable[(size_t) i][0], i / 6);
        std::next_permutation (expected.begin(), expected.end());
    }

    // The default ordering runs compressor, HF limiter, clipper, peak limiter.
    EXPECT_EQ (ModuleOrderTable[3], (ModuleOrdering { compressorModule, hfLimiterModule, clipperModule, peakLimiterModule }));
}

TEST (ModuleOrderTable, ValuesOutsideTheTableSelectOrderingZero)
{
    for (int index : { 24, 119, -1, -24 })
        EXPECT_EQ (&getModuleOrdering (index), &ModuleOrderTable[0]) << index;

    EXPECT_EQ (&getModuleOrdering (23), &ModuleOrderTable[23]);
}

TEST (ModuleOrderTable, MovingAModule)
{
    struct Case { int from, to, orderIndex, expected; };
    const Case cases[] = {
        { 0,  3,   3, 17 },   // 0 2 3 1 -> 2 3 1 0
        { 3,  0,   3,  6 },   // 0 2 3 1 -> 1 0 2 3
        { 1,  2,   0,  2 },   // 0 1 2 3 -> 0 2 1 3
        { 2,  1,  17, 15 },   // 2 3 1 0 -> 2 1 3 0
        { 2,  2,   9,  9 },   // from equal to to: unchanged
        { 4,  0,   9,  9 },   // from beyond the last position
        { -1, 0,   9,  9 },   // negative from
        { 0, -1,   3, 17 },   // a negative target counts as position 3
        { 3,  4,   3,  3 },   // target 4 counts as 3, equal to from
        { 0,  1, 119,  6 },   // ordering 0 is moved: 1 0 2 3
        { 0,  1,  24,  6 },
        { 0,  1,  -1,  6 },
        { 2,  2, 119,  0 },   // nothing moved out of range: ordering 0's index
    };

    for (const auto& c : cases)
        EXPECT_EQ (moveModuleInOrder (c.from, c.to, c.orderIndex), c.expected)
            << "from " << c.from << " to " << c.to << " in " << c.orderIndex;
}

TEST (ModuleOrderTable, EveryMoveIsUndoneByTheReverseMove)
{
    for (int order = 0; order < numModuleOrders; ++order)
        for (int from = 0; from < numChainModules; ++from)
            for (int to = 0; to < numChainModules; ++to)
                EXPECT_EQ (moveModuleInOrder (to, from, moveModuleInOrder (from, to, order)), order);
}
