#include "dsp/core/SampleBlock.h"
#include "dsp/modules/PeakLimiterState.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

// The stereo peak limiter alone at a 192 kHz chain rate (Precise, 3x lookahead), on blocks of 32
// frames of full-scale noise driven well over the threshold. Counter "realTime": seconds of
// audio processed per second, the multiple of real time.
namespace
{
constexpr double benchChainRate = 192000.0;

void peakLimiter (benchmark::State& state)
{
    auto pl = std::make_unique<vantel::PeakLimiterState>();
    pl->lookahead = 3.0;
    pl->setMultiband (state.range (0) != 0);
    pl->brickwall = true;
    pl->linked = true;
    pl->setThreshold (-12.0, 0.0, false);
    pl->setSampleRate (benchChainRate, 1);
    pl->setRelease (50.0, benchChainRate);
    pl->reset();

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
        pl->process (block, gains);
        benchmark::DoNotOptimize (block.data[0]);
    }
    state.counters["realTime"] = benchmark::Counter (static_cast<double> (state.iterations()) * 32.0 / benchChainRate,
                                                     benchmark::Counter::kIsRate);
}
} // namespace

BENCHMARK (peakLimiter)->Arg (0)->Arg (1)->ArgName ("multiband");
