/*
 * Owns the aligned tap block: allocate replaces it at a length rounded up to a multiple of eight,
 * and allocateDoubled writes each tap twice in a row.
 */
#include "dsp/core/TapList.h"

#include "dsp/core/AlignedMemory.h"

#include <utility>

namespace vantel
{
namespace
{
// Tap storage is rounded up to this many entries, zero-filled.
constexpr std::size_t tapMultiple = 8;
} // namespace

TapList::~TapList() { freeAlignedBlock (taps); }

TapList::TapList (TapList&& other) noexcept
    : taps (std::exchange (other.taps, nullptr)), count (std::exchange (other.count, 0u))
{
}

TapList& TapList::operator= (TapList&& other) noexcept
{
    if (this != &other)
    {
        freeAlignedBlock (taps);
        taps = std::exchange (other.taps, nullptr);
        count = std::exchange (other.count, 0u);
    }
    return *this;
}

void TapList::allocate (uint32_t newCount)
{
    // The new block is taken before the old is freed, so the old taps and count stay if the
    // allocation throws.
    double* fresh = allocateAligned<double> (roundUpToMultiple (newCount, tapMultiple));
    freeAlignedBlock (taps);
    taps = fresh;
    count = newCount;
}
void TapList::allocateDoubled (const double* source, uint32_t count)
{
    // Example: count 5 rounds up to 8, allocate (16) takes 16 slots, and the loop fills taps 0 to
    // 9.
    const auto rounded = static_cast<uint32_t> (roundUpToMultiple (count, 4));
    allocate (2 * rounded);
    for (uint32_t k = 0; k < count; ++k)
        taps[2 * k] = taps[2 * k + 1] = source[k];
}
} // namespace vantel
