/*
 * Keeps a DelayRing plus one maximum per block of 8 ring slots. push rewrites one slot and rescans
 * only that slot's block, resize rebuilds every block maximum, and maximum scans the block maxima
 * alone. Because of that, the padding slots past the length must never exceed a real value.
 */
#include "dsp/core/BlockMaxRing.h"

#include "dsp/core/AlignedMemory.h"
#include "dsp/core/OrderedPick.h"

#include <limits>

namespace vantel
{
namespace
{
constexpr uint32_t entriesPerBlock = 8;
// The block-maximum array holds its count rounded up to this many entries.
constexpr std::size_t blockMaxMultiple = 4;
constexpr double lowestValue = std::numeric_limits<double>::lowest();

double maximumOfBlock (const double* entries) noexcept
{
    double m = entries[0];
    for (uint32_t i = 1; i < entriesPerBlock; ++i)
        if (entries[i] > m)
            m = entries[i];
    return m;
}
} // namespace

BlockMaxRing::~BlockMaxRing() { freeAlignedBlock (blockMax); }

void BlockMaxRing::resize (uint32_t newLength)
{
    ring.resize (newLength, 0.0);

    // Ceiling division: a length of 20 gives 3 blocks, which cover 24 entries.
    const uint32_t newBlockCount = (newLength + entriesPerBlock - 1) / entriesPerBlock;
    if (newBlockCount != blockCount)
    {
        freeAlignedBlock (blockMax);
        blockMax = nullptr;
        blockCount = 0;
        if (newBlockCount > 0)
            blockMax = allocateAligned<double> (roundUpToMultiple (newBlockCount, blockMaxMultiple));
        blockCount = newBlockCount;
    }

    // Fills the slots from the length to the end of the last block with the lowest double. For a
    // length of 20 these are entries 20 to 23, which lie inside the ring storage rounded up to 8,
    // so the last block's maximum comes from real entries only.
    for (uint32_t i = ring.length; i < blockCount * entriesPerBlock; ++i)
        ring.data[i] = lowestValue;
    for (uint32_t b = 0; b < blockCount; ++b)
        blockMax[b] = maximumOfBlock (ring.data + b * entriesPerBlock);
}

void BlockMaxRing::push (double x) noexcept
{
    if (ring.length == 0)
        return;
    const uint32_t written = ring.position;
    ring.data[written] = x;
    if (++ring.position == ring.length)
        ring.position = 0;
    // Only the block holding the slot just written can change.
    const uint32_t block = written / entriesPerBlock;
    blockMax[block] = maximumOfBlock (ring.data + block * entriesPerBlock);
}

double BlockMaxRing::maximum() const noexcept
{
    if (ring.length == 0)
        return 0.0;
    // The first greatest block, as a scan in order keeping m unless a block is strictly greater.
    return pickInOrder<double> (
        blockMax, blockCount, 1, -std::numeric_limits<double>::infinity(), [] (const double* p) { return *p; },
        [] (double m, double b) { return b > m ? b : m; });
}
} // namespace vantel
