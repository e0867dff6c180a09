/*
 * Running means kept with incremental sums: each Window subtracts the value leaving its ring and
 * adds the one entering. Once per window length, the drifted sum is swapped for a fresh sum
 * accumulated over exactly the ring's contents. The pair feeds the first window's output into the
 * second.
 */
#include "dsp/modules/MovingAveragePair.h"

#include <algorithm>

namespace vantel
{
void MovingAveragePair::Window::setLength (uint32_t length, double fill)
{
    if (length == ring.size())
        return;
    ring.resize (length, 0.0);
    inverseLength = length > 0 ? 1.0 / length : 0.0;
    if (position >= length)
        position = 0;
    // With a nonzero fill, the ring and base sum describe a constant input, so the output equals
    // `fill` at once. Otherwise the old sums stay until the rebases correct them.
    if (fill != 0.0)
    {
        std::fill (ring.begin(), ring.end(), fill);
        position = 0;
        baseSum = length * fill;
        freshSum = 0.0;
        count = 0;
    }
}

double MovingAveragePair::Window::process (double x) noexcept
{
    processBlock (&x, 1);
    return x;
}

void MovingAveragePair::Window::processBlock (double* x, int32_t n) noexcept
{
    const auto length = static_cast<uint32_t> (ring.size());
    if (length == 0)
        return;
    double fresh = freshSum, base = baseSum;
    int32_t entered = count;
    uint32_t pos = position;
    double* slots = ring.data();
    const double inv = inverseLength;
    for (int32_t i = 0; i < n; ++i)
    {
        const double v = x[i];
        fresh += v;
        base -= slots[pos];
        slots[pos] = v;
        // After `length` entries, `fresh` is the sum of exactly the values now in the ring, so it
        // replaces the drifted base.
        if (++entered >= static_cast<int32_t> (length))
        {
            base = fresh;
            fresh = 0.0;
            entered = 0;
        }
        x[i] = (base + fresh) * inv;
        if (++pos == length)
            pos = 0;
    }
    freshSum = fresh;
    baseSum = base;
    count = entered;
    position = pos;
}

void MovingAveragePair::Window::reset() noexcept
{
    std::fill (ring.begin(), ring.end(), 0.0);
    position = 0;
    freshSum = 0.0;
    baseSum = 0.0;
    count = 0;
}

void MovingAveragePair::setLength (uint32_t n, double fill)
{
    // For n = 5 the windows are 3 and 4 samples, which in series form a 6-tap mean.
    a.setLength (n / 2 + 1, fill);
    b.setLength (n / 2 + n % 2 + 1, fill);
}

void MovingAveragePair::reset() noexcept
{
    a.reset();
    b.reset();
}
} // namespace vantel
