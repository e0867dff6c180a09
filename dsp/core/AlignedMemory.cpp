/*
 * Over-allocates with calloc, steps past an 8-byte header to the next multiple of 16, and stores
 * the raw address in that header so that freeAlignedBlock can read it back and free the whole
 * allocation.
 */
#include "dsp/core/AlignedMemory.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace vantel
{
namespace
{
// Room for the stored raw address (8 bytes) plus the worst alignment shift (15 bytes).
constexpr std::size_t alignmentSlack = 23;
constexpr std::uintptr_t alignment = 16;
} // namespace

void* allocateAlignedBlock (std::size_t bytes)
{
    void* raw = std::calloc (1, bytes + alignmentSlack);
    if (raw == nullptr)
        throw std::bad_alloc();

    const auto rawAddress = reinterpret_cast<std::uintptr_t> (raw);
    // Example: a raw address of 0x1000 gives 0x101F, which masks down to a start of 0x1010.
    const auto start = (rawAddress + 8 + alignment - 1) & ~(alignment - 1);
    std::memcpy (reinterpret_cast<void*> (start - sizeof (void*)), &raw, sizeof (void*));
    return reinterpret_cast<void*> (start);
}

void freeAlignedBlock (void* block) noexcept
{
    if (block == nullptr)
        return;
    void* raw = nullptr;
    std::memcpy (&raw, static_cast<char*> (block) - sizeof (void*), sizeof (void*));
    std::free (raw);
}
} // namespace vantel
