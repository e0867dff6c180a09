#pragma once
// The "True Peak" output ceiling as a mastering engineer relies on it: the factory "Default"
// preset driven 6 dB into a -1 dBTP ceiling with programme-like material, played through the
// processor's float entry as a host plays it, and read by the ideal band-limited measure of the
// test support (FFT resampling at sixteen times the rate). Shared by the quick cases and the
// long sweep.
#include "VantelProcessorFixture.h"

#include "IdealTruePeak.h"
#include "dsp/metering/MeterAnalyser.h"
#include "tools/common/ProgrammeSignal.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace truepeakceiling
{
/** Frames per host call. */
constexpr int hostBlock = 512;

constexpr double ceilingDb = -1.0;
constexpr double driveDb = 6.0;

/** Value of `outputLimit` for "True Peak". */
constexpr double truePeakMode = 1.0;

/** The qualities that run the true-peak limiter ("Low Latency" has no look-ahead and clips). */
constexpr int limitingQualities[] = { 0, 1, 2 };
constexpr double hostRates[] = { 44100.0, 48000.0, 96000.0, 192000.0 };

inline const char* qualityName (int q)
{
    static const char* const names[] = { "Eco", "Precise", "Insane", "Low Latency" };
    return names[q];
}

struct Rendered
{
    std::vector<double> left, right;
};

/** `seconds` of the programme through the processor's float entry at `rate`. */
inline Rendered render (OrvaneVantelAudioProcessor& processor, double rate, double seconds)
{
    const auto input = vantel::host::makeProgrammeSignal (rate, seconds);
    const int frames = input.getNumSamples();
    Rendered out { std::vector<double> ((size_t) frames), std::vector<double> ((size_t) frames) };
    juce::AudioBuffer<float> buffer (2, hostBlock);
    juce::MidiBuffer midi;
    for (int start = 0; start < frames; start += hostBlock)
    {
        const int n = std::min (hostBlock, frames - start);
        buffer.setSize (2, n, false, false, true);
        for (int ch = 0; ch < 2; ++ch)
            buffer.copyFrom (ch, 0, input, ch, start, n);
        processor.processBlock (buffer, midi);
        for (int i = 0; i < n; ++i)
        {
            out.left[(size_t) (start + i)] = buffer.getSample (0, i);
            out.right[(size_t) (start + i)] = buffer.getSample (1, i);
        }
    }
    return out;
}

/** Integrated loudness of a rendering, by the product's own meter. */
inline double integratedLufs (const Rendered& r, double rate)
{
    auto meter = std::make_unique<vantel::MeterAnalyser>();
    meter->prepare (rate);
    for (size_t i = 0; i < r.left.size(); ++i)
        meter->processLoudness (r.left[i], r.right[i]);
    return meter->integratedLoudness();
}

struct Fixture : VantelProcessorFixture
{
    /** Renders `seconds` of the "Default" preset at `qualityValue` and `rate`, driven into the
        ceiling, and checks the ideal reading, whole and per millisecond; the figures go to the
        log for the record. */
    void check (int qualityValue, double rate, double seconds)
    {
        SCOPED_TRACE (std::string (qualityName (qualityValue)) + " at " + std::to_string ((int) rate) + " Hz");
        processor = std::make_unique<InspectableVantelProcessor>();
        processor->setCurrentProgram (0);
        ASSERT_EQ (processor->getProgramName (0), "Default");
        set (quality, qualityValue);
        set (outputDrive, driveDb);
        set (outputCeilingTP, ceilingDb);
        set (outputLimit, truePeakMode);
        prepare (rate, hostBlock);

        const auto out = render (*processor, rate, seconds);
        const auto reading = truepeak::idealTruePeak (out.left, out.right, (size_t) (rate / 1000.0));
        int over = 0;
        for (double b : reading.blockPeaks)
            over += truepeak::toDb (b) > ceilingDb ? 1 : 0;
        std::printf ("%-8s %6d Hz, %g s: ideal true peak %.4f dBTP, %d ms over the ceiling; %.3f LUFS\n",
                     qualityName (qualityValue), (int) rate, seconds, truepeak::toDb (reading.peak), over,
                     integratedLufs (out, rate));
        std::fflush (stdout);
        EXPECT_LE (truepeak::toDb (reading.peak), ceilingDb);
        EXPECT_EQ (over, 0);
    }
};
} // namespace truepeakceiling
