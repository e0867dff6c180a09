/*
 * Builds and keeps up the held-peak ring's block tables, which the inline `step` then carries
 * forward push by push. `resize` sets the length, sizes the per-block arrays, fills the padding
 * slots and rebuilds. `clear` rebuilds after `ring.reset()`. `rebuild` recomputes every block
 * maximum and the back-to-front joins. It also recomputes, for the block holding the position, the
 * join of its entries written so far and the earlier blocks.
 */
#include "dsp/modules/HeldPeakRing.h"

#include "dsp/core/AlignedMemory.h"

#include <limits>

namespace vantel
{
namespace
{
// The block-maximum arrays hold their count rounded up to this many entries.
constexpr std::size_t blockArrayMultiple = 4;
constexpr double lowestValue = std::numeric_limits<double>::lowest();

void resizeEmpty (DelayRing& ring, uint32_t length) { ring.resize (length, 0.0); }
void resizeEmpty (StereoDelayRing& ring, uint32_t length) { ring.resize (length, 0.0, 0.0); }
} // namespace

template <int L>
HeldPeakRing<L>::~HeldPeakRing()
{
    freeAlignedBlock (blockMax);
    freeAlignedBlock (laterMax);
}

template <int L>
void HeldPeakRing<L>::resize (uint32_t newLength)
{
    resizeEmpty (ring, newLength);

    // Ceiling division: length 19 gives 3 blocks, 24 slots, slots 19 to 23 being padding.
    const uint32_t newBlockCount = (newLength + entriesPerBlock - 1) / entriesPerBlock;
    if (newBlockCount != blockCount)
    {
        freeAlignedBlock (blockMax);
        freeAlignedBlock (laterMax);
        // A zero block count leaves both pointers null, which rebuild never reads.
        blockMax = laterMax = nullptr;
        blockCount = 0;
        if (newBlockCount > 0)
        {
            blockMax = allocateAligned<double> (L * roundUpToMultiple (newBlockCount, blockArrayMultiple));
            // One entry more: laterMax at blockCount is the empty join, -inf, read by step in the
            // last block.
            laterMax = allocateAligned<double> (L * roundUpToMultiple (newBlockCount + 1, blockArrayMultiple));
        }
        blockCount = newBlockCount;
    }

    for (uint32_t i = L * ring.length; i < L * blockCount * entriesPerBlock; ++i)
        ring.data[i] = lowestValue;
    rebuild();
}

template <int L>
void HeldPeakRing<L>::clear() noexcept
{
    ring.reset();
    rebuild();
}

template <int L>
void HeldPeakRing<L>::joinLaterBlocks() noexcept
{
    const V none = Lanes::all (-std::numeric_limits<double>::infinity());
    V later = none;
    // laterMax[b] joins blocks b to the end; step reads block + 1, the blocks after the written
    // one.
    Lanes::store (laterMax + L * blockCount, later);
    for (uint32_t b = blockCount; b-- > 0;)
    {
        later = Lanes::greater (Lanes::greater (none, Lanes::load (blockMax + L * b)), later);
        Lanes::store (laterMax + L * b, later);
    }
}

template <int L>
void HeldPeakRing<L>::joinUnwrittenEntries (uint32_t block) noexcept
{
    const V none = Lanes::all (-std::numeric_limits<double>::infinity());
    const double* entries = ring.data + L * block * entriesPerBlock;
    V later = none;
    // Slot s reads index s + 1, the entries after it; slot 7 gets -inf from index 8, and index 0
    // is never read.
    Lanes::store (unwrittenMax + L * entriesPerBlock, later);
    for (uint32_t i = entriesPerBlock; --i > 0;)
    {
        later = Lanes::greater (Lanes::greater (none, Lanes::load (entries + L * i)), later);
        Lanes::store (unwrittenMax + L * i, later);
    }
}

template <int L>
void HeldPeakRing<L>::rebuild() noexcept
{
    if (blockCount == 0)
        return;
    for (uint32_t b = 0; b < blockCount; ++b)
        Lanes::store (blockMax + L * b, maximumOfBlock (b));
    joinLaterBlocks();
    // Position 19 gives block 2: earlier joins blocks 0 and 1, written entries 16 to 18.
    const uint32_t current = ring.position / entriesPerBlock;
    // In block 0 this holds block 0's own maximum, but step reads earlier only from block 1 on.
    V earlier = Lanes::load (blockMax);
    for (uint32_t b = 1; b < current; ++b)
        earlier = Lanes::greater (earlier, Lanes::load (blockMax + L * b));
    Lanes::store (earlierMax, earlier);

    joinUnwrittenEntries (current);
    const uint32_t first = current * entriesPerBlock;
    // At slot 0 this is a stale entry; step replaces written with x there.
    V written = Lanes::load (ring.data + L * first);
    for (uint32_t i = first + 1; i < ring.position; ++i)
        written = Lanes::greater (written, Lanes::load (ring.data + L * i));
    Lanes::store (writtenMax, written);
}

// Members defined here exist only for one and two lanes.
template struct HeldPeakRing<1>;
template struct HeldPeakRing<2>;
} // namespace vantel
