#include "dsp/modules/CompressorLanes.h"
#include "dsp/modules/CompressorState.h"
#include "dsp/modules/LevelMath.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{
using namespace vantel;

// The programme is computed before the timed loop (a loop of this many blocks of 32 frames,
// played over and over), so that the figure is the compressor's alone.
constexpr int programmeBlocks = 256;

// The timed loop: the programme's blocks (lane 0, lane 1 in turn) through both lanes, linked,
// over and over.
void runLinked (benchmark::State& state, CompressorState (&states)[2], const std::vector<MonoSampleBlock>& programme,
                double rate)
{
    CompressorOutput outputs[2];
    MonoSampleBlock lanes[2];
    const std::size_t blocks = programme.size() / 2;
    int64_t frames = 0;
    std::size_t b = 0;
    for (auto _ : state)
    {
        lanes[0] = programme[2 * b];
        lanes[1] = programme[2 * b + 1];
        b = (b + 1) % blocks;
        compressLanes (states, outputs, lanes[0], lanes[1], true);
        benchmark::DoNotOptimize (lanes[0].data[0]);
        frames += 32;
    }
    state.counters["xRealTime"] = benchmark::Counter (static_cast<double> (frames) / rate, benchmark::Counter::kIsRate);
}

// Both compressor lanes on a stereo programme-like signal at a 192 kHz chain rate, reported as
// a multiple of real time ("xRealTime" counter).
void compressorLanes (benchmark::State& state)
{
    constexpr double rate = 192000.0;
    CompressorState states[2];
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
    runLinked (state, states, programme, rate);
}
BENCHMARK (compressorLanes)->DenseRange (0, 4)->ArgName ("mode");

// Both lanes in "Zirra" with the "Default" preset's settings (0 dB, ratio 2, 50/100 ms) at the
// 192 kHz chain rate of "Precise" at 48 kHz, on programme like the engine bench's (random sines
// per lane, peaking a few dB over full scale, below a fifth of the host rate), so that the
// detector takes its branches about as often as in the engine.
void compressorLanesDefault (benchmark::State& state)
{
    constexpr double rate = 192000.0;
    constexpr double oversampling = 4.0;
    constexpr int partials = 24;
    constexpr double level = 3.0 / partials;
    constexpr int blocks = 1024; // about 0.17 s, longer than the detector's time constants
    CompressorState states[2];
    for (auto& s : states)
    {
        s.mode = CompressorState::modeZirra;
        s.prepare (rate);
        s.setTimeConstants (0.05, 0.1);
        s.setThresholdRatio (1.0, 2.0);
        s.setDryMix (true, 0.0, 0.0);
        s.reset();
    }
    std::mt19937 gen (7);
    std::uniform_real_distribution<double> frequency (0.0, 0.2 / oversampling); // cycles per sample
    std::uniform_real_distribution<double> phase (0.0, 6.283185307179586);
    std::vector<MonoSampleBlock> programme (2 * blocks);
    for (auto& lane : programme)
        lane.count = 32;
    for (int k = 0; k < 2; ++k)
        for (int p = 0; p < partials; ++p)
        {
            const double f = frequency (gen) * 6.283185307179586;
            const double ph = phase (gen);
            for (int b = 0; b < blocks; ++b)
                for (int i = 0; i < 32; ++i)
                    programme[static_cast<std::size_t> (2 * b + k)].data[i] += level * std::sin (f * (32 * b + i) + ph);
        }
    runLinked (state, states, programme, rate);
}
BENCHMARK (compressorLanesDefault);
} // namespace
