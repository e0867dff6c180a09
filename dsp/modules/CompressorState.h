#pragma once

#include "dsp/core/SampleBlock.h"
#include "dsp/modules/AlphaSigmaDetector.h"
#include "dsp/modules/BroadcastBands.h"
#include "dsp/modules/CompressorOutput.h"
#include "dsp/modules/LevelerDetector.h"
#include "dsp/modules/ZirraDetector.h"

#include <cstdint>

namespace vantel
{
/** One lane of the compressor (left or mid, right or side): turns a block of samples into a gain
    per sample, or in "Broadcast" into three gained bands. No lookahead, no latency. Each mode
    keeps its own group of state; a mode change clears nothing, so a mode resumes from where it
    last stood. */
struct CompressorState
{
    /** Modes, as `compMode` numbers them. */
    static constexpr int32_t modeAlpha = 0;
    static constexpr int32_t modeSigma = 1;
    static constexpr int32_t modeLeveler = 2;
    static constexpr int32_t modeZirra = 3;
    static constexpr int32_t modeBroadcast = 4;

    int32_t mode = modeAlpha;
    double sampleRate = 44100.0; ///< the chain rate, Hz
    double attackTime = 0.1;     ///< seconds, as last given to setTimeConstants
    double releaseTime = 0.1;    ///< seconds
    AlphaSigmaDetector alphaSigma;
    LevelerDetector leveler;
    ZirraDetector zirra;
    BroadcastBands broadcast;
    // Dry mix applied to the gains: gain' = gain * outputScale + outputOffset.
    double outputOffset = 0.0;
    double outputScale = 1.0;

    /** Construction-time values: "Alpha" at 44100 Hz, a ratio curve for threshold 1 and ratio 2.
        Allocates the "Broadcast" cascades. */
    CompressorState();

    /** Designs the rate-dependent filters for a chain rate, and on a new rate the current mode's
        time constants again. Histories stay. */
    void prepare (double rate);

    /** Attack and release in seconds: designs the current mode's time-dependent coefficients. */
    void setTimeConstants (double attackSeconds, double releaseSeconds) noexcept;

    /** Threshold (linear amplitude) and ratio: designs the current mode's static curve. */
    void setThresholdRatio (double threshold, double ratio) noexcept;

    /** Sets the dry mix. "Dry Mix" (amountMode false): the input is added at `dryLevel` (linear).
        "Dry Amount" (amountMode true): `amountPercent` % of the input replaces as much of the
        compressed signal. */
    void setDryMix (bool amountMode, double amountPercent, double dryLevel) noexcept;

    /** Runs the current mode over the input block (1 to 32 samples) and writes the gains (or, in
        "Broadcast", the bands and their gains) into `out`, with the dry mix applied. */
    void process (const MonoSampleBlock& input, CompressorOutput& out) noexcept;

    /** process on two lanes' states, with exactly the results of two calls; two "Zirra"
        detectors run side by side. */
    static void processPair (CompressorState (&states)[2], const MonoSampleBlock& input0,
                             const MonoSampleBlock& input1, CompressorOutput (&outs)[2]) noexcept;

    /** The steps of process after the detector: the output flags and the dry mix. */
    void finish (CompressorOutput& out, int n) noexcept;

    /** "Broadcast" only: rebuilds the lane from the bands of `out` and their gains. */
    void applyGain (const CompressorOutput& out, MonoSampleBlock& lane) noexcept;

    /** Clears every history and level; coefficients, mode, rate, times and dry mix stay. */
    void reset() noexcept;

    /** The display level of the current mode, dB. */
    double displayLevelDb() const noexcept;

    /** The normalised log ratio: 0 at 1.1, 1 at 10.9, clamped. */
    static double normalisedRatio (double ratio) noexcept;
};
} // namespace vantel
