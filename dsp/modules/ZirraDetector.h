#pragma once

#include "dsp/core/FirstOrderSection.h"
#include "dsp/core/ThirdOrderSection.h"
#include "dsp/modules/CompressorDesign.h"
#include "dsp/modules/ZirraCurve.h"

namespace vantel
{
/** Detector and gain computer of the "Zirra" compressor mode: a high-frequency-weighted mean
    square that lets rises through at once, a table-driven curve limited to 12 dB of reduction,
    and a gain smoother whose speed follows the transients of the power. */
struct ZirraDetector
{
    ThirdOrderSection tiltLowPass;
    FirstOrderSection powerSmoother;
    double smoothedPower = 0.0;
    double inverseThreshold = 1.0;
    FirstOrderSection slowPower;
    FirstOrderSection gainSmoother;
    double gainSmootherFrequency = 0.0; ///< normalised frequency of the gainSmoother coefficients
    double attackFrequency = 0.0;       ///< normalised
    double releaseFrequency = 0.0;      ///< normalised
    double transientFrequency = 0.0;    ///< normalised
    compressor_design::OnePole attackSmoother { 1.0, 0.0, 0.0 };
    double heldGain = 1.0;
    ZirraCurve curve;
    FirstOrderSection tiltHighPass200;
    FirstOrderSection tiltHighPass20;
    FirstOrderSection tiltHighPass2;
    FirstOrderSection displaySmoother;
    double displayLevelDb = -200.0;

    /** Construction-time values. */
    ZirraDetector() noexcept;

    /** The rate-dependent filters that do not depend on the settings. */
    void prepare (double sampleRate) noexcept;

    /** Designs the attack and release frequencies and the attack smoother. */
    void setTimeConstants (double attackSeconds, double releaseSeconds, double sampleRate) noexcept;

    /** Sets the curve for a threshold (linear) and a ratio. */
    void setThresholdRatio (double threshold, double ratio) noexcept;

    /** Computes the gain of n samples of input into gains. */
    void process (const double* input, double* gains, int n) noexcept;

    /** process on two detectors at once (two lanes), with exactly the results of two calls. */
    static void processPair (ZirraDetector& a, ZirraDetector& b, const double* inputA, const double* inputB,
                             double* gainsA, double* gainsB, int n) noexcept;

    /** Clears every history and level; unity gain at rest. */
    void reset() noexcept;
};
} // namespace vantel
