#pragma once
#include <array>
#include <cstdint>

namespace vantel
{
/** Number of module slots in the chain: 0 compressor, 1 peak limiter, 2 HF limiter, 3 clipper. */
inline constexpr uint32_t moduleSlotCount = 4;
/** Number of orders of the four modules. */
inline constexpr uint32_t moduleOrderCount = 24;

/** The order of the four slots for a `moduleOrder` index: the 24 permutations of 0, 1, 2, 3 in
    lexicographic order (0 is 0 1 2 3, 1 is 0 1 3 2, ..., 23 is 3 2 1 0). An index above 23
    selects order 0. */
std::array<uint32_t, moduleSlotCount> moduleOrderRow (uint32_t index) noexcept;
} // namespace vantel
