#pragma once

#include "dsp/core/FirstOrderSection.h"
#include "dsp/core/SampleBlock.h"
#include "dsp/modules/BandCompressor.h"
#include "dsp/modules/BiquadCascade.h"
#include "dsp/modules/CompressorOutput.h"
#include "dsp/modules/PeakLevelDetector.h"

namespace vantel
{
/** State of the "Broadcast" mode: three bands (below 200 Hz, 200 Hz to 6.1 kHz, above 6.1 kHz),
    each with its own compressor, and the second half of an eighth-order Linkwitz-Riley crossover
    at 200 Hz that rebuilds the lane from the gained bands. */
struct BroadcastBands
{
    PeakLevelDetector detector; ///< display level of the band peaks
    BandCompressor bands[3];    ///< low, mid, high
    BiquadCascade lowSplit;
    BiquadCascade highSplit;
    FirstOrderSection trebleSplit;
    BiquadCascade recombine[3];

    /** Construction-time values. */
    BroadcastBands();

    /** Designs the crossovers, the band filters and the detector for a rate; histories stay.
        Allocates only when a cascade or a band window grows. */
    void prepare (double sampleRate);

    /** Band time constants: the low band runs at twice, the high band at half the given times. */
    void setTimeConstants (double attackSeconds, double releaseSeconds, double sampleRate) noexcept;

    /** Band thresholds (linear) and ratio, with the knee and the range of each band. */
    void setThresholdRatio (double threshold, double ratio) noexcept;

    /** Splits a lane into the bands of `out` and computes their gains. */
    void process (const MonoSampleBlock& input, CompressorOutput& out) noexcept;

    /** Rebuilds a lane from the bands of `out` and their gains (samples 0 .. bandLow.count - 1). */
    void applyGain (const CompressorOutput& out, MonoSampleBlock& lane) noexcept;

    /** Clears every history and level. */
    void reset() noexcept;
};
} // namespace vantel
