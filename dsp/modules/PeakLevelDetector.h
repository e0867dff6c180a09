#pragma once

#include "dsp/core/SampleBlock.h"

#include <cstdint>

namespace vantel
{
/** Block peak level in dB with an instant rise and a smoothed fall.

    Each sample is rectified and passed through a first-order envelope low-pass; the block's
    largest envelope value becomes a level in dB. A rising (or equal) level is taken at once; a
    falling one is approached through a first-order low-pass in the dB domain that advances one
    step per frame. One logarithm per block. */
struct PeakLevelDetector
{
    // Envelope filter: e = b0 |x| + b1 x1 + a1 y1 (a1 is added).
    double b0 = 1.0;
    double b1 = 0.0;
    double a1 = 0.0;
    double x1 = 0.0; ///< last rectified input
    double y1 = 0.0; ///< last envelope value
    // Release filter in dB: s = r0 L + r1 previousLevel + r2 previousSmoothed (r2 is added).
    double r0 = 1.0;
    double r1 = 0.0;
    double r2 = 0.0;
    double previousLevel = 0.0;
    double previousSmoothed = 0.0;
    double levelDb = 0.0; ///< the detector output, read by the owner after each call

    /** Designs both filters as bilinear first-order low-passes at the given frequencies for the
        given rate; a frequency at or above half the rate gives a pass-through. State is kept. */
    void setCoefficients (double envelopeHz, double releaseHz, double sampleRate) noexcept;

    /** Clears the envelope and sets the level, with the release filter at its steady state for
        that level. */
    void reset (double startLevelDb) noexcept;

    /** Runs the detector over count samples (nothing happens for count < 1); result in levelDb. */
    void process (const double* samples, int32_t count) noexcept;

    /** Runs the detector over a one-channel block. */
    void process (const MonoSampleBlock& block) noexcept { process (block.data, block.count); }
};
} // namespace vantel
