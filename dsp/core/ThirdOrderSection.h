#pragma once
#include "dsp/core/SampleBlock.h"
#include "dsp/core/StereoPair.h"

namespace vantel
{
/** One step of a third-order recursion with the coefficients of `c` on histories the caller
    holds (in registers across a block, or several lanes in one vector of doubles): the products
    summed in the one order every section uses. */
template <typename Coefficients, typename V>
inline V thirdOrderStep (const Coefficients& c, V x, V& x1, V& x2, V& x3, V& y1, V& y2, V& y3) noexcept
{
    const V y = c.b0 * x + c.b1 * x1 + c.b2 * x2 + c.b3 * x3 + c.c1 * y1 + c.c2 * y2 + c.c3 * y3;
    x3 = x2;
    x2 = x1;
    x1 = x;
    y3 = y2;
    y2 = y1;
    y1 = y;
    return y;
}

/** Third-order recursive section:
    y = b0·x + b1·x1 + b2·x2 + b3·x3 + c1·y1 + c2·y2 + c3·y3, the feedback coefficients stored
    with the sign under which they are added. `a0` is set to 1.0 by every design, unused here. */
struct ThirdOrderSection
{
    double x1 = 0.0, x2 = 0.0, x3 = 0.0;
    double y1 = 0.0, y2 = 0.0, y3 = 0.0;
    double b0 = 0.0, b1 = 0.0, b2 = 0.0, b3 = 0.0;
    double a0 = 0.0;
    double c1 = 0.0, c2 = 0.0, c3 = 0.0;

    /** One step. */
    double process (double x) noexcept { return thirdOrderStep (*this, x, x1, x2, x3, y1, y2, y3); }

    /** n steps over x, outputs written back. */
    void processInPlace (double* x, int n) noexcept
    {
        for (int i = 0; i < n; ++i)
            x[i] = process (x[i]);
    }

    /** Clears the signal state; the coefficients stay. */
    void reset() noexcept { x1 = x2 = x3 = y1 = y2 = y3 = 0.0; }
};

/** Two lanes of ThirdOrderSection sharing one set of coefficients. */
struct StereoThirdOrderSection
{
    StereoPair x1 { 0.0, 0.0 }, x2 { 0.0, 0.0 }, x3 { 0.0, 0.0 };
    StereoPair y1 { 0.0, 0.0 }, y2 { 0.0, 0.0 }, y3 { 0.0, 0.0 };
    double b0 = 0.0, b1 = 0.0, b2 = 0.0, b3 = 0.0;
    double a0 = 0.0;
    double c1 = 0.0, c2 = 0.0, c3 = 0.0;

    /** One step on both lanes. */
    StereoPair process (double left, double right) noexcept
    {
        const StereoPair y {
            b0 * left + b1 * x1.left + b2 * x2.left + b3 * x3.left + c1 * y1.left + c2 * y2.left + c3 * y3.left,
            b0 * right + b1 * x1.right + b2 * x2.right + b3 * x3.right + c1 * y1.right + c2 * y2.right + c3 * y3.right
        };
        x3 = x2;
        x2 = x1;
        x1 = { left, right };
        y3 = y2;
        y2 = y1;
        y1 = y;
        return y;
    }

    /** One step per frame of the block, outputs written back. */
    void processInPlace (SampleBlock& block) noexcept
    {
        transformFrames (block, [this] (double left, double right) { return process (left, right); });
    }

    /** Clears the signal state; the coefficients stay. */
    void reset() noexcept { x1 = x2 = x3 = y1 = y2 = y3 = { 0.0, 0.0 }; }
};
} // namespace vantel
