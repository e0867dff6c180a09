#include "product/processor/ModuleOrderTable.h"

const std::array<ModuleOrdering, numModuleOrders> ModuleOrderTable {{
    { 0, 1, 2, 3 }, { 0, 1, 3, 2 }, { 0, 2, 1, 3 }, { 0, 2, 3, 1 }, { 0, 3, 1, 2 }, { 0, 3, 2, 1 },
    { 1, 0, 2, 3 }, { 1, 0, 3, 2 }, { 1, 2, 0, 3 }, { 1, 2, 3, 0 }, { 1, 3, 0, 2 }, { 1, 3, 2, 0 },
    { 2, 0, 1, 3 }, { 2, 0, 3, 1 }, { 2, 1, 0, 3 }, { 2, 1, 3, 0 }, { 2, 3, 0, 1 }, { 2, 3, 1, 0 },
    { 3, 0, 1, 2 }, { 3, 0, 2, 1 }, { 3, 1, 0, 2 }, { 3, 1, 2, 0 }, { 3, 2, 0, 1 }, { 3, 2, 1, 0 }
}};

const ModuleOrdering& getModuleOrdering (int orderIndex)
{
    // Read as unsigned, a negative index is as far out of the table as a large one.
    const auto index = static_cast<uint32_t> (orderIndex);
    return ModuleOrderTable[index < (uint32_t) numModuleOrders ? index : 0];
}

int moveModuleInOrder (int from, int to, int orderIndex)
{
    auto ordering = getModuleOrdering (orderIndex);
    constexpr uint32_t lastPosition = numChainModules - 1;

    if (static_cast<uint32_t> (from) <= lastPosition && from != to)
    {
        const int target = static_cast<uint32_t> (to) < lastPosition ? to : (int) lastPosition;
        const auto moved = ordering[(size_t) from];

        if (target > from)
            for (int k = from; k < target; ++k)
                ordering[(size_t) k] = ordering[(size_t) k + 1];
        else
            for (int k = from; k > target; --k)
                ordering[(size_t) k] = ordering[(size_t) k - 1];

        ordering[(size_t) target] = moved;
    }

    for (int i = 0; i < numModuleOrders; ++i)
        if (ModuleOrderTable[(size_t) i] == ordering)
            return i;

    return 0;
}
