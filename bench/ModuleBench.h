#pragma once

#include "dsp/core/SampleBlock.h"

#include <benchmark/benchmark.h>

#include <random>

// Shared by the module benches: a module alone on stereo blocks of 32 frames of full-scale noise.
namespace modulebench
{
/** Chain rate of the module benches, Hz. */
constexpr double chainRate = 192000.0;

/** Runs `process (block, gains)` once per iteration on the same noise block and reports the
    counter "xRealTime": seconds of audio processed per second, the multiple of real time. */
template <typename Process>
void runOnNoise (benchmark::State& state, Process&& process)
{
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
        process (block, gains);
        benchmark::DoNotOptimize (block.data[0]);
    }
    state.counters["xRealTime"] = benchmark::Counter ((double) state.iterations() * 32.0 / chainRate, benchmark::Counter::kIsRate);
}
} // namespace modulebench
