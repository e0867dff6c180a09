#pragma once

#include <cstdint>
#include <vector>

namespace vantel
{
/** Two running means in series (together a triangular or trapezoidal mean). Each window keeps
    its sum incrementally and, every window length, replaces it with a freshly accumulated one so
    that rounding errors cannot build up. A window of length 0 passes its input through. */
struct MovingAveragePair
{
    struct Window
    {
        std::vector<double> ring; ///< its size is the window length
        uint32_t position = 0;    ///< next slot
        double inverseLength = 0.0;
        double freshSum = 0.0; ///< sum of the values entered since the last rebase
        double baseSum = 0.0;  ///< the rebased sum, from which leaving values are subtracted
        int32_t count = 0;     ///< values entered since the last rebase

        void setLength (uint32_t length, double fill);
        double process (double x) noexcept;
        /** process on n values in place, the sums held in locals across the block. */
        void processBlock (double* x, int32_t n) noexcept;
        void reset() noexcept;
    };

    Window a;
    Window b;

    /** Sets the windows for an (n + 1)-tap mean: floor(n/2) + 1 and ceil(n/2) + 1 samples. A
        window whose length changes is filled with `fill` when it is not 0; with fill 0 its sums
        become exact again within two window lengths. Allocates when a window grows. */
    void setLength (uint32_t n, double fill);

    /** One sample through both windows; returns the output of the second. */
    double process (double x) noexcept { return b.process (a.process (x)); }

    /** process on n values in place: the first window over the block, then the second. */
    void processBlock (double* x, int32_t n) noexcept
    {
        a.processBlock (x, n);
        b.processBlock (x, n);
    }

    /** Empties both windows (all slots 0, sums and counters 0); lengths stay. */
    void reset() noexcept;
};
} // namespace vantel
