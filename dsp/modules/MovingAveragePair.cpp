#include "dsp/modules/MovingAveragePair.h"

#include "dsp/core/AlignedMemory.h"

#include <algorithm>

namespace vantel
{
MovingAveragePair::Window::~Window() { freeAlignedBlock (ring); }

void MovingAveragePair::Window::reserve (uint32_t maxSize)
{
    if (maxSize <= capacity)
        return;
    double* bigger = allocateAligned<double> (maxSize);
    std::copy (ring, ring + size, bigger);
    freeAlignedBlock (ring);
    ring = bigger;
    capacity = maxSize;
}

void MovingAveragePair::Window::setSize (uint32_t newSize, double fill)
{
    if (newSize == size)
        return;
    reserve (newSize);
    if (newSize > size)
        std::fill (ring + size, ring + newSize, 0.0);
    size = newSize;
    inverseLength = 1.0 / static_cast<double> (newSize);
    if (position >= newSize)
        position = 0;
    if (fill != 0.0)
        fillWith (fill);
}

void MovingAveragePair::Window::fillWith (double value) noexcept
{
    std::fill (ring, ring + size, value);
    position = 0;
    baseSum = size * value;
    freshSum = 0.0;
    count = 0;
}

void MovingAveragePair::reserve (uint32_t maxLength)
{
    windowA.reserve (maxLength / 2 + 1);
    windowB.reserve (maxLength / 2 + maxLength % 2 + 1);
}

void MovingAveragePair::setLength (uint32_t n, double fill)
{
    windowA.setSize (n / 2 + 1, fill);
    windowB.setSize (n / 2 + n % 2 + 1, fill);
}

void MovingAveragePair::fillWith (double value) noexcept
{
    windowA.fillWith (value);
    windowB.fillWith (value);
}
} // namespace vantel
