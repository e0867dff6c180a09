#include "dsp/output/OutputStage.h"

#include "dsp/core/FilterDesign.h"

#include <algorithm>
#include <cmath>

namespace vantel
{
namespace
{
    constexpr double bypassFadeSeconds = 0.2;
    constexpr double padFadeSeconds = 0.5;
    // Auto-pad peaks are measured over intervals of this length, in chunks per host sample
    // rate unit (the interval is counted in chunks, not samples).
    constexpr double padIntervalChunksPerHz = 30.0;
    // Peaks at or below this are too quiet to derive a pad from.
    constexpr double padMinimumPeak = 0.001;
    // Auto-pad measuring time after switching on without a known peak, at the nominal rate.
    constexpr double padMeasureSeconds = 10.0;
    // Level-matching ratio smoother: critically damped (two equal real poles).
    constexpr double matchSmootherHz = 1.0 / 3.0;
    constexpr double criticalDamping = 2.0;

    // Dither: the sum is formed in 64-bit fixed point with 47 fraction bits; the noise (two
    // uniform values in [-1, 1] plus an offset of one half) is scaled so that one unit is
    // 2^-15, the 16-bit step.
    constexpr double fixedPointScale = 140737488355328.0;        // 2^47
    constexpr double fixedPointStep = 1.0 / fixedPointScale;     // 2^-47
    constexpr double noiseScale = 4294967296.0;                  // 2^32: noise units of 2^-15
    constexpr double noiseOffset = 0.5;
    // Samples from this magnitude on do not fit the fixed-point form (2^47 * 2^16 = 2^63) once
    // the noise (at most 2.5 units of 2^-15) is added; three units leave room for it.
    constexpr double ditherMagnitudeLimit = 65536.0 - 3.0 / 32768.0;

    uint32_t roundedSamples (double seconds, double rate) noexcept
    {
        return static_cast<uint32_t> (std::floor (seconds * rate + 0.5));
    }


    void parkAtTarget (CrossfadeRamp& ramp) noexcept { ramp.position = ramp.off ? 0 : ramp.length; }

    // Smooths the per-frame ratio of two loudness estimates; a frame where either is at or
    // below -60 dB (or not a number) repeats the previous ratio.
    double smoothRatio (BiquadFilter& smoother, double previous, const double* processed,
                        const double* reference, int32_t frames) noexcept
    {
        double ratios[blockCapacityFrames];
        double ratio = previous;
        for (int32_t i = 0; i < frames; ++i)
        {
            if (processed[i] > silenceGain && reference[i] > silenceGain)
                ratio = processed[i] / reference[i];
            ratios[i] = ratio;
        }
        if (frames > 0)
            smoother.feedBlock (ratios, static_cast<uint32_t> (frames));
        return smoother.y1;
    }

    template <int lanes, typename Block>
    void pad (CrossfadeRamp& ramp, double gain, Block& block) noexcept
    {
        if (ramp.off && ramp.position == 0)
            return;
        const int32_t values = lanes * block.count;
        if (! ramp.off && ramp.position == ramp.length)
        {
            for (int32_t i = 0; i < values; ++i)
                block.data[i] *= gain;
            return;
        }
        for (int32_t i = 0; i < block.count; ++i)
        {
            const double w = ramp.weight();
            for (int lane = 0; lane < lanes; ++lane)
            {
                double& x = block.data[lanes * i + lane];
                x = w * (x * gain) + (1.0 - w) * x;
            }
            ramp.step();
        }
    }

