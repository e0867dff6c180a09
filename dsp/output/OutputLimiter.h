#pragma once
#include "dsp/core/BiquadFilter.h"
#include "dsp/core/BlockMaxRing.h"
#include "dsp/core/CrossfadeRamp.h"
#include "dsp/core/DelayRing.h"
#include "dsp/output/TruePeakInterpolator.h"

#include <cstdint>
#include <vector>

namespace vantel
{
/** The last gain stage of the engine: holds one output channel at or below the output ceiling.
    "PCM" clips the delayed sample hard at the ceiling; "True Peak" estimates the peaks between
    samples from a four-times interpolation and writes a smooth gain dip ahead of each one;
    "Off" passes the delayed signal and only drives the over indicator. Changes between "True
    Peak" and the other two cross-fade over 0.15 s. In the "Low Latency" quality nothing is
    delayed and "True Peak" behaves like "Off". Runs at the host rate, one sample per call. */
struct OutputLimiter
{
    /** Values of `limitMode` (parameter `outputLimit`). */
    enum LimitMode : int32_t { pcm = 0, truePeak = 1, off = 2 };

    /** Coefficients of a first-order meter section; the attack and the release section share
        the state `meterX1`, `meterY1`. */
    struct MeterSection
    {
        double b0 = 1.0, b1 = 0.0, c1 = 0.0;
    };

    TruePeakInterpolator<double> interpolator;
    TruePeakInterpolator<float> interpolatorFloat;
    int32_t quality = 1;
    std::vector<double> gainCurve;
    uint32_t gainCurveLength = 0;
    uint32_t gainCurveOffset = 0;
    bool phaseIsDelay[4] = { false, false, false, false };
    uint32_t windowStart = 0;
    uint32_t windowEnd = 0;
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

    /** Builds the interpolators; the limiter then needs setSampleRate and reset before use. */
    OutputLimiter();

    /** Sizes the look-ahead, the dip window and the delays and designs the gain smoother and
        the meter sections for the host rate. */
    void setSampleRate (double rate);

    /** Clears the signal state; a mode change pending in the fade takes effect at once. */
    void reset();

    /** One sample in, one out, delayed by `latency()` (not delayed in "Low Latency"). */
    double processSample (double x);

    /** Samples by which the output lags the input in every quality but "Low Latency". */
    uint32_t latency() const noexcept { return plainDelay.length; }

    /** The gain reduction for the meter, in dB (0 or negative). */
    double gainReductionDb() const noexcept { return (meterValue - 1.0) * meterRange; }

    /** Depth (gain at the centre) of the dip that brings a peak at the ceiling. m: the largest
        phase magnitude, w: the estimated true peak, windowedPart: the share of the peak's phase
        sum that the dip window reaches (ignored for a pure-delay phase). Always in (0, 1]. */
    static double dipDepth (double m, double w, double ceilingValue, double windowedPart, bool pureDelayPhase) noexcept;

private:
    bool isLowLatency() const noexcept;
    bool isInsane() const noexcept;
    double holdSmallestGain (double newestGain) noexcept;
    void advanceGainCurve();
    void writeDip (const double (&phases)[4]);
    void meterUpdate (double linearGain);
    void meterDecay();
};

} // namespace vantel
