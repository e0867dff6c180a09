#pragma once
#include "dsp/core/SampleBlock.h"
#include "dsp/core/StereoPair.h"

#include <cstdint>

namespace vantel
{
/** Second-order section in direct form I: y = b0·x + b1·x1 + b2·x2 + c1·y1 + c2·y2, the
    feedback coefficients stored negated (c1 = −a1, c2 = −a2) so that they are added. `a0` is
    set to 1.0 by every design and not used in processing. */
struct BiquadFilter
{
    double x1 = 0.0, x2 = 0.0;  // last two inputs
    double y1 = 0.0, y2 = 0.0;  // last two outputs
    double b0 = 0.0, b1 = 0.0, b2 = 0.0;
    double a0 = 0.0;
    double c1 = 0.0, c2 = 0.0;

    /** One step. */
    double process (double x) noexcept
    {
        const double y = b0 * x + b1 * x1 + b2 * x2 + c1 * y1 + c2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }

    /** n steps over x, outputs written back. */
    void processInPlace (double* x, int n) noexcept
    {
        for (int i = 0; i < n; ++i)
            x[i] = process (x[i]);
    }

    /** n steps over x that only advance the state: afterwards y1 holds the newest output, which
        is how a smoothed value is read. x is not written. */
    void feedBlock (const double* x, uint32_t n) noexcept
    {
        for (uint32_t i = 0; i < n; ++i)
            process (x[i]);
    }

    /** Coefficients of a section that passes the signal unchanged (b0 = 1, the rest 0), as a
        design at or above half the sampling rate leaves it. */
    void setPassThrough() noexcept
    {
        b0 = 1.0;
        b1 = b2 = c1 = c2 = 0.0;
        a0 = 1.0;
    }

    /** Clears the signal state; the coefficients stay. */
    void reset() noexcept { x1 = x2 = y1 = y2 = 0.0; }
};

/** Two lanes of BiquadFilter sharing one set of coefficients. */
struct StereoBiquad
{
    StereoPair x1 { 0.0, 0.0 }, x2 { 0.0, 0.0 };
    StereoPair y1 { 0.0, 0.0 }, y2 { 0.0, 0.0 };
    double b0 = 0.0, b1 = 0.0, b2 = 0.0;
    double a0 = 0.0;
    double c1 = 0.0, c2 = 0.0;

    /** One step on both lanes. */
    StereoPair process (double left, double right) noexcept
    {
        const StereoPair y { b0 * left + b1 * x1.left + b2 * x2.left + c1 * y1.left + c2 * y2.left,
                             b0 * right + b1 * x1.right + b2 * x2.right + c1 * y1.right + c2 * y2.right };
        x2 = x1;
        x1 = { left, right };
        y2 = y1;
        y1 = y;
        return y;
    }

    /** One step per frame of the block, outputs written back. */
    void processInPlace (SampleBlock& block) noexcept
    {
        transformFrames (block, [this] (double left, double right) { return process (left, right); });
    }

    /** As BiquadFilter::setPassThrough. */
    void setPassThrough() noexcept
    {
        b0 = 1.0;
        b1 = b2 = c1 = c2 = 0.0;
        a0 = 1.0;
    }

    /** Clears the signal state; the coefficients stay. */
    void reset() noexcept { x1 = x2 = y1 = y2 = { 0.0, 0.0 }; }
};
} // namespace vantel