    double largestMagnitude (const double* values, int32_t count) noexcept
    {
        double m = 0.0;
        for (int32_t i = 0; i < count; ++i)
            m = std::max (m, std::fabs (values[i]));
        return m;
    }
} // namespace

OutputStage::OutputStage() noexcept
{
    ditherNoise[0].seedFromProcessCounter();
    ditherNoise[1].seedFromProcessCounter();
}

void OutputStage::prepare (double rate) noexcept
{
    const uint32_t bypassLength = roundedSamples (bypassFadeSeconds, rate);
    const uint32_t padLength = roundedSamples (padFadeSeconds, rate);
    bypassRamp.setLength (bypassLength);
    channelBypassRamp.setLength (bypassLength);
    padRamp.setLength (padLength);
    channelPadRamp.setLength (padLength);
    padBlockLimit = static_cast<uint32_t> (padIntervalChunksPerHz * rate);

    referenceFollower.prepare (rate);
    outputFollower.prepare (rate);
    setCoefficients (matchGainSmoother, designSecondOrderLowPass (matchSmootherHz, rate, criticalDamping));
    referenceFollowerMono.prepare (rate);
    outputFollowerMono.prepare (rate);
    setCoefficients (matchGainSmootherMono, designSecondOrderLowPass (matchSmootherHz, rate, criticalDamping));
}

void OutputStage::reset (bool bypassParam) noexcept
{
    bypassRamp.off = bypassParam;
    channelBypassRamp.off = bypassParam;
    parkAtTarget (bypassRamp);
    parkAtTarget (channelBypassRamp);
    parkAtTarget (padRamp);
    parkAtTarget (channelPadRamp);
    padMeasureRemaining = 0;

    // The followers are signal history like any other filter; clearing them here also gives a
    // way back should anything unforeseen have stuck in them.
    referenceFollower.reset();
    outputFollower.reset();
    referenceFollowerMono.reset();
    outputFollowerMono.reset();
}

void OutputStage::setAutoPad (bool enabled, double nominalRate) noexcept
{
    const bool switchedOn = enabled && ! autoPadEnabled;
    autoPadEnabled = enabled;
    padRamp.off = ! enabled;
    channelPadRamp.off = ! enabled;
    if (! switchedOn)
        return;

    double peak = std::max (padPeakCurrent, padPeakPrevious);
    if (peak < padMinimumPeak)
    {
        padMeasureRemaining = static_cast<int32_t> (std::ceil (padMeasureSeconds * nominalRate));
        peak = 1.0;
    }
    padSignalPeak = peak;
    autoPadGain = std::min (padTarget / peak, 1.0);
}

void OutputStage::matchLevels (const SampleBlock& output, const SampleBlock& reference) noexcept
{
    SampleBlock out = output;
    SampleBlock ref = reference;
    WeightedRmsFollower::processPair (outputFollower, out, referenceFollower, ref);

    double processed[blockCapacityFrames];
    double input[blockCapacityFrames];
    for (int32_t i = 0; i < out.count; ++i)
    {
        processed[i] = (out.data[2 * i] + out.data[2 * i + 1]) / 2.0;
        input[i] = (ref.data[2 * i] + ref.data[2 * i + 1]) / 2.0;
    }
    levelMatchGain = smoothRatio (matchGainSmoother, levelMatchGain, processed, input, out.count);
}

void OutputStage::matchLevels (const MonoSampleBlock& output, const MonoSampleBlock& reference) noexcept
{
    MonoSampleBlock out = output;
    MonoSampleBlock ref = reference;
    WeightedRmsFollowerMono::processPair (outputFollowerMono, out, referenceFollowerMono, ref);
    levelMatchGainMono = smoothRatio (matchGainSmootherMono, levelMatchGainMono, out.data, ref.data, out.count);
}

void OutputStage::measure (const SampleBlock& output, const SampleBlock& reference, bool matchLevel) noexcept
{
    if (matchLevel)
        matchLevels (output, reference);
    measurePad (reference);
}

void OutputStage::measure (const MonoSampleBlock& output, const MonoSampleBlock& reference, bool matchLevel) noexcept
{
    if (matchLevel)
        matchLevels (output, reference);
    measurePad (reference);
}

void OutputStage::measurePad (const SampleBlock& reference) noexcept
{
    measurePeak (largestMagnitude (reference.data, 2 * reference.count), reference.count);
}

void OutputStage::measurePad (const MonoSampleBlock& reference) noexcept
{
    measurePeak (largestMagnitude (reference.data, reference.count), reference.count);
}

void OutputStage::measurePeak (double peak, int32_t frames) noexcept
{
    if (peak > padPeakCurrent)
        padPeakCurrent = peak;

    double latest;
    if (++padBlockCount >= padBlockLimit)
    {
        padPeakPrevious = padPeakCurrent;
        padPeakCurrent = 0.0;
        padBlockCount = 0;
        latest = 0.0;
    }
    else
    {
        latest = padPeakCurrent;
    }

    if (autoPadEnabled && padMeasureRemaining > 0 && latest > padMinimumPeak)
    {
        autoPadGain = std::min (padTarget / std::max (latest, padPeakPrevious), 1.0);
        padMeasureRemaining -= frames;
    }
}

void OutputStage::applyPad (SampleBlock& block) noexcept
{
    pad<2> (padRamp, autoPadGain, block);
}

void OutputStage::applyPad (MonoSampleBlock& block) noexcept
{
    pad<1> (channelPadRamp, autoPadGain, block);
}

void OutputStage::applyDither (SampleBlock& block) noexcept
{
    ditherSamples (block.data, 2 * block.count);
}

void OutputStage::applyDither (MonoSampleBlock& block) noexcept
{
    ditherSamples (block.data, block.count);
}

void OutputStage::ditherSamples (double* samples, int32_t count) noexcept
{
    if (! ditherEnabled)
        return;
    if (std::all_of (samples, samples + count, [] (double x) { return x == 0.0; }))
        return; // digital silence stays silent

    for (int32_t i = 0; i < count; ++i)
    {
        const double u1 = ditherNoise[0].next();
        const double u2 = ditherNoise[1].next();
        const double x = samples[i];
        // Beyond the fixed-point range the conversion or the sum would overflow; such a sample
        // (far above full scale, or not a number) is passed as it is.
        if (! (std::fabs (x) < ditherMagnitudeLimit))
            continue;
        const auto signal = static_cast<int64_t> (x * fixedPointScale);
        const auto noise = static_cast<int64_t> ((u1 + u2 + noiseOffset) * noiseScale);
        samples[i] = static_cast<double> (signal + noise) * fixedPointStep;
    }
}

} // namespace vantel
