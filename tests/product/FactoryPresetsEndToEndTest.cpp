// The factory presets as a user hears them: each one, selected as a host program, runs a loud
// programme-like stereo signal through the processor's float entry in host-sized blocks, at two
// rates and in every quality. The output must stay finite, audible, under its ceiling (sample
// peak and, where "True Peak" is on, the peak between samples) and free of clicks. Switching
// presets or quality while audio runs must keep the output finite and under the ceiling.
#include "SignalHelpers.h"
#include "VantelProcessorFixture.h"

#include "dsp/output/OutputLimiter.h"
#include "tools/common/Programme.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
using testsignals::pi;

/** Number of factory presets, in program slots 0 upwards. */
constexpr int factoryPresets = 11;

/** Input peak over full scale, in dB: hot enough that every limiter has work to do. */
constexpr double inputPeakDb = 4.0;

/** Seconds of signal per preset, rate and quality (88 cases: short enough to keep the run brief,
    long enough for several beats and the limiters' release). */
constexpr double caseSeconds = 2.0;

/** Seconds of signal while the quality changes every half second. */
constexpr double switchingSeconds = 3.0;

/** Room over 0 dBFS for the sample peak: float rounding only. */
constexpr double samplePeakMargin = 1.0e-6;

/** Room over the "True Peak" ceiling for our own 4x estimate, in dB. */
constexpr double truePeakMarginDb = 0.1;

/** Output RMS that still counts as sound, in dBFS. */
constexpr double silenceDb = -60.0;

/** How many times the input's largest sample-to-sample step around the same stretch the output's
    may be. Measured over every preset, rate and quality the ratio stays under 1.45 (the highest
    with the loudest make-up gain); three times leaves room and still catches a discontinuity,
    which stands far out from the steps of the music around it. */
constexpr double clickFactor = 3.0;

/** The shared stereo programme, scaled so the loudest sample is at `inputPeakDb`. */
std::vector<std::vector<float>> programmeSignal (double rate, int frames)
{
    const auto groove = vantel::programme::grooveAtPeak (rate, (size_t) frames, gainOf (inputPeakDb));
    std::vector<std::vector<float>> out;
    for (const auto* channel : { &groove.left, &groove.right })
        out.emplace_back (channel->begin(), channel->end());
    return out;
}

/** Frames per window of the click check. */
constexpr int clickWindow = 1024;

/** The largest ratio, over windows of `clickWindow` output frames, of the output's largest
    sample-to-sample step to the input's largest step around the same stretch of signal (the
    input shifted by `latency`, one window either side for the limiters' look-ahead). A
    discontinuity stands out from the steps the music around it takes. */
double largestStepRatio (const std::vector<std::vector<float>>& input, const std::vector<std::vector<float>>& output,
                         int latency)
{
    const int frames = (int) output[0].size();
    auto stepIn = [] (const std::vector<std::vector<float>>& x, int from, int to) {
        double step = 0.0;
        from = std::max (from, 1);
        to = std::min (to, (int) x[0].size());
        for (auto& c : x)
            for (int i = from; i < to; ++i)
                step = std::max (step, std::abs ((double) c[(size_t) i] - (double) c[(size_t) i - 1]));
        return step;
    };
    double ratio = 0.0;
    for (int start = latency + clickWindow; start + 2 * clickWindow <= frames; start += clickWindow)
    {
        const double out = stepIn (output, start, start + clickWindow);
        const double in = stepIn (input, start - latency - clickWindow, start - latency + 2 * clickWindow);
        ratio = std::max (ratio, out / std::max (in, 1.0e-9));
    }
    return ratio;
}

double samplePeak (const std::vector<std::vector<float>>& x)
{
    double peak = 0.0;
    for (auto& c : x)
        for (float v : c)
            peak = std::max (peak, (double) std::abs (v));
    return peak;
}

double rmsDb (const std::vector<std::vector<float>>& x)
{
    double sum = 0.0;
    size_t n = 0;
    for (auto& c : x)
        for (float v : c)
        {
            sum += (double) v * v;
            ++n;
        }
    return 10.0 * std::log10 (sum / (double) std::max<size_t> (n, 1) + 1.0e-30);
}

/** Half-length of the interpolating kernel, in input samples. Shorter kernels ripple enough to
    read about 0.1 dB high on limited programme near the ceiling. */
constexpr int sincHalf = 128;

/** Interpolation phases between two samples (4x oversampling). */
constexpr int tpFactor = 4;

