#pragma once

#include <cmath>

/**
    The logarithmic mapping shared by the time and frequency kinds: positions are linear in
    ln(value) between ln(minimum) and ln(maximum). The range must be positive.
*/
struct LogRange
{
    double logMinimum = 0.0;
    double logMaximum = 0.0;

    /** Takes the logarithms of a new range. */
    void set (double minimum, double maximum)
    {
        logMinimum = std::log (minimum);
        logMaximum = std::log (maximum);
    }

    /** Position to plain value; the ends map to the range's ends exactly. */
    double toPlain (float normalised, double minimum, double maximum) const
    {
        if (normalised <= 0.0f) return minimum;
        if (normalised >= 1.0f) return maximum;

        return std::exp (logMinimum + (double) normalised * (logMaximum - logMinimum));
    }

    /** Plain value (clamped to the range) to position. */
    float toNormalised (double plain, double minimum, double maximum) const
    {
        const double v = plain < minimum ? minimum : (plain > maximum ? maximum : plain);
        return (float) ((std::log (v) - logMinimum) / (logMaximum - logMinimum));
    }
};
