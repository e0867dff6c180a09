#pragma once
#include "dsp/core/StereoPair.h"

namespace vantel
{
/** One second-order section of the loudness meter's K-weighting, run on two channels with their
    own states (direct form I, a0 normalised to 1): y = b0 x + b1 x1 + b2 x2 - a1 y1 - a2 y2.
    All fields 0 until a design fills the coefficients, so an undesigned section passes nothing. */
struct KWeightingFilter
{
    double b0 = 0.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    // Each state's two channels side by side, so that the meter steps both in one register.
    double x1Left = 0.0, x1Right = 0.0;
    double x2Left = 0.0, x2Right = 0.0;
    double y1Left = 0.0, y1Right = 0.0;
    double y2Left = 0.0, y2Right = 0.0;

    /** The head shelf: +4 dB high shelf, Q 1/sqrt(2), at 1503.924 Hz for the rate. Coefficients
        only; the states run on. */
    void designShelf (double rate) noexcept;

    /** The high-pass: Q 0.5 at 38.0314 Hz for the rate. Coefficients only. */
    void designHighPass (double rate) noexcept;

    /** Clears both channels' states; the coefficients stay. */
    void clearState() noexcept;

    /** One step of each channel. */
    StereoPair process (double left, double right) noexcept
    {
        const double yl = b0 * left + b1 * x1Left + b2 * x2Left - a1 * y1Left - a2 * y2Left;
        x2Left = x1Left;
        x1Left = left;
        y2Left = y1Left;
        y1Left = yl;
        const double yr = b0 * right + b1 * x1Right + b2 * x2Right - a1 * y1Right - a2 * y2Right;
        x2Right = x1Right;
        x1Right = right;
        y2Right = y1Right;
        y1Right = yr;
        return { yl, yr };
    }
};
} // namespace vantel
