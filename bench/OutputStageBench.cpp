// Throughput of the engine's output stage (drive, both output limiters, level matching, auto-pad
// measuring, bypass fade, pad and dither; the meter analyser is not fed) at 48 and 192 kHz, by
// output-limiter mode and quality. Reported as a multiple of real time: seconds of stereo audio
// processed per second of CPU time.
#include "dsp/engine/DynamicsEngine.h"
#include "dsp/output/OutputLimiter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <type_traits>
#include <vector>

namespace
{
// Programme-like level: peaks above the ceiling often enough to keep the dips busy.
std::vector<double> testSignal (int frames)
{
    std::vector<double> x (static_cast<std::size_t> (2 * frames));
    for (int i = 0; i < frames; ++i)
    {
        x[std::size_t (2 * i)] = 0.7 * std::sin (0.05 * i) + 0.4 * std::sin (0.31 * i);
        x[std::size_t (2 * i + 1)] = 0.6 * std::sin (0.07 * i) + 0.45 * std::sin (1.9 * i);
    }
    return x;
}

// Arguments: host rate, `outputLimit` mode, quality.
void BM_OutputStage (benchmark::State& state)
{
    const double rate = double (state.range (0));
    auto engine = std::make_unique<vantel::DynamicsEngine>();
    engine->quality = int32_t (state.range (2));
    for (auto& limiter : engine->outputLimiters)
    {
        limiter.limitMode = int32_t (state.range (1));
        limiter.ceiling = std::exp (-1.0 * vantel::dbToGainFactor);
    }
    engine->prepare (rate);
    engine->reset();
    engine->outputStage.ditherEnabled = true;

    const int frames = int (rate); // one second per iteration
    const auto signal = testSignal (frames);
    for (auto _ : state)
    {
        for (int start = 0; start + vantel::maxChunkFrames <= frames; start += vantel::maxChunkFrames)
        {
            vantel::SampleBlock main, chainDry, totalDry;
            main.count = vantel::maxChunkFrames;
            for (int i = 0; i < 2 * vantel::maxChunkFrames; ++i)
                main.data[i] = signal[std::size_t (2 * start + i)];
            chainDry = main;
            totalDry = main;
            engine->processOutputStereo (main, chainDry, totalDry, false, false);
            benchmark::DoNotOptimize (main.data[0]);
        }
    }
    state.counters["xRealTime"] = benchmark::Counter (double (state.iterations()), benchmark::Counter::kIsRate);
}

// The output limiter's four-times interpolation alone, one channel in chunks of the engine: the
// history push and the phase values of each chunk, in double ("Insane") or single precision.
template <typename Sample>
void BM_TruePeakPhases (benchmark::State& state)
{
    const double rate = 48000.0;
    auto limiter = std::make_unique<vantel::OutputLimiter>();
    auto& interpolator = [&]() -> vantel::TruePeakInterpolator<Sample>& {
        if constexpr (std::is_same_v<Sample, double>)
            return limiter->interpolator;
        else
            return limiter->interpolatorFloat;
    }();
    const int frames = int (rate);
    const auto signal = testSignal (frames);
    constexpr uint32_t run = vantel::TruePeakInterpolator<Sample>::maxRun;
    double phases[run][4];
    for (auto _ : state)
    {
        for (int start = 0; start + int (run) <= frames; start += int (run))
        {
            interpolator.push (signal.data() + 2 * start, 2, run);
            interpolator.phaseValues (run, phases);
            benchmark::DoNotOptimize (phases[0][1]);
        }
    }
    state.counters["xRealTime"] = benchmark::Counter (double (state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK (BM_TruePeakPhases<double>)->Name ("BM_TruePeakPhases/double")->Unit (benchmark::kMillisecond);
BENCHMARK (BM_TruePeakPhases<float>)->Name ("BM_TruePeakPhases/float")->Unit (benchmark::kMillisecond);

constexpr int pcm = 0, truePeak = 1;
constexpr int eco = 0, precise = 1, insane = 2;
BENCHMARK (BM_OutputStage)
    ->ArgNames ({ "rate", "mode", "quality" })
    ->Args ({ 48000, pcm, precise })
    ->Args ({ 48000, truePeak, eco })
    ->Args ({ 48000, truePeak, precise })
    ->Args ({ 48000, truePeak, insane })
    ->Args ({ 192000, pcm, precise })
    ->Args ({ 192000, truePeak, precise })
    ->Args ({ 192000, truePeak, insane })
    ->Unit (benchmark::kMillisecond);
} // namespace
