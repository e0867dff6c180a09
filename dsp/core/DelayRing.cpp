/*
 * Owns the aligned storage of the one-lane and two-lane delay rings and shares their code through
 * templates that take the lane count. resize copies the newest slots into fresh storage and
 * restarts at position 0. The block calls hand the buffers to ring_exchange. Moves hand the
 * pointer over and leave the source empty.
 */
#include "dsp/core/DelayRing.h"

#include "dsp/core/AlignedMemory.h"
#include "dsp/core/RingExchange.h"

#include <algorithm>
#include <utility>

namespace vantel
{
namespace
{
// Ring storage holds the length rounded up to this many slots.
constexpr std::size_t ringSlotMultiple = 8;

// Moves the newest min(oldLength, newLength) slots of an old ring (each `lanes` doubles wide)
// to the end of the new storage, oldest first, and fills the older remainder with `fill`.
void copyNewestToEnd (const double* oldData, uint32_t oldLength, uint32_t oldPosition,
                      double* newData, uint32_t newLength, const double* fill, int lanes) noexcept
{
    const uint32_t kept = std::min (oldLength, newLength);
    uint32_t source = oldPosition;  // one past the newest slot, wrapping backwards
    for (uint32_t i = 0; i < kept; ++i)
    {
        // Walks back from the newest slot. Example: old length 4, position 1, new length 6:
        // sources 0, 3, 2 and 1 go to targets 5, 4, 3 and 2, and targets 0 and 1 get the fill.
        source = (source == 0 ? oldLength : source) - 1;
        const uint32_t target = newLength - 1 - i;
        for (int lane = 0; lane < lanes; ++lane)
            newData[target * lanes + lane] = oldData[source * lanes + lane];
    }
    for (uint32_t target = 0; target < newLength - kept; ++target)
        for (int lane = 0; lane < lanes; ++lane)
            newData[target * lanes + lane] = fill[lane];
}

template <typename Ring>
void resizeRing (Ring& ring, uint32_t newLength, const double* fill, int lanes)
{
    // An unchanged length keeps the contents and the position as they are.
    if (newLength == ring.length)
        return;

    double* newData = nullptr;
    if (newLength > 0)
    {
        // Storage is rounded up to a multiple of 8 slots. The slots beyond the length lie inside
        // the block, where BlockMaxRing writes its padding.
        newData = allocateAligned<double> (roundUpToMultiple (newLength, ringSlotMultiple) * lanes);
        copyNewestToEnd (ring.data, ring.length, ring.position, newData, newLength, fill, lanes);
    }
    // The old storage is freed only after the copy. On the first resize this frees a null pointer,
    // which is skipped.
    freeAlignedBlock (ring.data);
    ring.data = newData;
    ring.length = newLength;
    // Slot 0 holds the oldest value, either fill or kept, so the next step returns it first.
    ring.position = 0;
}

template <typename Ring>
void delayInto (Ring& ring, int lanes, const double* in, double* out, int32_t count) noexcept
{
    // A ring of length 0 copies the input straight through; a negative count copies nothing.
    if (ring.length == 0)
        std::copy_n (in, lanes * std::max (count, 0), out);
    else
        ring_exchange::delayInto (ring.data, ring.length, ring.position, lanes, in, out, count);
}

template <typename Ring>
void moveRing (Ring& to, Ring& from) noexcept
{
    // Nulling the source means its destructor frees nothing.
    to.data = std::exchange (from.data, nullptr);
    to.length = std::exchange (from.length, 0u);
    to.position = std::exchange (from.position, 0u);
}
} // namespace

DelayRing::~DelayRing() { freeAlignedBlock (data); }

DelayRing::DelayRing (DelayRing&& other) noexcept { moveRing (*this, other); }

DelayRing& DelayRing::operator= (DelayRing&& other) noexcept
{
    // Without the self-move check, the storage would be freed and then taken back.
    if (this != &other)
    {
        freeAlignedBlock (data);
        moveRing (*this, other);
    }
    return *this;
}

void DelayRing::resize (uint32_t newLength, double fill)
{
    resizeRing (*this, newLength, &fill, 1);
}

void DelayRing::delayBlock (double* samples, int32_t count) noexcept
{
    ring_exchange::exchangeBlock (data, length, position, 1, samples, count);
}

void DelayRing::delayBlock (const double* in, double* out, int32_t count) noexcept
{
    delayInto (*this, 1, in, out, count);
}

void DelayRing::storeBlock (const MonoSampleBlock& in) noexcept
{
    ring_exchange::storeBlock (data, length, position, 1, in.data, in.count);
}

void DelayRing::reset() noexcept
{
    // Only the first length slots are zeroed; the padding slots keep what they hold.
    std::fill (data, data + length, 0.0);
    position = 0;
}

StereoDelayRing::~StereoDelayRing() { freeAlignedBlock (data); }

StereoDelayRing::StereoDelayRing (StereoDelayRing&& other) noexcept { moveRing (*this, other); }

StereoDelayRing& StereoDelayRing::operator= (StereoDelayRing&& other) noexcept
{
    if (this != &other)
    {
        freeAlignedBlock (data);
        moveRing (*this, other);
    }
    return *this;
}

void StereoDelayRing::resize (uint32_t newLength, double fillLeft, double fillRight)
{
    const double fill[2] = { fillLeft, fillRight };
    resizeRing (*this, newLength, fill, 2);
}

void StereoDelayRing::delayBlock (SampleBlock& block) noexcept
{
    ring_exchange::exchangeBlock (data, length, position, 2, block.data, block.count);
}

void StereoDelayRing::delayBlock (const double* in, double* out, int32_t count) noexcept
{
    delayInto (*this, 2, in, out, count);
}

void StereoDelayRing::storeBlock (const SampleBlock& in) noexcept
{
    ring_exchange::storeBlock (data, length, position, 2, in.data, in.count);
}

void StereoDelayRing::reset() noexcept
{
    // The cast comes before the multiply so that the count of doubles is computed in std::size_t.
    std::fill (data, data + 2 * static_cast<std::size_t> (length), 0.0);
    position = 0;
}
} // namespace vantel
