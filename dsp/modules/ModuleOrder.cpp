#include "dsp/modules/ModuleOrder.h"

namespace vantel
{
std::array<uint32_t, moduleSlotCount> moduleOrderRow (uint32_t index) noexcept
{
    if (index >= moduleOrderCount)
        index = 0;

    // Factorial number system: digit k picks the k-th of the slots not yet placed, which walks
    // the permutations in lexicographic order.
    std::array<uint32_t, moduleSlotCount> remaining { 0, 1, 2, 3 };
    std::array<uint32_t, moduleSlotCount> row {};
    uint32_t radix = moduleOrderCount;
    uint32_t left = moduleSlotCount;
    for (uint32_t place = 0; place < moduleSlotCount; ++place)
    {
        radix /= left;
        const uint32_t pick = index / radix;
        index %= radix;
        row[place] = remaining[pick];
        for (uint32_t k = pick; k + 1 < left; ++k)
            remaining[k] = remaining[k + 1];
        --left;
    }
    return row;
}
} // namespace vantel
