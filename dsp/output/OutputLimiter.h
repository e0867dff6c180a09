#pragma once
#include "dsp/core/BiquadFilter.h"
#include "dsp/core/BlockMaxRing.h"
#include "dsp/core/CrossfadeRamp.h"
#include "dsp/core/DelayRing.h"
#include "dsp/core/EngineConstants.h"
#include "dsp/output/InterSamplePeak.h"
#include "dsp/output/TruePeakInterpolator.h"

#include <cstdint>
#include <vector>

namespace vantel
{
/** The last gain stage of the engine: holds one output channel at or below the output ceiling.
    "PCM" clips the delayed sample hard at the ceiling; "True Peak" estimates the peaks between
    samples from a four-times interpolation, located on a sixteen-times grid, and writes a
    smooth gain dip ahead of each one that reaches the ceiling less a small margin;
    "Off" passes the delayed signal and only drives the over indicator. Changes between "True
    Peak" and the other two cross-fade over 0.15 s. In the "Low Latency" quality nothing is
    delayed and "True Peak", which needs look-ahead, clips at its ceiling like "PCM". Runs at the host rate, one sample per call. */
struct OutputLimiter
{
    /** Values of `limitMode` (parameter `outputLimit`). */
    enum LimitMode : int32_t { pcm = 0, truePeak = 1, off = 2 };

    /** Room, in dB, that "True Peak" keeps below the ceiling, so that the ceiling holds by an
        ideal band-limited reading and not only by the limiter's own four-times estimate: that
        estimate reads a tone within 0.01 dB up to 0.487 of the rate, but a tone at 0.4917 of the
        rate 0.4 dB low (and one at the Nyquist frequency 6 dB low); the engine's output, the
        clipper's aliases at the highest rates above all, has content there. On programme driven
        6 dB into the ceiling the peaks rose up to 0.30 dB above the limiter's estimate (at
        192 kHz in "Precise"; 0.10 to 0.16 dB elsewhere). */
    static constexpr double truePeakMarginDb = 0.4;
    /** The same as a gain: 10^(-0.4/20). */
    static constexpr double truePeakMarginGain = 0.954992586021436;

    /** Coefficients of a first-order meter section; the attack and the release section share
        the state `meterX1`, `meterY1`. */
    struct MeterSection
    {
        double b0 = 1.0, b1 = 0.0, c1 = 0.0;
    };

    TruePeakInterpolator<double> interpolator;
    TruePeakInterpolator<float> interpolatorFloat;
    /** The four-times points of the last three samples, from which the true peak of the middle
        sample's interval is found (one sample after its points were computed). */
    InterSamplePeak peakEstimate;
    int32_t quality = qualityPrecise;
    std::vector<double> gainCurve;
    uint32_t gainCurveLength = 0;
    uint32_t gainCurveOffset = 0;
    std::vector<double> window;
    DelayRing peakDelay;
    BlockMaxRing gainHold;     // holds gains negated, so that its maximum is the smallest gain
    BiquadFilter gainSmoother;
    int32_t limitMode = pcm;
    CrossfadeRamp modeFade;
    double ceiling = 1.0;
    double gain = 1.0;
    DelayRing plainDelay;
    MeterSection meterAttack;
    MeterSection meterRelease;
    double meterX1 = 0.0;
    double meterY1 = 0.0;
    double meterValue = 1.0;
    double meterRange = 3.0;
    bool overFlag = false;
    uint32_t overCount = 0;
    uint32_t overHoldLength = 0;
    /** Inputs of 1 taken in a row by the histories and the gain curve on the plain side. */
    uint32_t restingInputs = 0;

    /** Builds the interpolators; the limiter then needs prepare and reset before use. */
    OutputLimiter();

    /** Sizes the look-ahead, the dip window and the delays and designs the gain smoother and
        the meter sections for the host rate. */
    void prepare (double rate);

    /** Clears the signal state; a mode change pending in the fade takes effect at once. */
    void reset();

    /** One sample in, one out, delayed by `latency()` (not delayed in "Low Latency"). */
    double processSample (double x);

    /** The samples x[0], x[stride], ... x[(count - 1) * stride] in turn, in place: the same as
        processSample on each of them. */
    void processBlock (double* x, uint32_t stride, uint32_t count);

    /** Samples by which the output lags the input in every quality but "Low Latency". */
    uint32_t latency() const noexcept { return plainDelay.length; }

    /** The level the true-peak path limits to: the ceiling less `truePeakMarginDb`. */
    double truePeakTarget() const noexcept { return ceiling * truePeakMarginGain; }

    /** The gain reduction for the meter, in dB (0 or negative). */
    double gainReductionDb() const noexcept { return (meterValue - 1.0) * meterRange; }

    /** Depth (gain at the centre) of the dip for an interval whose estimated true peak is
        `truePeak` and whose end samples reach `samplePeak` (at most `truePeak`): brings the peak
        to the ceiling, with a margin that grows with how far the peak rises above its samples
        (larger in "Eco", `eco`). In (0, 1] for a true peak at or above the ceiling. */
    static double dipDepth (double truePeak, double samplePeak, double ceilingValue, bool eco) noexcept;

private:
    // Asked several times a sample: defined here so that every call is inlined.
    bool isLowLatency() const noexcept { return quality < qualityEco || quality > qualityInsane; }
    bool isInsane() const noexcept { return quality == qualityInsane; }
    double holdSmallestGain (double newestGain) noexcept;
    void advanceGainCurve();
    void interpolate (const double* x, uint32_t stride, uint32_t count, double (*phases)[4], double* delayed);
    void processRun (double* x, uint32_t stride, uint32_t count);
    void clipRun (double* x, uint32_t stride, uint32_t count);
    void truePeakRun (double* x, uint32_t stride, uint32_t count, double (*phases)[4], double* delayedInputs,
                      double* gains);
    // One sample of a run. With `runGain` null the sample stands alone: it is interpolated here
    // and the meter follows its gain; otherwise the run has interpolated it (`phases`,
    // `delayedInput`) and its gain goes to *runGain for the meter.
    double limitSample (double x, double (&phases)[4], double& delayedInput, double* runGain);
    void writeDip();
    void meterUpdate (double linearGain);
    void meterUpdates (const double* linearGains, uint32_t count);
    void meterDecay();
};

} // namespace vantel
