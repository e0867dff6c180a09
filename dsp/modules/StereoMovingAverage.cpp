/*
 * Memory and length handling for the stereo moving average: reserve only ever grows the aligned
 * buffer, setLength adjusts the entries and 1/n, and fillWith primes every entry so that the mean
 * starts at the fill value.
 */
#include "dsp/modules/StereoMovingAverage.h"

#include "dsp/core/AlignedMemory.h"

#include <algorithm>

namespace vantel
{
StereoMovingAverage::~StereoMovingAverage() { freeAlignedBlock (entries); }

void StereoMovingAverage::reserve (uint32_t maxLength)
{
    if (maxLength <= capacity)
        return;
    double* bigger = allocateAligned<double> (2 * static_cast<std::size_t> (maxLength));
    // Only the 2·length live doubles are copied; the slots beyond them stay unset until setLength
    // zeroes them.
    std::copy (entries, entries + 2 * static_cast<std::size_t> (length), bigger);
    freeAlignedBlock (entries);
    entries = bigger;
    capacity = maxLength;
}

void StereoMovingAverage::setLength (uint32_t n, double fill0, double fill1)
{
    if (n == length)
        return;
    reserve (n);
    if (n > length)
        std::fill (entries + 2 * static_cast<std::size_t> (length), entries + 2 * static_cast<std::size_t> (n), 0.0);
    length = n;
    inverseLength = 1.0 / static_cast<double> (n);

    if (fill0 != 0.0 || fill1 != 0.0)
        fillWith (fill0, fill1);
    else if (position >= n)
        position = 0;
}

void StereoMovingAverage::fillWith (double value0, double value1) noexcept
{
    for (uint32_t i = 0; i < length; ++i)
    {
        entries[2 * i] = value0;
        entries[2 * i + 1] = value1;
    }
    position = 0;
    // Every one of the n entries holds the value, so each sum is n·value: 4 entries of 0.5 give 2.
    baseSum = { length * value0, length * value1 };
    recentSum = { 0.0, 0.0 };
    pushCount = 0;
}
} // namespace vantel
