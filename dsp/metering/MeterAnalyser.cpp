#include "dsp/metering/MeterAnalyser.h"

#include <algorithm>
#include <limits>

namespace vantel
{
namespace
{
constexpr double gatingSeconds = 0.1;       // one gating block every 0.1 s: 75 % overlap of 0.4 s
constexpr double provisionalSeconds = 60.0; // the loudness range counts as provisional this long

/** A gating block's power into its histogram, when above the absolute gate. */
template <typename Histogram>
void gateBlock (Histogram& histogram, double power, double absoluteGate) noexcept
{
    const double loudness = meterscale::loudnessLufs (power);
    if (loudness > absoluteGate)
        histogram.add (power, loudness);
}
} // namespace

MeterAnalyser::MeterAnalyser()
    : sampleRate (std::numeric_limits<double>::quiet_NaN())
{
    setGatingLengths (meterscale::nominalRate);
    momentaryHistogram.setGate (absoluteGate);
    resetPeaks();
    resetLoudness();
}

void MeterAnalyser::setGatingLengths (double rate)
{
    gatingStep = static_cast<int32_t> (rate * gatingSeconds);
    rangeTimerLimit = static_cast<uint32_t> (rate * provisionalSeconds);
}

void MeterAnalyser::prepare (double rate)
{
    if (rate == sampleRate)
        return;
    sampleRate = rate;
    loudnessWindows.prepare (rate);
    samplePeakMeter.prepare (rate);
    truePeakMeter.prepare (rate);
    setGatingLengths (rate);
}

/** A run of frames through every measurement: the sample peak, the true peak and the loudness
    arithmetic frame by frame in one loop, then the loudness counting. The convolvers' outputs of
    a run lie ready in their output blocks until a block completes, so a run ends at a block's
    end. On the one-channel road (`mono`) the right input reads silence and the one convolver's
    phases count in both channels. */
template <bool mono>
void MeterAnalyser::processRun (const double* left, const double* right, std::ptrdiff_t stride, uint32_t frames) noexcept
{
    constexpr uint32_t longestRun = 32;
    while (frames > 0)
    {
        const uint32_t n = std::min ({ frames, truePeakMeter.framesToBlockEnd<mono>(), longestRun });
        const auto leftAt = [&] (uint32_t i) { return left[std::ptrdiff_t (i) * stride]; };
        const auto rightAt = [&] (uint32_t i) { return mono ? 0.0 : right[std::ptrdiff_t (i) * stride]; };
        // The peaks' running sums and the loudness filters are long chains of dependent steps:
        // stepped in one loop, each fills the others' waits.
        double momentary[longestRun], shortTerm[longestRun];
        {
            SamplePeakMeter::Run samplePeak (samplePeakMeter);
            TruePeakMeter::Run<mono> truePeak (truePeakMeter);
            LoudnessWindows::Run loudness (loudnessWindows);
            for (uint32_t i = 0; i < n; ++i)
            {
                samplePeak.step (leftAt (i), rightAt (i));
                truePeak.step (i);
                loudness.step (leftAt (i), rightAt (i), momentary[i], shortTerm[i]);
            }
            samplePeak.save();
            truePeak.save();
            loudness.save();
        }

        truePeakMeter.write<mono> (left, right, stride, n);
        left += std::ptrdiff_t (n) * stride;
        if (! mono)
            right += std::ptrdiff_t (n) * stride;
        frames -= n;

        countLoudness (momentary, shortTerm, n);
    }
}

void MeterAnalyser::countLoudness (const double* momentary, const double* shortTerm, uint32_t frames) noexcept
{
    LoudnessWindows::Levels levels (loudnessWindows);
    MomentaryHistogram::Run histogram (momentaryHistogram, absoluteGate);
    int32_t counter = gatingCounter;
    uint32_t timer = rangeTimer;
    for (uint32_t i = 0; i < frames; ++i)
    {
        levels.step (momentary[i], shortTerm[i]);

        // Gating blocks: 0.4 s momentary blocks every 0.1 s from the moment the window first
        // fills, and the short-term values at the same instants.
        if (counter == 0)
        {
            if (levels.momentaryFilled())
                gateBlock (integratedHistogram, levels.momentary(), absoluteGate);
            if (levels.shortTermFilled())
                gateBlock (rangeHistogram, levels.shortTerm(), absoluteGate);
        }
        if (levels.momentaryFilled())
        {
            // As (counter + 1) % step, by a compare while the counter is below the step.
            const int32_t next = counter + 1;
            counter = next < gatingStep ? next : next % gatingStep;
        }

        if (timer < rangeTimerLimit)
            ++timer;

        if (levels.momentaryFilled())
            histogram.count (levels.momentary());
    }
    levels.save();
    histogram.save();
    gatingCounter = counter;
    rangeTimer = timer;
}

void MeterAnalyser::processStereoSample (double left, double right) noexcept
{
    processRun<false> (&left, &right, 0, 1);
}

void MeterAnalyser::processMonoSample (double x) noexcept
{
    processRun<true> (&x, nullptr, 0, 1);
}

void MeterAnalyser::processStereoFrames (const double* left, const double* right, std::ptrdiff_t stride,
                                         int32_t frames) noexcept
{
    processRun<false> (left, right, stride, uint32_t (std::max (frames, 0)));
}

void MeterAnalyser::processMonoFrames (const double* x, int32_t frames) noexcept
{
    processRun<true> (x, nullptr, 1, uint32_t (std::max (frames, 0)));
}

void MeterAnalyser::resetPeaks() noexcept
{
    samplePeakMeter.reset();
    truePeakMeter.reset();
}

void MeterAnalyser::processLoudness (double left, double right) noexcept
{
    LoudnessWindows::Run steps (loudnessWindows);
    double momentary, shortTerm;
    steps.step (left, right, momentary, shortTerm);
    steps.save();
    countLoudness (&momentary, &shortTerm, 1);
}

void MeterAnalyser::resetLoudness() noexcept
{
    gatingCounter = 0;
    rangeTimer = 0;
    loudnessWindows.reset();
    integratedHistogram.reset();
    rangeHistogram.reset();
    momentaryHistogram.reset();
}
} // namespace vantel
