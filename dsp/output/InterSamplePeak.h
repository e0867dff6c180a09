#pragma once
#include <cstdint>

namespace vantel
{
/** Finds the largest magnitude of a band-limited signal between two samples from its four-times
    interpolation. The output limiter's long interpolation filter gives four points per sample;
    a signal near the host Nyquist frequency still moves by up to 0.7 dB between such points, so
    each peak is placed by a parabola through the four-times points around it and read on a
    sixteen-times grid there, whose points a short eight-point polynomial interpolates from the
    four-times points (the four-times signal holds nothing above an eighth of its rate, where
    such a polynomial is accurate to a thousandth of a dB); a parabola through the largest grid
    point and its neighbours gives the peak.

    The points of three consecutive samples are kept, so the interval evaluated is the middle
    one: the interval of the sample before the newest pushed. */
struct InterSamplePeak
{
    /** Interpolated points per sample. */
    static constexpr uint32_t pointsPerSample = 4;
    /** Samples whose points are kept: the interval evaluated and one on either side. */
    static constexpr uint32_t samplesKept = 3;
    static constexpr uint32_t pointCount = pointsPerSample * samplesKept;
    /** Start of the evaluated interval in `points`. */
    static constexpr uint32_t intervalStart = pointsPerSample;

    /** The four-times signal at 0, 1/4, 1/2 and 3/4 of each kept sample's interval, oldest
        first: points[intervalStart] is the evaluated interval's start, points[intervalStart + 4]
        its end. */
    double points[pointCount] = {};

    /** Sets every point to `value`. */
    void fill (double value) noexcept;

    /** Takes the points of the next interval (at 0, 1/4, 1/2, 3/4) and drops the oldest. */
    void push (const double (&newest)[pointsPerSample]) noexcept;

    /** The largest magnitude among the five four-times points of the evaluated interval, ends
        included; the true peak of a signal below the Nyquist frequency is at most about 0.7 dB
        above it. */
    double largestPoint() const noexcept;

    /** The largest magnitude of the signal over the evaluated interval, its start and end
        included; a peak just outside it may be counted as well (the neighbouring interval counts
        it too). */
    double peak() const noexcept;
};

} // namespace vantel
