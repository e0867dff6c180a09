#pragma once
#include <cstdint>

namespace vantel
{
/** One uniform noise generator of the output dither: a 31-bit linear congruential sequence
    scaled to [-amplitude, amplitude]. Two of them, summed, give the triangular dither. */
struct DitherNoise
{
    double amplitude = 1.0;
    uint32_t state = 0;

    /** Takes the next seed of the process-wide counter (1 for the first generator built in the
        process, then 2, 3, ...), so that no two generators of one process share a sequence. */
    void seedFromProcessCounter() noexcept;

    /** Advances the sequence by one step and returns the new value, uniform in [-1, 1] times
        `amplitude`. */
    double next() noexcept;
};

} // namespace vantel
