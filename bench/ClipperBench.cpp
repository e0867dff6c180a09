#include "dsp/modules/ClipperStage.h"
#include "dsp/modules/LevelMath.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

// The clipper alone on stereo blocks of 32 frames at a chain rate of 192 kHz, driven 12 dB over
// its threshold. The counter "realTime" is seconds of audio processed per second: the multiple of
// real time. Arguments: mode, separation in percent, own oversampling.
namespace
{
constexpr double chainRate = 192000.0;

void clipper (benchmark::State& state)
{
    auto stage = std::make_unique<vantel::ClipperStage> (state.range (2) != 0);
    stage->setSampleRate (chainRate, false);
    stage->reset();
    stage->mode = (int32_t) state.range (0);
    stage->separation = (double) state.range (1) / 100.0;
    stage->setThreshold (vantel::dbToGain (-12.0), vantel::dbToGain (-12.0), vantel::dbToGain (3.0));
    stage->linked = true;

    std::mt19937 gen (1);
    std::uniform_real_distribution<double> dist (-1.0, 1.0);
    vantel::SampleBlock source {};
    source.count = 32;
    for (double& v : source.data)
        v = dist (gen);

    vantel::SampleBlock block {}, gains {};
    for (auto _ : state)
    {
        block = source;
        gains.count = 32;
        stage->process (block, gains);
        benchmark::DoNotOptimize (block.data[0]);
    }
    state.counters["realTime"] = benchmark::Counter ((double) state.iterations() * 32.0 / chainRate, benchmark::Counter::kIsRate);
}
} // namespace

BENCHMARK (clipper)
    ->Args ({ 0, 100, 0 })->Args ({ 0, 100, 1 })->Args ({ 0, 50, 0 })
    ->Args ({ 1, 100, 0 })->Args ({ 2, 100, 0 })->Args ({ 2, 0, 1 })
    ->ArgNames ({ "mode", "separation", "own2x" });
