#pragma once

#include "dsp/core/FirstOrderSection.h"
#include "dsp/core/ThirdOrderSection.h"

namespace vantel
{
/** Detector and gain computer of the "Leveler" compressor mode: a rectified, Bessel-smoothed peak
    level in dB, a level smoother that lets rises through at once, a soft knee in dB, a
    gain-reduction smoother whose time follows the crest factor, and 1 dB of hysteresis. */
struct LevelerDetector
{
    FirstOrderSection highPass;
    FirstOrderSection displaySmoother;
    double displayLevelDb = -200.0;
    ThirdOrderSection rectifierLowPass;
    FirstOrderSection levelSmoother;
    FirstOrderSection powerSmoother;
    double smoothedLevelDb = -60.0;
    FirstOrderSection grSmoother;
    double smoothedGrDb = 0.0;
    double attackFrequency = 0.0;  ///< normalised
    double releaseFrequency = 0.0; ///< normalised
    double heldGrDb = 0.0;
    double thresholdDb = -6.0;
    double kneeDb = 4.0;
    double kneeStartDb = -10.0;
    double kneeEndDb = -2.0;
    double slope = -0.5;
    double kneeCoefficient = -0.03125;

    /** Construction-time values. */
    LevelerDetector() noexcept;

    /** The rate-dependent filters that do not depend on the settings (105 Hz high-pass, display). */
    void prepare (double sampleRate) noexcept;

    /** Designs the attack and release frequencies and the detector filters. */
    void setTimeConstants (double attackSeconds, double releaseSeconds, double sampleRate) noexcept;

    /** Sets the soft knee for a threshold (linear), a normalised log ratio and a ratio. */
    void setThresholdRatio (double threshold, double normalisedRatio, double ratio) noexcept;

    /** Computes the gain of n samples of input into gains. */
    void process (const double* input, double* gains, int n) noexcept;

    /** Clears every history and level. */
    void reset() noexcept;

    /** Gain reduction in dB (<= 0) of the static soft knee for a level in dB. */
    double staticReductionDb (double levelDb) const noexcept;
};
} // namespace vantel
