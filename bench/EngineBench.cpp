// The whole engine as the product runs it (input guard, latency pad, road, output stage and
// meter analysis with an editor open), every module on with the "Default" preset's settings,
// on loud programme, per quality and host rate, for a stereo and a mono bus. Reported as a
// multiple of real time on one core: seconds of audio processed per second of CPU time.
#include "tests/support/EngineHelpers.h"

#include "dsp/core/SimdLevel.h"
#include "tools/common/SimdFromEnvironment.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace
{
// VANTEL_SIMD=sse2 runs the benches on the baseline kernels, to compare with the wider ones.
[[maybe_unused]] const bool simdLimited = vantel::tools::limitSimdFromEnvironment();

constexpr int chunkFrames = vantel::maxChunkFrames;
// A loop of programme this many chunks long is played over and over.
constexpr int programmeChunks = 64;
// Chunks per iteration: about a quarter of a second at 44.1 kHz.
constexpr int chunksPerIteration = 344;

/** Programme: a sum of random sines in each channel, peaking a few dB over full scale so that
    every module works. */
std::vector<double> programmeFrames()
{
    constexpr int partials = 24;
    constexpr double level = 3.0 / partials;
    std::mt19937 gen (7);
    std::uniform_real_distribution<double> frequency (0.0, 0.2);  // cycles per sample
    std::uniform_real_distribution<double> phase (0.0, 6.283185307179586);
    std::vector<double> frames (2 * programmeChunks * chunkFrames, 0.0);
    for (int lane = 0; lane < 2; ++lane)
        for (int p = 0; p < partials; ++p)
        {
            const double f = frequency (gen) * 6.283185307179586;
            const double ph = phase (gen);
            for (int i = 0; i < programmeChunks * chunkFrames; ++i)
                frames[2 * i + lane] += level * std::sin (f * i + ph);
        }
    return frames;
}

void runEngine (benchmark::State& state, bool stereoBus)
{
    const auto quality = static_cast<int32_t> (state.range (0));
    const auto rate = static_cast<double> (state.range (1));
    auto e = enginetest::makeEngine (quality, rate);
    const auto frames = programmeFrames();

    enginetest::ProductLoop loop { *e };
    for (auto _ : state)
    {
        for (int k = 0; k < chunksPerIteration; ++k)
        {
            const double* in = frames.data() + 2 * chunkFrames * (k % programmeChunks);
            if (stereoBus)
            {
                vantel::SampleBlock block {};
                block.count = chunkFrames;
                std::copy (in, in + 2 * chunkFrames, block.data);
                loop.stereoChunk (block);
                benchmark::DoNotOptimize (block.data[0]);
            }
            else
            {
                vantel::MonoSampleBlock block {};
                block.count = chunkFrames;
                for (int i = 0; i < chunkFrames; ++i)
                    block.data[i] = in[2 * i];
                loop.monoChunk (block);
                benchmark::DoNotOptimize (block.data[0]);
            }
        }
    }
    const double secondsPerIteration = chunksPerIteration * chunkFrames / rate;
    state.counters["xRealTime"] = benchmark::Counter (secondsPerIteration * static_cast<double> (state.iterations()),
                                                      benchmark::Counter::kIsRate);
    state.SetLabel (enginetest::label (quality, rate) + ", " + vantel::simd::name (vantel::simd::active()));
}

void BM_EngineStereo (benchmark::State& state) { runEngine (state, true); }
void BM_EngineMono (benchmark::State& state) { runEngine (state, false); }

/** Every quality at 44.1, 48, 96 and 192 kHz. */
void qualitiesAndRates (benchmark::internal::Benchmark* b)
{
    for (int64_t quality : { 0, 1, 2, 3 })
        for (int64_t rate : { 44100, 48000, 96000, 192000 })
            b->Args ({ quality, rate });
    b->Unit (benchmark::kMillisecond)->MinTime (0.2);
}
} // namespace

BENCHMARK (BM_EngineStereo)->Apply (qualitiesAndRates);
BENCHMARK (BM_EngineMono)->Apply (qualitiesAndRates);
