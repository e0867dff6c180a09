#pragma once
#include <cstdint>

namespace vantel
{
/** A zero-filled block of single-precision floats whose start lies on a 64-byte boundary, so that
    every four-float vector access of the transform path is aligned (and a block never shares a
    cache line with its neighbour). The raw allocation has 64 spare bytes; its address is stored in
    the eight bytes just before the aligned start, where the release finds it. Owns its storage;
    movable, not copyable. */
struct AlignedFloatBlock
{
    float* data = nullptr;
    uint32_t count = 0;

    AlignedFloatBlock() = default;
    /** Takes a zeroed block of `floatCount` floats. Throws std::bad_alloc when no memory is left. */
    explicit AlignedFloatBlock (uint32_t floatCount);
    ~AlignedFloatBlock();
    AlignedFloatBlock (AlignedFloatBlock&& other) noexcept;
    AlignedFloatBlock& operator= (AlignedFloatBlock&& other) noexcept;
    AlignedFloatBlock (const AlignedFloatBlock&) = delete;
    AlignedFloatBlock& operator= (const AlignedFloatBlock&) = delete;

    /** Sets every float of the block to 0. */
    void clear() noexcept;
};
} // namespace vantel
