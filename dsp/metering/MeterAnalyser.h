#pragma once
#include "dsp/core/SlidingWindowSum.h"
#include "dsp/core/StereoPair.h"
#include "dsp/metering/FftConvolver.h"
#include "dsp/metering/KWeightingFilter.h"
#include "dsp/metering/PriorityInheritanceMutex.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace vantel
{
/** The output meters' analysis: sample peak and true peak per channel (each held, averaged over
    0.15 s and maximised since the last reset) and K-weighted loudness (momentary, short-term,
    integrated, loudness range and a 1 LU histogram).

    The output stage feeds it once per output frame on the audio thread; the data interface reads
    the plain values and asks for resets while it holds the processor's callback lock. The two
    gating histograms are guarded besides by their own locks.

    True peak runs at four times the host rate through single-precision FFT convolvers; the
    sample-peak path is delayed to line up with it. Everything else is double precision. */
struct MeterAnalyser
{
    /** Counters of the two channels (left, right). */
    struct CounterPair
    {
        int32_t left;
        int32_t right;
    };

    /** Result of the loudness-range query, in LUFS and LU. */
    struct LoudnessRange
    {
        double low;
        double range; // negative while the range is provisional (first 60 s)
    };

    static constexpr int histogramBins = 901;         // 0.1 LU bins from -70.0 to +20.0 LUFS
    static constexpr int momentaryHistogramBins = 91; // 1 LU bins from -70 to +20 LUFS
    // Smallest mean square counted in momentary class c - lowest (the gate for the first), so that
    // the per-sample histogram compares powers instead of taking a log of each; from the gate.
    std::array<double, momentaryHistogramBins> momentaryEdges {};
    double momentaryEdgesGate = 0.0;        // the absolute gate the edges were found for
    int32_t momentaryClass = -1;            // class of the last counted power, -1: none

    double absoluteGate = -70.0;           // LUFS: blocks at or below are not counted
    double integratedRelativeGate = -10.0; // LU below the ungated mean
    double rangeRelativeGate = -20.0;      // LU below the short-term mean

    StereoPair peakAverage {};  // displayed sample peak: mean of peakHold over peakWindow
    StereoPair peakHold {};
    StereoPair peakMax {};      // largest |sample| since the peak reset
    CounterPair peakHoldCounter {};     // frames left of the hold
    CounterPair truePeakHoldCounter {}; // samples at four times the rate left of the hold
    int32_t peakHoldLength = 0;         // frames
    int32_t truePeakHoldLength = 0;     // samples at four times the rate
    StereoPair truePeakAverage {}; // displayed true peak: mean of truePeakHold over truePeakWindow
    StereoPair truePeakHold {};
    StereoPair truePeakMax {};     // largest truePeakAverage since the peak reset

    double momentaryPower = 0.0;   // mean squares (sum of both channels)
    double momentaryMaxPower = 0.0;
    double shortTermPower = 0.0;
    double shortTermMaxPower = 0.0;
    uint32_t momentaryFillCount = 0;
    uint32_t shortTermFillCount = 0;
    bool momentaryFull = false;
    bool shortTermFull = false;

    double sampleRate;             // host rate of the last set-up; NaN before the first

    FftConvolver monoTruePeak;
    FftConvolver leftTruePeak;
    FftConvolver rightTruePeak;
    SlidingWindowSum peakDelay;        // two-channel delay ring aligning sample peak with true peak

    uint32_t rangeTimer = 0;           // loudness steps since the loudness reset, up to the limit
    uint32_t rangeTimerLimit = 0;      // 60 s of samples

    KWeightingFilter kShelf;
    KWeightingFilter kHighPass;
    SlidingWindowSum peakWindow;
    SlidingWindowSum truePeakWindow;
    SlidingWindowSum momentaryWindow;  // squared K-weighted samples over 0.4 s
    SlidingWindowSum shortTermWindow;  // over 3 s

    mutable PriorityInheritanceMutex integratedLock;
    double integratedEnergy = 0.0;     // sum of the counted momentary block powers
    int32_t gatingCounter = 0;         // position within the gating step
    int32_t gatingStep = 0;            // 0.1 s of samples
    std::array<int32_t, histogramBins> integratedHistogram {};
    // Per 0.1 LU bin, the exact powers of its blocks: their sum and the lowest and highest, so
    // that the gated mean counts every block at or above the relative gate, wherever the gate
    // falls inside a bin.
    std::array<double, histogramBins> integratedBinEnergy {};
    std::array<double, histogramBins> integratedBinLowest {};
    std::array<double, histogramBins> integratedBinHighest {};
    int32_t integratedCount = 0;
    std::array<double, histogramBins> binPower {}; // mean square reading exactly -70 + k/10 LUFS
    std::array<int64_t, momentaryHistogramBins> momentaryHistogram {};
    std::array<int32_t, histogramBins> rangeHistogram {};
    int32_t rangeCount = 0;
    double rangeEnergy = 0.0;
    mutable PriorityInheritanceMutex rangeLock;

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
    static double levelDb (double value) noexcept;

    /** Finds momentaryEdges for the current absolute gate (a few thousand logs: set-up only). */
    void findMomentaryEdges() noexcept;

    /** Mean square in LUFS: -160 below 1e-8. */
    static double loudnessLufs (double power) noexcept;

    /** Gated integrated loudness in LUFS: the mean power of every counted block at or above the
        relative gate; -160 while nothing is counted. */
    double integratedLoudness() const noexcept;

    /** Lower bound (LUFS) and loudness range (LU); (-180, 0) while nothing is counted. */
    LoudnessRange loudnessRange() const noexcept;

    /** The 1 LU momentary histogram, each bin relative to the largest (all 0 while empty). */
    std::array<double, momentaryHistogramBins> loudnessHistogram() const noexcept;
};
} // namespace vantel
