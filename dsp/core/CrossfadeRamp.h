#pragma once
#include <cstdint>

namespace vantel
{
/** Linear crossfade position in host samples. The weight position / length is 1 fully on the
    processed side and 0 fully on the other; `off` says which way the ramp moves (set: towards 0). */
struct CrossfadeRamp
{
    uint32_t length;
    uint32_t position;
    bool off;

    /** position / length: how much of the processed side is heard. */
    double weight() const noexcept { return static_cast<double> (position) / static_cast<double> (length); }

    /** True when the ramp stands at the end its `off` flag points to. */
    bool atTarget() const noexcept { return off ? position == 0 : position == length; }

    /** Moves one step towards the target end (down when `off`, up otherwise), clamped. */
    void step() noexcept
    {
        if (off)
        {
            if (position > 0)
                --position;
        }
        else if (position < length)
        {
            ++position;
        }
    }

    /** New length for a rate; the ramp is left at its end: 0 when `off` is set, else `length`. */
    void setLength (uint32_t newLength) noexcept
    {
        length = newLength;
        position = off ? 0 : length;
    }
};
} // namespace vantel
