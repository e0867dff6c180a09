/*
 * Allocates and zeroes history blocks with spare frames below a doubled live area, and
 * MirroredHistory keeps a forward block and a reversed copy of the same size.
 */
#include "dsp/core/ResamplerHistory.h"

#include "dsp/core/AlignedMemory.h"

#include <algorithm>

namespace vantel::resampling
{
namespace
{
// History blocks are rounded up to this many doubles (4 stereo frames or 8 mono samples).
constexpr std::size_t historyMultiple = 8;
} // namespace

double* allocateHistory (uint32_t historyLength, int lanes)
{
    // Example: historyLength 9 with 2 lanes gives (18 + 32) · 2 = 100 values, rounded up to 104.
    const std::size_t values = (2 * static_cast<std::size_t> (historyLength) + spareFrames) * lanes;
    return allocateAligned<double> (roundUpToMultiple (values, historyMultiple));
}

void clearHistory (double* history, uint32_t historyLength, int lanes) noexcept
{
    // A null block is accepted, as the decimator's skipped history is null when no phase is
    // skipped.
    if (history == nullptr)
        return;
    double* live = liveArea (history, lanes);
    // Only the live area is zeroed; each push block writes the spare frames before they are read.
    std::fill (live, live + 2 * static_cast<std::size_t> (historyLength) * lanes, 0.0);
}

MirroredHistory::~MirroredHistory()
{
    freeAlignedBlock (forward);
    freeAlignedBlock (reversed);
}

void MirroredHistory::allocate (uint32_t frames, int laneCount)
{
    freeAlignedBlock (forward);
    forward = nullptr;
    freeAlignedBlock (reversed);
    reversed = nullptr;
    forward = allocateHistory (frames, laneCount);
    reversed = allocateHistory (frames, laneCount);
    length = frames;
    lanes = laneCount;
}

void MirroredHistory::clear() noexcept
{
    clearHistory (forward, length, lanes);
    // In the reversed block the live frames 0 to 2·length − 1 map onto the first 2·length frames,
    // so zeroing starts at the block's base.
    if (reversed != nullptr)
        std::fill (reversed, reversed + 2 * static_cast<std::size_t> (length) * lanes, 0.0);
}
} // namespace vantel::resampling
