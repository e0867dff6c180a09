#pragma once

#include "dsp/core/BiquadFilter.h"

namespace vantel
{
/** Nonlinear one-pole follower followed by a Butterworth smoothing section. Falls and small rises
    are followed with the release step size only; rises beyond `onsetThreshold` get the attack
    step size on top, blended in by a 16th-order onset polynomial that meets the straight line
    with value and slope at the threshold. */
struct EnvelopeFollower
{
    double attackCoefficient = 0.0;
    double releaseCoefficient = 0.0;
    double value = 0.0; ///< the follower's state
    BiquadFilter smoothing;
    double onsetThreshold = 0.0;
    // Onset polynomial c(d) = sum onset_n d^n, n = 9..16: T P(d / T) with T = 0.025 and
    // P(t) = 6435t^9 - 40040t^10 + 108108t^11 - 163800t^12 + 150150t^13 - 83160t^14 + 25740t^15
    // - 3432t^16, so that c(T) = T and c'(T) = 1.
    double onset9 = 0.0;
    double onset10 = 0.0;
    double onset11 = 0.0;
    double onset12 = 0.0;
    double onset13 = 0.0;
    double onset14 = 0.0;
    double onset15 = 0.0;
    double onset16 = 0.0;

    /** Sets the onset threshold and polynomial (they never change afterwards). */
    void setOnset() noexcept;

    /** Designs both step sizes from two times in seconds; the smoothing section is left alone. */
    void setTimes (double attackSeconds, double releaseSeconds, double sampleRate) noexcept;

    /** The follower's part of one step: returns the new value without the smoothing section.
        The onset term is added with `attackCoefficient`; `stepSize` multiplies the difference. */
    double step (double input, double stepSize) noexcept;

    /** The onset term of a rise d. */
    double onset (double d) const noexcept;

    /** Follows and smooths n values in place. */
    void process (double* values, int n) noexcept;

    /** Puts the follower at rest on a value: its state and the smoothing history at the steady
        state of that value. */
    void resetTo (double restValue) noexcept;
};
} // namespace vantel
