#pragma once
#include <cstdint>

namespace vantel
{
/** Two running-mean windows in series (the output of A feeds B): for a length n the windows
    hold floor(n/2) + 1 and floor(n/2) + (n mod 2) + 1 values, together an (n + 1)-tap
    triangular (or trapezoidal) mean. Each window rebases its sum on a freshly accumulated one
    every window length, so rounding errors do not build up. Storage can be reserved ahead, so
    that a length change within it (a lookahead change while audio runs) takes no memory. */
struct MovingAveragePair
{
    /** One running-mean window. */
    struct Window
    {
        double* ring = nullptr;      // the last `size` inputs
        uint32_t position = 0;       // next slot
        double inverseLength = 0.0;  // 1 / size
        double freshSum = 0.0;       // sum of the values entered since the last rebase
        double baseSum = 0.0;        // rebased sum, from which leaving values are subtracted
        int32_t count = 0;           // values entered since the last rebase
        uint32_t size = 0;           // window length
        uint32_t capacity = 0;       // slots of storage

        Window() = default;
        ~Window();
        Window (const Window&) = delete;
        Window& operator= (const Window&) = delete;

        void reserve (uint32_t maxSize);
        void setSize (uint32_t newSize, double fill);
        void fillWith (double value) noexcept;

        double process (double x) noexcept
        {
            if (size == 0)
                return x;
            freshSum += x;
            baseSum -= ring[position];
            ring[position] = x;
            // At or beyond, not only at: a resize that keeps the sums can leave the count past
            // the new size, and an exact test would then never rebase again.
            if (++count >= static_cast<int32_t> (size))
            {
                baseSum = freshSum;
                freshSum = 0.0;
                count = 0;
            }
            const double mean = (baseSum + freshSum) * inverseLength;
            if (++position == size)
                position = 0;
            return mean;
        }
    };

    Window windowA;
    Window windowB;

    /** Makes room for lengths up to maxLength; the contents stay. */
    void reserve (uint32_t maxLength);

    /** Sets the window lengths for n (see above). A window whose length is unchanged is left as
        it is; a changed one keeps its slots (new ones 0) and, when fill is not 0, has every slot
        set to fill and its sums restarted from them. */
    void setLength (uint32_t n, double fill);

    /** Every slot of both windows `value`, positions 0, sums restarted from them. */
    void fillWith (double value) noexcept;

    /** Pushes x through both windows and returns the output of the second. */
    double process (double x) noexcept { return windowB.process (windowA.process (x)); }
};
} // namespace vantel
