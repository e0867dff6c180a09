#pragma once
#include "dsp/core/SampleBlock.h"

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

    /** Fades `block` (the processed side) against `other`, frame by frame: block = w·block +
        (1 − w)·other with w = position / length, then one step. At the `off` end the block
        becomes `other`; at the other end it is left as it is. */
    void crossfade (SampleBlock& block, const SampleBlock& other) noexcept { crossfadeLanes<2> (block, other); }
    void crossfade (MonoSampleBlock& block, const MonoSampleBlock& other) noexcept { crossfadeLanes<1> (block, other); }

private:
    template <int Lanes, typename Block>
    void crossfadeLanes (Block& block, const Block& other) noexcept
    {
        if (off && position == 0)
        {
            for (int32_t i = 0; i < Lanes * other.count; ++i)
                block.data[i] = other.data[i];
            return;
        }
        if (! off && position == length)
            return;
        for (int32_t k = 0; k < block.count; ++k)
        {
            const double g = weight();
            for (int lane = 0; lane < Lanes; ++lane)
            {
                double& x = block.data[Lanes * k + lane];
                x = g * x + (1.0 - g) * other.data[Lanes * k + lane];
            }
            step();
        }
    }
};
} // namespace vantel
