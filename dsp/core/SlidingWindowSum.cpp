/*
 * Allocates and clears the lane arrays; every resize that changes the length leaves an empty
 * window with zero sums.
 */
#include "dsp/core/SlidingWindowSum.h"

#include <algorithm>

namespace vantel
{
SlidingWindowSum::~SlidingWindowSum()
{
    delete[] left;
    delete[] right;
}

void SlidingWindowSum::resize (uint32_t newLength)
{
    if (newLength == length)
        return;

    // Storage is reused here; reset zeroes every capacity entry, including those past the new
    // length.
    if (allocatedLength >= newLength)
    {
        length = newLength;
        reset();
        return;
    }

    double* newLeft = new double[newLength + 1]();
    double* newRight = nullptr;
    // If the second allocation throws, the first is freed and the old arrays and state stay as
    // they were.
    try
    {
        newRight = new double[newLength + 1]();
    }
    catch (...)
    {
        delete[] newLeft;
        throw;
    }
    delete[] left;
    delete[] right;
    left = newLeft;
    right = newRight;
    allocatedLength = newLength;
    capacity = newLength + 1;
    length = newLength;
    position = 0;
    sumLeft = 0.0;
    sumRight = 0.0;
}

void SlidingWindowSum::reset() noexcept
{
    position = 0;
    std::fill (left, left + capacity, 0.0);
    std::fill (right, right + capacity, 0.0);
    sumLeft = 0.0;
    sumRight = 0.0;
}
} // namespace vantel
