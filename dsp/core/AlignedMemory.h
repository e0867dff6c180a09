#pragma once
#include <cstddef>

namespace vantel
{
/** Zero-filled block of `bytes` bytes whose start is 16-byte aligned. The raw allocation is 23
    bytes larger; its address is stored in the 8 bytes just before the returned start so that
    freeAlignedBlock can release it. Throws std::bad_alloc when no memory is available. */
void* allocateAlignedBlock (std::size_t bytes);

/** Releases a block from allocateAlignedBlock; a null pointer is skipped. */
void freeAlignedBlock (void* block) noexcept;

/** `count` rounded up to the next multiple of `multiple` (unchanged when already one). */
constexpr std::size_t roundUpToMultiple (std::size_t count, std::size_t multiple) noexcept
{
    return (count + multiple - 1) / multiple * multiple;
}

/** Zero-filled, 16-byte aligned array of `count` values of a trivial type. */
template <typename T>
T* allocateAligned (std::size_t count)
{
    return static_cast<T*> (allocateAlignedBlock (count * sizeof (T)));
}
} // namespace vantel
