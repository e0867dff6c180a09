// Throughput of the oversampling round trip (up-sampling then down-sampling, stereo and mono) and
// of the interpolators and the decimators alone, at the factors a 48 kHz host gets: 2x "Eco", 4x
// "Precise", 8x "Insane". Reported as a multiple of real time: seconds of 48 kHz audio processed
// per second of CPU time.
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

// Lanes 2: the stereo stages on interleaved frames; 1: the mono stages on the same values.
template <int Lanes, typename Group>
void upsample (Group& g, const double* in, double* out)
{
    if constexpr (Lanes == 2)
        g.upStereo.upsampleStereo (in, out, chunkFrames);
    else
        g.upMono.upsampleMono (in, out, chunkFrames);
}

template <int Lanes, typename Group>
void downsample (Group& g, const double* in, double* out)
{
    if constexpr (Lanes == 2)
        g.downStereo.downsampleStereo (in, out, chunkFrames);
    else
        g.downMono.downsampleMono (in, out, chunkFrames);
}

// Runs `chunk` (one chunk of host frames) over one second of audio per iteration and reports the
// multiple of real time.
template <typename Chunk>
void perSecond (benchmark::State& state, Chunk chunk)
{
    for (auto _ : state)
        for (int done = 0; done < framesPerIteration; done += chunkFrames)
            chunk();
    state.counters["xRealTime"] = benchmark::Counter (framesPerIteration / hostRate * state.iterations(),
                                                      benchmark::Counter::kIsRate);
}

template <int Lanes, typename Group>
void roundTrip (benchmark::State& state, Group& g)
{
    const auto input = testInput();
    double upsampled[2 * maxFactor * chunkFrames];
    double output[2 * chunkFrames];
    perSecond (state, [&] {
        upsample<Lanes> (g, input.data(), upsampled);
        downsample<Lanes> (g, upsampled, output);
        benchmark::DoNotOptimize (output);
    });
}

// The decimators alone, on a block of up-sampled programme: the stages after the module chain.
template <int Lanes, typename Group>
void decimate (benchmark::State& state, Group& g)
{
    const auto input = testInput();
    std::vector<double> upsampled (static_cast<std::size_t> (2 * maxFactor * chunkFrames));
    double output[2 * chunkFrames];
    upsample<Lanes> (g, input.data(), upsampled.data());
    perSecond (state, [&] {
        downsample<Lanes> (g, upsampled.data(), output);
        benchmark::DoNotOptimize (output);
    });
}

// The interpolators alone: the stages before the module chain.
template <int Lanes, typename Group>
void interpolate (benchmark::State& state, Group& g)
{
    const auto input = testInput();
    std::vector<double> upsampled (static_cast<std::size_t> (2 * maxFactor * chunkFrames));
    perSecond (state, [&] {
        upsample<Lanes> (g, input.data(), upsampled.data());
        benchmark::DoNotOptimize (upsampled.data());
    });
}

// The stages a 48 kHz host runs: "Eco" 2x (345 taps), "Precise" 4x (689), "Insane" 8x (1377).
std::unique_ptr<vantel::HalfbandStageGroup> twoTimes()
{
    auto g = std::make_unique<vantel::HalfbandStageGroup>();
    g->upStereo.initStereo (345, 2.0);
    g->downStereo.initStereo (345, 1.0);
    g->downStereo.setUpDecimator();
    g->upMono.initMono (345, 2.0);
    g->downMono.initMono (345, 1.0);
    g->downMono.setUpDecimator();
    return g;
}

std::unique_ptr<vantel::PolyphaseStageGroup> fourTimes()
{
    auto g = std::make_unique<vantel::PolyphaseStageGroup>();
    g->upStereo.initStereo4x (689);
    g->downStereo.initStereo (689, 4);
    g->upMono.initMono4x (689, vantel::SincWindow::BlackmanHarris7, 0);
    g->downMono.initMono (689, 4);
    return g;
}

std::unique_ptr<vantel::PolyphaseStageGroup> eightTimes()
{
    auto g = std::make_unique<vantel::PolyphaseStageGroup>();
    g->upStereo.initStereo8x (1377);
    g->downStereo.initStereo (1377, 8);
    g->upMono.initMono8x (1377);
    g->downMono.initMono (1377, 8);
    return g;
}

// Each bench on the stages one builder makes.
template <int Lanes, auto build>
void BM_RoundTrip (benchmark::State& state)
{
    roundTrip<Lanes> (state, *build());
}

template <int Lanes, auto build>
void BM_Interpolate (benchmark::State& state)
{
    interpolate<Lanes> (state, *build());
}

template <int Lanes, auto build>
void BM_Decimate (benchmark::State& state)
{
    decimate<Lanes> (state, *build());
}
} // namespace

BENCHMARK (BM_RoundTrip<2, twoTimes>)->Name ("BM_RoundTrip2x")->Unit (benchmark::kMillisecond);
BENCHMARK (BM_RoundTrip<2, fourTimes>)->Name ("BM_RoundTrip4x")->Unit (benchmark::kMillisecond);
BENCHMARK (BM_RoundTrip<2, eightTimes>)->Name ("BM_RoundTrip8x")->Unit (benchmark::kMillisecond);
BENCHMARK (BM_RoundTrip<1, twoTimes>)->Name ("BM_RoundTripMono2x")->Unit (benchmark::kMillisecond);
BENCHMARK (BM_RoundTrip<1, fourTimes>)->Name ("BM_RoundTripMono4x")->Unit (benchmark::kMillisecond);
BENCHMARK (BM_RoundTrip<1, eightTimes>)->Name ("BM_RoundTripMono8x")->Unit (benchmark::kMillisecond);
BENCHMARK (BM_Interpolate<2, twoTimes>)->Name ("BM_Interpolate2x")->Unit (benchmark::kMillisecond);
BENCHMARK (BM_Interpolate<2, fourTimes>)->Name ("BM_Interpolate4x")->Unit (benchmark::kMillisecond);
BENCHMARK (BM_Interpolate<2, eightTimes>)->Name ("BM_Interpolate8x")->Unit (benchmark::kMillisecond);
BENCHMARK (BM_Interpolate<1, twoTimes>)->Name ("BM_InterpolateMono2x")->Unit (benchmark::kMillisecond);
BENCHMARK (BM_Interpolate<1, fourTimes>)->Name ("BM_InterpolateMono4x")->Unit (benchmark::kMillisecond);
BENCHMARK (BM_Interpolate<1, eightTimes>)->Name ("BM_InterpolateMono8x")->Unit (benchmark::kMillisecond);
BENCHMARK (BM_Decimate<2, twoTimes>)->Name ("BM_Decimate2x")->Unit (benchmark::kMillisecond);
BENCHMARK (BM_Decimate<2, fourTimes>)->Name ("BM_Decimate4x")->Unit (benchmark::kMillisecond);
BENCHMARK (BM_Decimate<2, eightTimes>)->Name ("BM_Decimate8x")->Unit (benchmark::kMillisecond);
BENCHMARK (BM_Decimate<1, twoTimes>)->Name ("BM_DecimateMono2x")->Unit (benchmark::kMillisecond);
BENCHMARK (BM_Decimate<1, fourTimes>)->Name ("BM_DecimateMono4x")->Unit (benchmark::kMillisecond);
BENCHMARK (BM_Decimate<1, eightTimes>)->Name ("BM_DecimateMono8x")->Unit (benchmark::kMillisecond);
