#pragma once
#include "dsp/core/SampleBlock.h"
#include "dsp/core/StereoPair.h"

namespace vantel
{
/** First-order recursive section: y = b0·x + b1·x1 + c1·y1, the feedback coefficient stored
    with the sign under which it is added. */
struct FirstOrderSection
{
    double b0 = 0.0, b1 = 0.0, c1 = 0.0;
    double x1 = 0.0;  // last input
    double y1 = 0.0;  // last output

    /** One step. */
    double process (double x) noexcept
    {
        const double y = b0 * x + b1 * x1 + c1 * y1;
        x1 = x;
        y1 = y;
        return y;
    }

    /** n steps over x, outputs written back. */
    void processInPlace (double* x, int n) noexcept
    {
        for (int i = 0; i < n; ++i)
            x[i] = process (x[i]);
    }

    /** Clears the signal state; the coefficients stay. */
    void reset() noexcept { x1 = y1 = 0.0; }
};

/** Two lanes of FirstOrderSection sharing one set of coefficients. */
struct StereoFirstOrderSection
{
    double b0 = 0.0, b1 = 0.0, c1 = 0.0;
    StereoPair x1 { 0.0, 0.0 };
    StereoPair y1 { 0.0, 0.0 };

    /** One step on both lanes. */
    StereoPair process (double left, double right) noexcept
    {
        const StereoPair y { b0 * left + b1 * x1.left + c1 * y1.left,
                             b0 * right + b1 * x1.right + c1 * y1.right };
        x1 = { left, right };
        y1 = y;
        return y;
    }

    /** One step per frame of the block, outputs written back. */
    void processInPlace (SampleBlock& block) noexcept
    {
        transformFrames (block, [this] (double left, double right) { return process (left, right); });
    }

    /** Clears the signal state; the coefficients stay. */
    void reset() noexcept { x1 = y1 = { 0.0, 0.0 }; }
};
} // namespace vantel