/** Blackman-windowed sinc taps for the three in-between phases of a 4x interpolation. */
std::vector<std::vector<double>> interpolationKernels()
{
    std::vector<std::vector<double>> kernels;
    for (int phase = 1; phase < tpFactor; ++phase)
    {
        std::vector<double> taps (2 * sincHalf);
        const double frac = (double) phase / tpFactor;
        for (int j = 0; j < 2 * sincHalf; ++j)
        {
            const double d = (j - sincHalf + 1) - frac;   // tap j is sample i + (j - sincHalf + 1)
            const double sinc = std::sin (pi * d) / (pi * d);
            const double w = (d + sincHalf) / (2.0 * sincHalf);   // position in the window, (0, 1)
            const double window = 0.42 - 0.5 * std::cos (2.0 * pi * w) + 0.08 * std::cos (4.0 * pi * w);
            taps[(size_t) j] = sinc * window;
        }
        kernels.push_back (taps);
    }
    return kernels;
}

/** The true peak estimated with 4x windowed-sinc interpolation; only neighbourhoods of samples
    within 6 dB of `nearLevel` are interpolated (peaks between samples rise no more than that). */
double truePeak (const std::vector<std::vector<float>>& x, double nearLevel)
{
    static const auto kernels = interpolationKernels();
    double peak = samplePeak (x);
    const double threshold = nearLevel * 0.5;
    for (auto& c : x)
    {
        const int n = (int) c.size();
        for (int i = sincHalf; i + sincHalf < n; ++i)
        {
            if (std::abs (c[(size_t) i]) < threshold && std::abs (c[(size_t) i + 1]) < threshold)
                continue;
            for (auto& taps : kernels)
            {
                double v = 0.0;
                for (int j = 0; j < 2 * sincHalf; ++j)
                    v += taps[(size_t) j] * c[(size_t) (i + j - sincHalf + 1)];
                peak = std::max (peak, std::abs (v));
            }
        }
    }
    return peak;
}

double toDb (double gain)
{
    return 20.0 * std::log10 (std::max (gain, 1.0e-12));
}

/** Value of `quality` for "Low Latency". */
constexpr int lowLatencyQuality = 3;

const char* const qualityNames[] = { "Eco", "Precise", "Insane", "Low Latency" };

/** Feeds `input` through the processor's float entry in host blocks; `beforeBlock` runs before
    each block with its first frame. Returns the output. */
template <typename BeforeBlock>
std::vector<std::vector<float>> run (OrvaneVantelAudioProcessor& processor, const std::vector<std::vector<float>>& input,
                                     BeforeBlock&& beforeBlock)
{
    const int frames = (int) input[0].size();
    std::vector<std::vector<float>> output (2, std::vector<float> ((size_t) frames));
    juce::AudioBuffer<float> buffer (2, hostBlock);
    juce::MidiBuffer midi;
    for (int start = 0; start < frames; start += hostBlock)
    {
        const int n = std::min (hostBlock, frames - start);
        beforeBlock (start);
        buffer.setSize (2, n, false, false, true);
        for (int ch = 0; ch < 2; ++ch)
            std::copy_n (input[(size_t) ch].data() + start, n, buffer.getWritePointer (ch));
        processor.processBlock (buffer, midi);
        for (int ch = 0; ch < 2; ++ch)
            std::copy_n (buffer.getReadPointer (ch), n, output[(size_t) ch].data() + start);
    }
    return output;
}

bool allFinite (const std::vector<std::vector<float>>& x)
{
    for (auto& c : x)
        for (float v : c)
            if (! std::isfinite (v))
                return false;
    return true;
}
} // namespace

//==================================================================================================

using FactoryPresetsEndToEnd = VantelProcessorFixture;

TEST_F (FactoryPresetsEndToEnd, EveryPresetAtEveryRateAndQualityStaysCleanAndUnderItsCeiling)
{
    for (double rate : { 44100.0, 96000.0 })
    {
        const auto input = programmeSignal (rate, (int) (rate * caseSeconds));

        for (int q = 0; q < 4; ++q)
            for (int preset = 0; preset < factoryPresets; ++preset)
            {
                const std::string name = processor->getProgramName (preset).toStdString();
                SCOPED_TRACE (name + " @ " + std::to_string ((int) rate) + " Hz, " + qualityNames[q]);

                // A fresh processor per case: no state carried over from the previous one.
                processor = std::make_unique<InspectableVantelProcessor>();
                processor->setCurrentProgram (preset);
                set (quality, q);
                prepare (rate, hostBlock);
                ASSERT_EQ (engine().quality, q);

                const auto& limiter = engine().outputLimiters[0];
                const int mode = limiter.limitMode;
                const double ceiling = limiter.ceiling;

                const auto output = run (*processor, input, [] (int) {});

                ASSERT_TRUE (allFinite (output));
                EXPECT_GT (rmsDb (output), silenceDb);
                EXPECT_LE (largestStepRatio (input, output, processor->getLatencySamples()), clickFactor);

                // In "Low Latency" nothing is delayed and "True Peak" clips at its ceiling like
                // "PCM": the samples hold the ceiling, the peaks between them are not looked for.
                const bool clips = mode == vantel::OutputLimiter::pcm
                                   || (mode == vantel::OutputLimiter::truePeak && q == lowLatencyQuality);
                const bool holdsCeiling = mode == vantel::OutputLimiter::pcm || mode == vantel::OutputLimiter::truePeak;
                if (holdsCeiling)
                {
                    const double peak = samplePeak (output);
                    EXPECT_LE (peak, 1.0 + samplePeakMargin) << toDb (peak) << " dBFS";
                    if (clips)
                    {
                        EXPECT_LE (peak, ceiling + samplePeakMargin) << toDb (peak) << " dBFS against " << toDb (ceiling);
                    }
                }
                if (holdsCeiling && ! clips)
                {
                    const double tp = truePeak (output, ceiling);
                    EXPECT_LE (toDb (tp), toDb (ceiling) + truePeakMarginDb) << "ceiling " << toDb (ceiling) << " dBTP";
                }
            }
    }
}

