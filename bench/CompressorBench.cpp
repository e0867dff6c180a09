#include "dsp/modules/CompressorLanes.h"
#include "dsp/modules/CompressorState.h"
#include "dsp/modules/LevelMath.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
using namespace vantel;

// The programme is computed before the timed loop (a loop of this many blocks of 32 frames,
// played over and over), so that the figure is the compressor's alone.
constexpr int programmeBlocks = 256;

// Both compressor lanes on a stereo programme-like signal at a 192 kHz chain rate, reported as
// a multiple of real time ("xRealTime" counter).
void compressorLanes (benchmark::State& state)
{
    constexpr double rate = 192000.0;
    CompressorState states[2];
    CompressorOutput outputs[2];
    for (auto& s : states)
    {
        s.mode = static_cast<int32_t> (state.range (0));
        s.prepare (rate);
        s.setTimeConstants (0.01, 0.2);
        s.setThresholdRatio (dbToGain (-24.0), 4.0);
        s.reset();
    }
    std::vector<MonoSampleBlock> programme (2 * programmeBlocks);
    for (int b = 0; b < programmeBlocks; ++b)
    {
        const double phase = 0.32 * b;
        for (int k = 0; k < 2; ++k)
        {
            MonoSampleBlock& lane = programme[static_cast<std::size_t> (2 * b + k)];
            lane.count = 32;
            for (int i = 0; i < 32; ++i)
                lane.data[i] = 0.5 * std::sin (phase + 0.01 * i + k) * (1.0 + 0.5 * std::sin (0.001 * (phase + i)));
        }
    }
    MonoSampleBlock lanes[2];
    int64_t frames = 0;
    int b = 0;
    for (auto _ : state)
    {
        lanes[0] = programme[static_cast<std::size_t> (2 * b)];
        lanes[1] = programme[static_cast<std::size_t> (2 * b + 1)];
        b = (b + 1) % programmeBlocks;
        compressLanes (states, outputs, lanes[0], lanes[1], true);
        benchmark::DoNotOptimize (lanes[0].data[0]);
        frames += 32;
    }
    state.counters["xRealTime"] = benchmark::Counter (static_cast<double> (frames) / rate, benchmark::Counter::kIsRate);
}
BENCHMARK (compressorLanes)->DenseRange (0, 4)->ArgName ("mode");
} // namespace
