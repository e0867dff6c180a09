#pragma once
#include <cstdint>

namespace vantel
{
/** Running sums of the last `length` values of two lanes (left, right), updated by two
    additions and two subtractions per push whatever the window length. The sums are never
    recomputed from the arrays, so a NaN pushed in stays in them until a reset. */
struct SlidingWindowSum
{
    uint32_t length = 0;
    double* left = nullptr;   // `capacity` entries
    double* right = nullptr;  // `capacity` entries
    uint32_t capacity = 0;    // allocatedLength + 1
    uint32_t allocatedLength = 0;
    int64_t position = 0;     // the slot the next push replaces
    double sumLeft = 0.0;
    double sumRight = 0.0;

    SlidingWindowSum() = default;
    ~SlidingWindowSum();
    SlidingWindowSum (const SlidingWindowSum&) = delete;
    SlidingWindowSum& operator= (const SlidingWindowSum&) = delete;

    /** Changes the window length; any change leaves an empty window (sums 0). Storage is taken
        anew only when the length grows beyond the largest one allocated. */
    void resize (uint32_t newLength);

    /** Empties the window: all entries and both sums 0, position 0; length and storage stay. */
    void reset() noexcept;

    /** Adds a pair to the window, dropping the oldest. Does nothing on a window of length 0. */
    void push (double l, double r) noexcept
    {
        if (length == 0)
            return;
        sumLeft += l;
        sumRight += r;
        const double oldL = left[position];
        const double oldR = right[position];
        left[position] = l;
        right[position] = r;
        sumLeft -= oldL;
        sumRight -= oldR;
        position = nextPosition (position, length);
    }

    /** The slot after `slot` in a ring of `length`: a compare in place of a division, which on
        the meters' per-sample path cost more than the sums; the same slot as
        (slot + 1) % length for any slot. */
    static int64_t nextPosition (int64_t slot, uint32_t length) noexcept
    {
        const int64_t next = slot + 1;
        return next < static_cast<int64_t> (length) ? next : next % static_cast<int64_t> (length);
    }

    double meanLeft() const noexcept { return sumLeft / length; }
    double meanRight() const noexcept { return sumRight / length; }
};
} // namespace vantel
