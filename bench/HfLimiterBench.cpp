#include "dsp/modules/HfLimiterState.h"
#include "dsp/modules/LevelMath.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

// The HF limiter alone on stereo blocks of 32 frames at a chain rate of 192 kHz. The counter
// "realTime" is seconds of audio processed per second: the multiple of real time.
namespace
{
constexpr double chainRate = 192000.0;

void hfLimiter (benchmark::State& state)
{
    auto hf = std::make_unique<vantel::HfLimiterState>();
    hf->setSampleRate (chainRate);
    hf->setFrequency (5000.0, chainRate);
    hf->reset();
    hf->mode = (int32_t) state.range (0);
    hf->threshold[0] = hf->threshold[1] = vantel::dbToGain (-20.0);
    hf->range[0] = hf->range[1] = vantel::dbToGain (-12.0);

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
        hf->process (block, gains);
        benchmark::DoNotOptimize (block.data[0]);
    }
    state.counters["realTime"] = benchmark::Counter ((double) state.iterations() * 32.0 / chainRate, benchmark::Counter::kIsRate);
}
} // namespace

BENCHMARK (hfLimiter)->Arg (0)->Arg (1)->Arg (2)->ArgName ("mode");
