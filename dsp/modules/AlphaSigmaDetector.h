#pragma once

#include "dsp/core/BiquadFilter.h"
#include "dsp/core/FirstOrderSection.h"
#include "dsp/modules/EnvelopeFollower.h"
#include "dsp/modules/RatioCurve.h"

namespace vantel
{
/** Detector and gain computer of the "Alpha" and "Sigma" compressor modes: a rumble-filtered,
    low-passed RMS level through a nonlinear follower, a static curve in the linear domain and a
    nonlinear gain smoother. "Alpha" (`programDependent`) lets a transient detector (fast against
    slow power) move the gain smoother's release towards its attack. */
struct AlphaSigmaDetector
{
    BiquadFilter rumbleFilter1;
    BiquadFilter rumbleFilter2;
    FirstOrderSection displaySmoother;
    double displayLevelDb = -200.0;
    BiquadFilter powerLowPass;
    EnvelopeFollower rmsFollower;
    EnvelopeFollower gainFollower;
    RatioCurve ratioCurve;
    double detectorGain = 1.0;
    EnvelopeFollower transientFollower;
    double transientGain = 0.0;
    FirstOrderSection slowPower;
    bool programDependent = false;

    /** Construction-time values (filters at 44100 Hz). */
    AlphaSigmaDetector() noexcept;

    /** Designs the time-dependent filters for "Alpha" (programDependent) or "Sigma". */
    void setTimeConstants (double attackSeconds, double releaseSeconds, bool alpha, double sampleRate) noexcept;

    /** Computes the gain of n samples of input into gains. */
    void process (const double* input, double* gains, int n) noexcept;

    /** Clears every history and level; unity gain at rest. */
    void reset() noexcept;
};
} // namespace vantel
