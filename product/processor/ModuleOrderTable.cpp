#include "product/processor/ModuleOrderTable.h"

// The engine's chain walks the same orders; its rows are the one source of them.
const std::array<ModuleOrdering, numModuleOrders> ModuleOrderTable = [] {
    std::array<ModuleOrdering, numModuleOrders> table {};
    for (uint32_t i = 0; i < (uint32_t) numModuleOrders; ++i)
    {
        const auto row = vantel::moduleOrderRow (i);
        for (size_t k = 0; k < row.size(); ++k)
            table[i][k] = (int32_t) row[k];
    }
    return table;
}();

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
