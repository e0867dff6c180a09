#include "dsp/modules/CompressorLanes.h"
#include "dsp/modules/CompressorState.h"
#include "dsp/modules/LevelMath.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
using namespace vantel;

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
        s.setSampleRate (rate);
        s.setTimeConstants (0.01, 0.2);
        s.setThresholdRatio (dbToGain (-24.0), 4.0);
        s.reset();
    }
    MonoSampleBlock lanes[2];
    double phase = 0.0;
    int64_t frames = 0;
    for (auto _ : state)
    {
        for (int k = 0; k < 2; ++k)
        {
            lanes[k].count = 32;
            for (int i = 0; i < 32; ++i)
                lanes[k].data[i] = 0.5 * std::sin (phase + 0.01 * i + k) * (1.0 + 0.5 * std::sin (0.001 * (phase + i)));
        }
        phase += 0.32;
        compressLanes (states, outputs, lanes[0], lanes[1], true);
        benchmark::DoNotOptimize (lanes[0].data[0]);
        frames += 32;
    }
    state.counters["xRealTime"] = benchmark::Counter (static_cast<double> (frames) / rate, benchmark::Counter::kIsRate);
}
BENCHMARK (compressorLanes)->DenseRange (0, 4)->ArgName ("mode");
} // namespace
