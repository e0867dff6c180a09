#pragma once

#include "dsp/modules/ModuleOrder.h"

#include <array>
#include <cstddef>
#include <cstdint>

/** The four dynamics modules, by the numbers the orderings hold. */
enum ModuleNumber : int32_t
{
    compressorModule  = 0,
    peakLimiterModule = 1,
    hfLimiterModule   = 2,
    clipperModule     = 3
};

/** Number of modules in the chain (the engine's slot count). */
constexpr int numChainModules = (int) vantel::moduleSlotCount;

/** Number of orderings: every permutation of the four modules (the engine's order count). */
constexpr int numModuleOrders = (int) vantel::moduleOrderCount;

/** One ordering: entry k is the module processed at position k (position 0 runs first). */
using ModuleOrdering = std::array<int32_t, numChainModules>;

/**
    Every ordering of the four modules in lexicographic order, so that ordering i begins with
    module i / 6. The parameter moduleOrder indexes it; its values above 23 select ordering 0.
*/
extern const std::array<ModuleOrdering, numModuleOrders> ModuleOrderTable;

/** The ordering a moduleOrder value selects: ordering 0 for anything outside 0..23. */
const ModuleOrdering& getModuleOrdering (int orderIndex);

/**
    The index of the ordering that results from taking the module at position `from` of ordering
    `orderIndex` and inserting it at position `to` (positions 0..3, not module numbers). A `to`
    outside 0..2 counts as position 3; a `from` outside 0..3, or equal to `to`, moves nothing.
*/
int moveModuleInOrder (int from, int to, int orderIndex);
