// Throughput of the meter analyser alone (sample peak, four-phase true peak by FFT convolution,
// loudness) at 48 and 192 kHz, stereo and one-channel. Reported as a multiple of real time:
// seconds of audio analysed per second of CPU time.
#include "dsp/metering/MeterAnalyser.h"
#include "dsp/metering/RealFft.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
// A second of audio per iteration: the convolvers' block bursts average out.
std::vector<double> testSignal (int frames)
{
    std::vector<double> x (static_cast<std::size_t> (frames));
    for (int i = 0; i < frames; ++i)
        x[std::size_t (i)] = 0.5 * std::sin (0.05 * i) + 0.25 * std::sin (0.31 * i);
    return x;
}

// The engine feeds the analyser a chunk at a time, as here.
constexpr int chunkFrames = 32;

template <bool stereo>
void BM_MeterAnalyser (benchmark::State& state)
{
    const double rate = double (state.range (0));
    auto analyser = std::make_unique<vantel::MeterAnalyser>();
    analyser->prepare (rate);
    const auto signal = testSignal (int (rate));
    std::vector<double> negated (signal.size());
    for (std::size_t i = 0; i < signal.size(); ++i)
        negated[i] = -signal[i];
    const int frames = int (signal.size());
    for (auto _ : state)
    {
        for (int i = 0; i < frames; i += chunkFrames)
        {
            const int count = std::min (chunkFrames, frames - i);
            if (stereo)
                analyser->processStereoFrames (signal.data() + i, negated.data() + i, 1, count);
            else
                analyser->processMonoFrames (signal.data() + i, count);
        }
        benchmark::DoNotOptimize (analyser->truePeak().average());
    }
    state.counters["xRealTime"] = benchmark::Counter (double (state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK (BM_MeterAnalyser<true>)->Name ("BM_MeterAnalyserStereo")->Arg (48000)->Arg (192000)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_MeterAnalyser<false>)->Name ("BM_MeterAnalyserMono")->Arg (48000)->Arg (192000)->Unit (benchmark::kMillisecond);

// One forward and one backward transform of the convolver's length, SSE and portable forms.
template <bool portable>
void BM_RealFftRoundTrip (benchmark::State& state)
{
    constexpr int length = 2304;
    vantel::RealFft* fft = vantel::RealFft::create (length);
    vantel::AlignedFloatBlock input (length), spectrum (length), output (length), work (length);
    for (int i = 0; i < length; ++i)
        input.data[i] = float (std::sin (0.1 * i));
    for (auto _ : state)
    {
        if (portable)
        {
            fft->transformPortable (input.data, spectrum.data, work.data, vantel::RealFft::forward);
            fft->transformPortable (spectrum.data, output.data, work.data, vantel::RealFft::backward);
        }
        else
        {
            fft->transform (input.data, spectrum.data, work.data, vantel::RealFft::forward);
            fft->transform (spectrum.data, output.data, work.data, vantel::RealFft::backward);
        }
        benchmark::DoNotOptimize (output.data[0]);
    }
    vantel::RealFft::destroy (fft);
}
BENCHMARK (BM_RealFftRoundTrip<false>)->Name ("BM_RealFftRoundTrip/sse");
BENCHMARK (BM_RealFftRoundTrip<true>)->Name ("BM_RealFftRoundTrip/portable");
} // namespace
