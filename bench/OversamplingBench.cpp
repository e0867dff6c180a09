// Throughput of the oversampling round trip (up-sampling then down-sampling, stereo) at the
// factors a 48 kHz host gets: 2x "Eco", 4x "Precise", 8x "Insane". Reported as a multiple of
// real time: seconds of 48 kHz stereo audio processed per second of CPU time.
#include "dsp/core/OversamplingStages.h"
#include "dsp/core/SampleBlock.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
constexpr double hostRate = 48000.0;
constexpr int chunkFrames = vantel::maxChunkFrames;
constexpr int maxFactor = 8;
// One second of audio per iteration keeps the counter independent of the chunk size.
constexpr int framesPerIteration = 48000;

std::vector<double> testInput()
{
    std::vector<double> x (2 * chunkFrames);
    for (int i = 0; i < chunkFrames; ++i)
    {
        x[2 * i] = 0.5 * std::sin (0.05 * i);
        x[2 * i + 1] = 0.5 * std::cos (0.03 * i);
    }
    return x;
}

template <typename Group>
void roundTrip (benchmark::State& state, Group& g)
{
    const auto input = testInput();
    double upsampled[2 * maxFactor * chunkFrames];
    double output[2 * chunkFrames];
    for (auto _ : state)
    {
        for (int done = 0; done < framesPerIteration; done += chunkFrames)
        {
            g.upStereo.upsampleStereo (input.data(), upsampled, chunkFrames);
            g.downStereo.downsampleStereo (upsampled, output, chunkFrames);
            benchmark::DoNotOptimize (output);
        }
    }
    state.counters["xRealTime"] = benchmark::Counter (framesPerIteration / hostRate * state.iterations(),
                                                      benchmark::Counter::kIsRate);
}

// The stages a 48 kHz host runs: "Eco" 2x (345 taps), "Precise" 4x (689), "Insane" 8x (1377).
void BM_RoundTrip2x (benchmark::State& state)
{
    auto g = std::make_unique<vantel::HalfbandStageGroup>();
    g->upStereo.initStereo (345, 2.0);
    g->downStereo.initStereo (345, 1.0);
    g->downStereo.setUpDecimator();
    roundTrip (state, *g);
}

void BM_RoundTrip4x (benchmark::State& state)
{
    auto g = std::make_unique<vantel::PolyphaseStageGroup>();
    g->upStereo.initStereo4x (689);
    g->downStereo.initStereo (689, 4);
    roundTrip (state, *g);
}

void BM_RoundTrip8x (benchmark::State& state)
{
    auto g = std::make_unique<vantel::PolyphaseStageGroup>();
    g->upStereo.initStereo8x (1377);
    g->downStereo.initStereo (1377, 8);
    roundTrip (state, *g);
}
} // namespace

BENCHMARK (BM_RoundTrip2x)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_RoundTrip4x)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_RoundTrip8x)->Unit (benchmark::kMillisecond);
