#include "dsp/metering/AlignedFloatBlock.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace vantel
{
namespace
{
constexpr std::uintptr_t blockAlignment = 64; // bytes; also the spare room of every allocation

// A start rounded up to the next multiple of 64 above raw + 8 always leaves the 8 bytes for the
// stored raw address and stays within the 64 spare bytes.
float* allocateAlignedFloats (uint32_t floatCount)
{
    void* raw = std::calloc (1, std::size_t (floatCount) * sizeof (float) + blockAlignment);
    if (raw == nullptr)
        throw std::bad_alloc();
    const auto rawAddress = reinterpret_cast<std::uintptr_t> (raw);
    const auto start = (rawAddress + sizeof (void*) + blockAlignment - 1) & ~(blockAlignment - 1);
    std::memcpy (reinterpret_cast<void*> (start - sizeof (void*)), &raw, sizeof (void*));
    return reinterpret_cast<float*> (start);
}

void freeAlignedFloats (float* block) noexcept
{
    if (block == nullptr)
        return;
    void* raw = nullptr;
    std::memcpy (&raw, reinterpret_cast<char*> (block) - sizeof (void*), sizeof (void*));
    std::free (raw);
}
} // namespace

AlignedFloatBlock::AlignedFloatBlock (uint32_t floatCount)
    : data (allocateAlignedFloats (floatCount)), count (floatCount)
{
}

AlignedFloatBlock::~AlignedFloatBlock()
{
    freeAlignedFloats (data);
}

AlignedFloatBlock::AlignedFloatBlock (AlignedFloatBlock&& other) noexcept
    : data (std::exchange (other.data, nullptr)), count (std::exchange (other.count, 0u))
{
}

AlignedFloatBlock& AlignedFloatBlock::operator= (AlignedFloatBlock&& other) noexcept
{
    if (this != &other)
    {
        freeAlignedFloats (data);
        data = std::exchange (other.data, nullptr);
        count = std::exchange (other.count, 0u);
    }
    return *this;
}

void AlignedFloatBlock::clear() noexcept
{
    std::fill (data, data + count, 0.0f);
}
} // namespace vantel