TEST_F (FactoryPresetsEndToEnd, SwitchingPresetsDuringPlaybackStaysFiniteAndUnderTheCeiling)
{
    for (double rate : { 44100.0, 96000.0 })
    {
        SCOPED_TRACE (std::to_string ((int) rate) + " Hz");
        processor = std::make_unique<InspectableVantelProcessor>();
        prepare (rate, hostBlock);

        const int blocksPerSwitch = (int) (0.5 * rate) / hostBlock;
        const int switches = 2 * factoryPresets;   // every preset twice, each from another one
        const auto input = programmeSignal (rate, switches * blocksPerSwitch * hostBlock);

        // Per block: whether the limiter held a ceiling at or under 0 dBFS during it.
        std::vector<bool> limited;
        const auto output = run (*processor, input, [&] (int start) {
            const int block = start / hostBlock;
            if (block % blocksPerSwitch == 0)
                processor->setCurrentProgram ((block / blocksPerSwitch * 5) % factoryPresets);
            limited.push_back (engine().outputLimiters[0].limitMode != vantel::OutputLimiter::off);
        });

        ASSERT_TRUE (allFinite (output));

        // The ceiling holds in blocks whose own signal, and all that the latency still holds back,
        // went through a limiter that was on.
        const int latencyBlocks = processor->getLatencySamples() / hostBlock + 1;
        for (size_t block = 0; block < limited.size(); ++block)
        {
            bool on = true;
            for (int back = 0; back <= latencyBlocks && back <= (int) block; ++back)
                on = on && limited[block - (size_t) back];
            if (! on)
                continue;
            for (auto& c : output)
                for (size_t i = block * hostBlock; i < (block + 1) * hostBlock && i < c.size(); ++i)
                    ASSERT_LE (std::abs (c[i]), 1.0 + samplePeakMargin) << "block " << block << " frame " << i;
        }
    }
}

TEST_F (FactoryPresetsEndToEnd, SwitchingQualityDuringPlaybackStaysFiniteAndUnderTheCeiling)
{
    for (double rate : { 44100.0, 96000.0 })
        for (int preset : { 0, 4 })   // one "True Peak" and one "PCM" preset
        {
            const std::string name = processor->getProgramName (preset).toStdString();
            SCOPED_TRACE (name + " @ " + std::to_string ((int) rate) + " Hz");
            processor = std::make_unique<InspectableVantelProcessor>();
            processor->setCurrentProgram (preset);
            prepare (rate, hostBlock);
            const auto& limiter = engine().outputLimiters[0];
            ASSERT_NE (limiter.limitMode, vantel::OutputLimiter::off);

            const int blocksPerSwitch = (int) (0.5 * rate) / hostBlock;
            const auto input = programmeSignal (rate, (int) (rate * switchingSeconds));
            const int order[] = { 0, 2, 1, 0, 1, 2 };   // Eco, Insane, Precise, ...
            const auto output = run (*processor, input, [&] (int start) {
                const int block = start / hostBlock;
                if (block % blocksPerSwitch == 0)
                    set (quality, order[(block / blocksPerSwitch) % 6]);
            });

            ASSERT_TRUE (allFinite (output));
            const double peak = samplePeak (output);
            EXPECT_LE (peak, 1.0 + samplePeakMargin) << toDb (peak) << " dBFS";
            if (limiter.limitMode == vantel::OutputLimiter::pcm)
                EXPECT_LE (peak, limiter.ceiling + samplePeakMargin) << toDb (peak) << " dBFS";
            else
            {
                const double tp = truePeak (output, limiter.ceiling);
                EXPECT_LE (toDb (tp), toDb (limiter.ceiling) + truePeakMarginDb) << "ceiling " << toDb (limiter.ceiling) << " dBTP";
            }
        }
}
