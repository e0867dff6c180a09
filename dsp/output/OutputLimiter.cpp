#include "dsp/output/OutputLimiter.h"

#include "dsp/core/EngineConstants.h"
#include "dsp/core/FilterDesign.h"
#include "dsp/core/FirDesign.h"
#include "dsp/modules/LevelMath.h"
#include "dsp/output/OutputKernels.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace vantel
{
namespace
{
    // Interpolation kernel: 1025 taps designed with a four-term Blackman-Harris window, zero
    // crossings every 4 taps (cut-off at the host Nyquist frequency at four times the rate), and
    // 128 taps trimmed from each end, leaving 769 (four phases of 192 taps).
    constexpr uint32_t kernelDesignLength = 1025;
    constexpr uint32_t kernelTrim = 128;
    constexpr double kernelDivisor = 8.0;

    // Index of the interpolator's centre: phase 0 is the input of this many calls ago.
    constexpr uint32_t interpolatorCentre = TruePeakInterpolator<double>::historyLength / 2;

    // Look-ahead and hold lengths at 44.1 kHz, scaled with the rate: the dip window spans twice
    // the look-ahead plus one sample; the gain is held (or, in "Eco", delayed) for the hold length.
    constexpr double referenceRate = 44100.0;
    constexpr double lookaheadAtReference = 48.0;
    constexpr double holdAtReference = 12.0;

    // Gain smoother: second-order low-pass whose normalised frequency is this over the hold length.
    constexpr double smootherFrequencyTimesHold = 0.4811252243246881;

    // Mode changes between "True Peak" and the plain modes cross-fade over this time; the over
    // indicator stays lit for the same time after the last over.
    constexpr double modeFadeSeconds = 0.15;
    constexpr double overHoldSeconds = 0.15;

    // Ceiling until the parameter handler writes one, and the fade length before a rate is set.
    constexpr double initialCeiling = 1.0;
    constexpr uint32_t initialFadeLength = 1600;

    // A dip is only looked for when one of the interval's four-times points reaches this share
    // of the ceiling: between such points, a quarter sample apart, a signal below the Nyquist
    // frequency rises by at most a factor 1/cos(pi/8) (0.69 dB, a tone at the Nyquist frequency
    // peaking midway), so nothing that reaches the ceiling is missed.
    constexpr double searchThreshold = 0.9;

    // What the four-times points read while the histories hold the value 1 of the plain modes.
    constexpr double restingPoint = 1.0;

    // Margin of the dip depth. Each dip multiplies the signal by a changing gain; with content
    // near the Nyquist frequency the product spreads above it and folds back, so the output's
    // true peak lands a little away from gain x peak, the more so the further the peak rises
    // between its samples (which only such content does). The dip is sized for the estimated
    // peak raised by this share of its rise above the interval's end samples: more in "Eco",
    // whose gain follows the corners where dips meet unsmoothed.
    constexpr double interSampleMargin = 0.02;
    constexpr double interSampleMarginEco = 0.04;

    // Dip window: 1 at the centre and flat there to the sixth order, close to 0 at the ends.
    constexpr double windowA0 = 0.6875, windowA1 = 0.46875, windowA2 = -0.1875, windowA3 = 0.03125;

    // The gain-reduction meter's recursion, its state in locals for the length of a run.
    struct MeterRecursion
    {
        const OutputLimiter::MeterSection& attack;
        const OutputLimiter::MeterSection& release;
        double value, x1, y1;

        // A step towards the reading z: attack while the meter stands above it, else release.
        // Both steps are formed before the choice, so that only a multiply, an add and the
        // choice wait on the previous step.
        void update (double z) noexcept
        {
            const double a = attack.b0 * z + attack.b1 * x1 + attack.c1 * y1;
            const double r = release.b0 * z + release.b1 * x1 + release.c1 * y1;
            value = value > z ? a : r;
            x1 = z;
            y1 = value;
        }

        // A release step towards the reading 1 (no reduction).
        void decay() noexcept
        {
            value = release.b0 + release.b1 * x1 + release.c1 * y1;
            x1 = 1.0;
            y1 = value;
        }
    };

    MeterRecursion startMeter (const OutputLimiter& l) noexcept
    {
        return { l.meterAttack, l.meterRelease, l.meterValue, l.meterX1, l.meterY1 };
    }

    void keepMeter (OutputLimiter& l, const MeterRecursion& m) noexcept
    {
        l.meterValue = m.value;
        l.meterX1 = m.x1;
        l.meterY1 = m.y1;
    }

    // The meter's reading of a gain: its reduction in dB as a share of the range, plus 1.
    double meterReading (double linearGain, double range) noexcept { return (fastGainToDb (linearGain) + range) / range; }

    template <typename Sample, typename Designer>
    void buildInterpolator (TruePeakInterpolator<Sample>& interpolator, Designer design)
    {
        const std::unique_ptr<Sample[]> kernel (design (kernelDesignLength, SincWindow::BlackmanHarris4, kernelTrim, kernelDivisor));
        interpolator.build (kernel.get(), kernelDesignLength - 2 * kernelTrim);
    }
} // namespace

OutputLimiter::OutputLimiter()
{
    buildInterpolator (interpolator, designWindowedSincKernel);
    buildInterpolator (interpolatorFloat, designWindowedSincFir);
    modeFade = { initialFadeLength, 0, true };
    ceiling = initialCeiling;
    gainSmoother.setPassThrough();
}

void OutputLimiter::prepare (double rate)
{
    const auto lookahead = static_cast<uint32_t> (std::ceil (rate * lookaheadAtReference / referenceRate));
    const auto hold = static_cast<uint32_t> (std::ceil (rate * holdAtReference / referenceRate));
    peakDelay.resize (hold, 0.0);
    gainHold.resize (hold);

    const double v = smootherFrequencyTimesHold / hold;
    if (v < 0.5)
    {
        const double theta = 2.0 * pi * v;
        const double c = std::cos (theta);
        const double s = std::sin (theta);
        const double l = 4.0 - 2.0 * c + 3.0 * s;
        gainSmoother.b0 = 3.0 * (1.0 - c) / l;
        gainSmoother.b1 = 2.0 * gainSmoother.b0;
        gainSmoother.b2 = gainSmoother.b0;
        gainSmoother.a0 = 1.0;
        gainSmoother.c1 = (8.0 * c - 4.0) / l;
        gainSmoother.c2 = (3.0 * s - 4.0 + 2.0 * c) / l;
    }
    else
    {
        gainSmoother.setPassThrough();
    }

    const uint32_t n = std::min (2 * lookahead + 1, TruePeakInterpolator<double>::historyLength);
    if (n != window.size())
    {
        window.resize (n);
        for (uint32_t i = 0; i < n; ++i)
        {
            const double m = 2.0 * (i + 1) / (n + 1) - 1.0;
            window[i] = windowA0 + windowA1 * std::cos (pi * m) + windowA2 * std::cos (2.0 * pi * m)
                      + windowA3 * std::cos (3.0 * pi * m);
        }
        if (n != gainCurveLength)
        {
            gainCurve.assign (2 * n, 0.0);
            gainCurveLength = n;
            gainCurveOffset = n;
            restingInputs = 0;
        }
    }

    setCoefficients (meterAttack, designFirstOrderLowPass (levelAttackHz, rate));
    setCoefficients (meterRelease, designFirstOrderLowPass (levelReleaseHz, rate));

    plainDelay.resize (interpolatorCentre + hold + n / 2 + 1, 0.0);

    modeFade.setLength (static_cast<uint32_t> (std::floor (modeFadeSeconds * rate + 0.5)));
    overHoldLength = static_cast<uint32_t> (std::floor (overHoldSeconds * rate));
}

void OutputLimiter::reset()
{
    interpolator.reset();
    interpolatorFloat.reset();
    restingInputs = 0;

    gainCurveOffset = gainCurveLength;
    std::fill (gainCurve.begin(), gainCurve.end(), 1.0);
    gain = 1.0;
    peakEstimate.fill (0.0);

    meterX1 = 1.0;
    meterY1 = (meterAttack.b0 + meterAttack.b1) / (1.0 - meterAttack.c1);
    meterValue = 1.0;

    plainDelay.reset();
    peakDelay.reset();

    // In "Low Latency" the true-peak path never runs, so "True Peak" starts at rest on the plain
    // signal; a fade parked on the true-peak side would open on silence.
    modeFade.off = limitMode != truePeak || isLowLatency();
    modeFade.position = modeFade.off ? 0 : modeFade.length;

    overFlag = false;
    overCount = 0;

    // The hold stores gains negated (see processSample): -1.0 is a gain of 1.
    std::fill (gainHold.ring.data, gainHold.ring.data + gainHold.ring.length, -1.0);
    std::fill (gainHold.blockMax, gainHold.blockMax + gainHold.blockCount, -1.0);
    gainHold.ring.position = 0;

    gainSmoother.x1 = gainSmoother.x2 = 1.0;
    gainSmoother.y1 = gainSmoother.y2 = (gainSmoother.b0 + gainSmoother.b1 + gainSmoother.b2)
                                      / (1.0 - gainSmoother.c1 - gainSmoother.c2);
}

double OutputLimiter::holdSmallestGain (double newestGain) noexcept
{
    gainHold.push (-newestGain);
    return -gainHold.maximum();
}

void OutputLimiter::advanceGainCurve()
{
    const uint32_t n = gainCurveLength;
    if (gainCurveOffset == 0)
    {
        std::copy (gainCurve.begin(), gainCurve.begin() + n, gainCurve.begin() + n);
        gainCurveOffset = n;
    }
    --gainCurveOffset;
    gainCurve[gainCurveOffset] = 1.0;
}

double OutputLimiter::dipDepth (double truePeak, double samplePeak, double ceilingValue, bool eco) noexcept
{
    const double margin = eco ? interSampleMarginEco : interSampleMargin;
    const double aim = truePeak + margin * (truePeak - samplePeak);
    return std::min (ceilingValue / aim, 1.0);
}

void OutputLimiter::writeDip()
{
    const double target = truePeakTarget();
    if (! (peakEstimate.largestPoint() >= searchThreshold * target))
        return;
    const double truePeak = peakEstimate.peak();
    if (! (truePeak >= target))
        return;
    const double* p = peakEstimate.points + InterSamplePeak::intervalStart;
    const double samplePeak = std::max (std::fabs (p[0]), std::fabs (p[InterSamplePeak::pointsPerSample]));
    const double r = dipDepth (truePeak, samplePeak, target, quality == qualityEco);

    // The dip is centred on the slot of the interval's end sample: the window is flat there to
    // the sixth order, so the peak, less than a sample earlier, meets the full depth.
    output_kernels::lowerCurve (gainCurve.data() + gainCurveOffset, window.data(), gainCurveLength, r);
}

void OutputLimiter::meterUpdate (double linearGain) { meterUpdates (&linearGain, 1); }

void OutputLimiter::meterUpdates (const double* linearGains, uint32_t count)
{
    // The readings first, then the recursion over them: the logarithm's polynomial and the
    // division stay out of the recursion.
    double z[TruePeakInterpolator<double>::maxRun];
    for (uint32_t i = 0; i < count; ++i)
        z[i] = meterReading (linearGains[i], meterRange);

    MeterRecursion meter = startMeter (*this);
    for (uint32_t i = 0; i < count; ++i)
        meter.update (z[i]);
    keepMeter (*this, meter);
}

void OutputLimiter::meterDecay()
{
    MeterRecursion meter = startMeter (*this);
    meter.decay();
    keepMeter (*this, meter);
}

void OutputLimiter::interpolate (const double* x, uint32_t stride, uint32_t count, double (*phases)[4], double* delayed)
{
    // The sample that the oldest curve entry's dip was written for, read for each input before
    // the input is taken: `count` never reaches past the interpolator's centre.
    const uint32_t age = interpolatorCentre + gainCurveLength / 2;
    for (uint32_t i = 0; i < count; ++i)
        delayed[i] = interpolator.at (age - i);

    restingInputs = 0;
    interpolator.push (x, stride, count);
    if (isInsane())
    {
        interpolator.phaseValues (count, phases);
    }
    else
    {
        interpolatorFloat.push (x, stride, count);
        interpolatorFloat.phaseValues (count, phases);
    }
}

double OutputLimiter::processSample (double x)
{
    processRun (&x, 1, 1);
    return x;
}

void OutputLimiter::processBlock (double* x, uint32_t stride, uint32_t count)
{
    constexpr uint32_t maxRun = TruePeakInterpolator<double>::maxRun;
    for (uint32_t start = 0; start < count; start += maxRun)
        processRun (x + start * stride, stride, std::min (count - start, maxRun));
}

void OutputLimiter::clipRun (double* samples, uint32_t stride, uint32_t count)
{
    // "Low Latency" with the fade at rest on the plain side: the plain path alone ("True Peak"
    // clips like "PCM"), the meter's state in locals.
    modeFade.off = true;
    const bool clips = limitMode == pcm || limitMode == truePeak;
    MeterRecursion meter = startMeter (*this);
    for (uint32_t i = 0; i < count; ++i)
    {
        if (overFlag && ++overCount >= overHoldLength)
            overFlag = false;
        double& x = samples[i * stride];
        if (clips && std::fabs (x) >= ceiling)
        {
            const double clipped = x > 0.0 ? ceiling : -ceiling;
            meter.update (meterReading (clipped / x, meterRange));
            overFlag = true;
            overCount = 0;
            x = clipped;
            continue;
        }
        meter.decay();
        if (! clips && std::fabs (x) > ceiling)
        {
            overFlag = true;
            overCount = 0;
        }
    }
    keepMeter (*this, meter);
}

void OutputLimiter::processRun (double* samples, uint32_t stride, uint32_t count)
{
    if (isLowLatency() && modeFade.position == 0)
        return clipRun (samples, stride, count);

    // While "True Peak" is set, every sample of the run takes the true-peak path: the run is
    // interpolated at once, its dot products side by side. A fade out of "True Peak" interpolates
    // sample by sample, as it reaches the plain side within the run.
    double phaseRun[TruePeakInterpolator<double>::maxRun][4];
    double delayedRun[TruePeakInterpolator<double>::maxRun];
    const bool wholeRun = ! isLowLatency() && limitMode == truePeak;
    if (wholeRun)
        interpolate (samples, stride, count, phaseRun, delayedRun);

    // The run's gains, for the meter: on the true-peak path nothing else reads the meter, so it
    // follows them after the run.
    double gainRun[TruePeakInterpolator<double>::maxRun];
    if (wholeRun && modeFade.position == modeFade.length && modeFade.position != 0)
        truePeakRun (samples, stride, count, phaseRun, delayedRun, gainRun);
    else
        for (uint32_t i = 0; i < count; ++i)
        {
            double* runGain = wholeRun ? gainRun + i : nullptr;
            samples[i * stride] = limitSample (samples[i * stride], phaseRun[i], delayedRun[i], runGain);
        }
    if (wholeRun)
        meterUpdates (gainRun, count);
}

void OutputLimiter::truePeakRun (double* samples, uint32_t stride, uint32_t count, double (*phases)[4],
                                 double* delayedInputs, double* gains)
{
    // "True Peak" with the fade at rest on its side: limitSample's steps for that state, the
    // gain smoother's recursion taken out of the per-sample steps into a loop of its own over
    // the run, its state in registers (nothing else in the run reads it). The plain side only
    // keeps its delay moving; the fade stays where it is.
    modeFade.off = false;
    const uint32_t n = gainCurveLength;
    const bool eco = quality == qualityEco;
    for (uint32_t i = 0; i < count; ++i)
    {
        if (overFlag && ++overCount >= overHoldLength)
            overFlag = false;
        const double oldestGain = gainCurve[gainCurveOffset + n - 1];
        if (peakDelay.length > 0)
            delayedInputs[i] = peakDelay.delay (delayedInputs[i]);
        if (eco)
            gains[i] = gainHold.ring.length > 0 ? -gainHold.ring.delay (-oldestGain) : oldestGain;
        else
            gains[i] = holdSmallestGain (oldestGain);
        peakEstimate.push (phases[i]);
        advanceGainCurve();
        writeDip();
        if (plainDelay.length > 0)
            plainDelay.delay (samples[i * stride]);
    }
    if (! eco)
    {
        BiquadFilter smoother = gainSmoother;
        for (uint32_t i = 0; i < count; ++i)
            gains[i] = smoother.process (gains[i]);
        gainSmoother = smoother;
    }
    for (uint32_t i = 0; i < count; ++i)
        samples[i * stride] = delayedInputs[i] * gains[i];
    if (count > 0)
        gain = gains[count - 1];
}

double OutputLimiter::limitSample (double x, double (&phases)[4], double& delayedInput, double* runGain)
{
    if (overFlag && ++overCount >= overHoldLength)
        overFlag = false;

    double truePeakOut = 0.0;
    double plain = x;
    if (isLowLatency())
    {
        modeFade.off = true;
    }
    else
    {
        modeFade.off = limitMode != truePeak;
        const uint32_t n = gainCurveLength;
        if (limitMode == truePeak || modeFade.position != 0)
        {
            if (runGain == nullptr)
                interpolate (&x, 1, 1, &phases, &delayedInput);
            const double oldestGain = gainCurve[gainCurveOffset + n - 1];

            // The sample that the oldest curve entry's dip was written for, once it has passed
            // the same hold delay as the gain.
            double delayed = delayedInput;
            if (peakDelay.length > 0)
                delayed = peakDelay.delay (delayed);

            // The gain must stay down for as long as any sample of the hold window needs it:
            // the hold keeps the smallest gain of the window, which the block-maximum ring finds
            // as the largest negated gain. Eco uses the ring as a plain delay of the same length.
            if (quality == qualityEco)
                gain = gainHold.ring.length > 0 ? -gainHold.ring.delay (-oldestGain) : oldestGain;
            else
                gain = gainSmoother.process (holdSmallestGain (oldestGain));
            delayed *= gain;

            // The first call after the plain modes (the fade still at 0): the kept points are
            // those of histories at rest, which read 1 like the histories.
            if (modeFade.position == 0)
                peakEstimate.fill (restingPoint);
            peakEstimate.push (phases);
            advanceGainCurve();
            writeDip();
            if (runGain != nullptr)
                *runGain = gain;
            else
                meterUpdate (gain);
            truePeakOut = delayed;
        }
        else if (restingInputs < TruePeakInterpolator<double>::historyLength)
        {
            // The plain side keeps the histories and the gain curve at rest (1 throughout), so
            // that a change to "True Peak" starts from them; once every entry holds 1, more of
            // the same would change nothing.
            interpolator.push (1.0);
            if (! isInsane())
                interpolatorFloat.push (1.0f);
            advanceGainCurve();
            ++restingInputs;
        }

        if (plainDelay.length > 0)
            plain = plainDelay.delay (x);
    }

    const bool plainAtRest = modeFade.off && modeFade.position == 0;
    // Without look-ahead ("Low Latency") the true-peak path cannot run; a "True Peak" ceiling is
    // then held by clipping at it, as "PCM" does, rather than not at all.
    if (limitMode == pcm || (limitMode == truePeak && isLowLatency()))
    {
        if (std::fabs (plain) >= ceiling)
        {
            const double clipped = plain > 0.0 ? ceiling : -ceiling;
            if (plainAtRest)
            {
                meterUpdate (clipped / plain);
                overFlag = true;
                overCount = 0;
            }
            plain = clipped;
        }
        else if (plainAtRest)
        {
            meterDecay();
        }
    }
    else if (plainAtRest)
    {
        meterDecay();
        if (std::fabs (plain) > ceiling)
        {
            overFlag = true;
            overCount = 0;
        }
    }

    double y;
    if (modeFade.position == 0)
        y = plain;
    else if (modeFade.position == modeFade.length)
        y = truePeakOut;
    else
    {
        const double w = modeFade.weight();
        y = plain * (1.0 - w) + truePeakOut * w;
    }
    modeFade.step();
    return y;
}

} // namespace vantel
