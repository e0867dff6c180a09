#include "ModuleBench.h"

#include "dsp/core/SampleBlock.h"
#include "dsp/modules/LookaheadWindow.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

// The peak limiter's lookahead window alone at a 192 kHz chain rate: processGains and padDelay on
// blocks of 32 frames, as the limiter calls them, for each lookahead. The gains are those the
// limiter's knee asks for on noise under a slowly swelling level, so the held minimum, the
// smoothing and the release filter see falls, holds and recoveries.
namespace
{
constexpr int32_t streamFrames = 1 << 14;

std::vector<double> kneeGains (const vantel::SoftKneeCurve& curve, int lanes)
{
    std::mt19937 gen (3);
    std::uniform_real_distribution<double> dist (-1.0, 1.0);
    std::vector<double> gains (static_cast<std::size_t> (streamFrames * lanes));
    for (int32_t i = 0; i < streamFrames; ++i)
    {
        const double swell = 0.6 + 0.8 * std::fabs (std::sin (6.0e-4 * i));
        for (int lane = 0; lane < lanes; ++lane)
            gains[static_cast<std::size_t> (lanes * i + lane)] = curve.gain (swell * dist (gen));
    }
    return gains;
}

template <int L>
void runWindow (benchmark::State& state)
{
    using Window = vantel::LookaheadWindowLanes<L>;
    using Block = typename Window::Block;
    auto w = std::make_unique<Window>();
    w->prepare (false, modulebench::chainRate, static_cast<double> (state.range (0)));
    w->reset();
    const std::vector<double> gains = kneeGains (w->curve, L);

    int32_t start = 0;
    Block signal {}, g {};
    for (auto _ : state)
    {
        signal.count = g.count = 32;
        for (int32_t v = 0; v < L * 32; ++v)
        {
            g.data[v] = gains[static_cast<std::size_t> (L * start + v)];
            signal.data[v] = 0.5 * g.data[v];
        }
        w->processGains (signal, g);
        w->padDelay (signal, g);
        benchmark::DoNotOptimize (g.data[0]);
        benchmark::DoNotOptimize (signal.data[0]);
        start = (start + 32) % streamFrames;
    }
    state.counters["xRealTime"] = benchmark::Counter ((double) state.iterations() * 32.0 / modulebench::chainRate,
                                                      benchmark::Counter::kIsRate);
}

// The peak limiter's three band windows on one stream each (the bands' gains differ a little), as
// its multiband step calls them: side by side where the processor has AVX2, one after the other
// with VANTEL_SIMD=sse2.
template <int L>
void runBandWindows (benchmark::State& state)
{
    using Window = vantel::LookaheadWindowLanes<L>;
    using Block = typename Window::Block;
    auto w = std::make_unique<Window[]> (3);
    for (int b = 0; b < 3; ++b)
    {
        w[b].prepare (false, modulebench::chainRate, static_cast<double> (state.range (0)));
        w[b].reset();
    }
    const std::vector<double> gains = kneeGains (w[0].curve, L);

    int32_t start = 0;
    Block signal[3] {}, g[3] {};
    for (auto _ : state)
    {
        for (int b = 0; b < 3; ++b)
        {
            signal[b].count = g[b].count = 32;
            for (int32_t v = 0; v < L * 32; ++v)
            {
                g[b].data[v] = gains[static_cast<std::size_t> (L * start + v)] * (1.0 - 0.125 * b);
                signal[b].data[v] = 0.5 * g[b].data[v];
            }
        }
        Window::processGainsSideBySide (w.get(), signal, g, 3);
        for (int b = 0; b < 3; ++b)
            w[b].padDelay (signal[b], g[b]);
        benchmark::DoNotOptimize (g[0].data[0]);
        benchmark::DoNotOptimize (signal[0].data[0]);
        start = (start + 32) % streamFrames;
    }
    state.counters["xRealTime"] = benchmark::Counter ((double) state.iterations() * 32.0 / modulebench::chainRate,
                                                      benchmark::Counter::kIsRate);
}

void lookaheadBandWindows (benchmark::State& state) { runBandWindows<2> (state); }
void channelLookaheadBandWindows (benchmark::State& state) { runBandWindows<1> (state); }
void lookaheadWindow (benchmark::State& state) { runWindow<2> (state); }
void channelLookaheadWindow (benchmark::State& state) { runWindow<1> (state); }
} // namespace

BENCHMARK (lookaheadWindow)->Arg (1)->Arg (2)->Arg (3)->ArgName ("lookahead");
BENCHMARK (lookaheadBandWindows)->Arg (1)->Arg (3)->ArgName ("lookahead");
BENCHMARK (channelLookaheadWindow)->Arg (1)->Arg (3)->ArgName ("lookahead");
BENCHMARK (channelLookaheadBandWindows)->Arg (1)->Arg (3)->ArgName ("lookahead");
