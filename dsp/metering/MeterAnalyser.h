#pragma once
#include "dsp/core/StereoPair.h"
#include "dsp/metering/IntegratedHistogram.h"
#include "dsp/metering/LoudnessWindows.h"
#include "dsp/metering/MomentaryHistogram.h"
#include "dsp/metering/RangeHistogram.h"
#include "dsp/metering/SamplePeakMeter.h"
#include "dsp/metering/TruePeakMeter.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace vantel
{
/** The output meters' analysis: sample peak and true peak per channel (each held, averaged over
    0.15 s and maximised since the last reset) and K-weighted loudness (momentary, short-term,
    integrated, loudness range and a 1 LU histogram).

    The output stage feeds it once per output frame on the audio thread; the data interface reads
    the values and asks for resets while it holds the processor's callback lock. The two gating
    histograms are guarded besides by their own locks.

    True peak runs at four times the host rate through single-precision FFT convolvers; the
    sample-peak path is delayed to line up with it. Everything else is double precision. */
class MeterAnalyser
{
public:
    using LoudnessRange = vantel::LoudnessRange;

    static constexpr int momentaryHistogramBins = MomentaryHistogram::binCount; // 1 LU bins from -70 to +20 LUFS

    /** Builds the convolvers, windows (sized for 44.1 kHz), tables and locks; everything reads
        silence. */
    MeterAnalyser();
    MeterAnalyser (const MeterAnalyser&) = delete;
    MeterAnalyser& operator= (const MeterAnalyser&) = delete;

    /** Sets up for the host rate: K-weighting, window and hold lengths, gating step. Nothing
        changes when the rate is the current one, so measurements keep running. */
    void prepare (double rate);

    /** One stereo output frame. */
    void processStereoSample (double left, double right) noexcept;

    /** One output sample of the one-channel road: the right sample peak reads silence, the
        true peak is reported in both channels. */
    void processMonoSample (double x) noexcept;

    /** A run of stereo output frames, the left samples at left[i * stride] and the right at
        right[i * stride]: bit for bit processStereoSample on each frame in turn, with each
        measurement's state held in registers over the run. */
    void processStereoFrames (const double* left, const double* right, std::ptrdiff_t stride, int32_t frames) noexcept;

    /** A run of samples of the one-channel road: processMonoSample on each in turn. */
    void processMonoFrames (const double* x, int32_t frames) noexcept;

    /** Clears the peak values, maxima and the true-peak average's window, so nothing measured
        before the reset reaches the true-peak maximum again; the sample-peak window, the delay
        and the convolvers keep their contents. */
    void resetPeaks() noexcept;

    /** Starts the loudness measurement afresh: values, windows, filters and histograms. */
    void resetLoudness() noexcept;

    /** The loudness step of both processing operations: K-weighting, windows and gating. */
    void processLoudness (double left, double right) noexcept;

    /** Peak value in dB: -160 below 1e-8. */
    static double levelDb (double value) noexcept { return meterscale::levelDb (value); }

    /** Mean square in LUFS: -160 below 1e-8. */
    static double loudnessLufs (double power) noexcept { return meterscale::loudnessLufs (power); }

    /** The sample peaks: average and maximum per channel. */
    const SamplePeakMeter& samplePeak() const noexcept { return samplePeakMeter; }

    /** The true peaks: average and maximum per channel. */
    const TruePeakMeter& truePeak() const noexcept { return truePeakMeter; }

    /** Momentary and short-term loudness with their maxima, as mean squares. */
    const LoudnessWindows& loudness() const noexcept { return loudnessWindows; }

    /** Gated integrated loudness in LUFS: the mean power of every counted block at or above the
        relative gate; -160 while nothing is counted. */
    double integratedLoudness() const noexcept { return integratedHistogram.loudness(); }

    /** Lower bound (LUFS) and loudness range (LU); (-180, 0) while nothing is counted. */
    LoudnessRange loudnessRange() const noexcept { return rangeHistogram.range (rangeTimer < rangeTimerLimit); }

    /** The 1 LU momentary histogram, each bin relative to the largest (all 0 while empty). */
    std::array<double, momentaryHistogramBins> loudnessHistogram() const noexcept
    {
        return momentaryHistogram.relative();
    }

private:
    friend struct MeterProbe; // the tests' view of the state

    template <bool mono>
    void processRun (const double* left, const double* right, std::ptrdiff_t stride, uint32_t frames) noexcept;
    /** The gating blocks, the provisional-range timer and the momentary histogram over a run,
        from the loudness arithmetic's powers of each frame. */
    void countLoudness (const double* momentary, const double* shortTerm, uint32_t frames) noexcept;
    /** Gating step and the provisional-range limit for a host rate. */
    void setGatingLengths (double rate);

    double absoluteGate = -70.0;     // LUFS: blocks at or below are not counted
    double sampleRate;               // host rate of the last set-up; NaN before the first

    // The true peak comes first: the sample peak's alignment delay is sized from its convolvers.
    TruePeakMeter truePeakMeter;
    SamplePeakMeter samplePeakMeter { truePeakMeter.alignmentFrames() };
    LoudnessWindows loudnessWindows;

    uint32_t rangeTimer = 0;         // loudness steps since the loudness reset, up to the limit
    uint32_t rangeTimerLimit = 0;    // 60 s of samples
    int32_t gatingCounter = 0;       // position within the gating step
    int32_t gatingStep = 0;          // 0.1 s of samples

    IntegratedHistogram integratedHistogram;
    RangeHistogram rangeHistogram;
    MomentaryHistogram momentaryHistogram;
};
} // namespace vantel
