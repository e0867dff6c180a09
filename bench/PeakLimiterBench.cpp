#include "ModuleBench.h"
#include "dsp/core/SampleBlock.h"
#include "dsp/modules/PeakLimiterState.h"

#include <benchmark/benchmark.h>

#include <memory>

// The stereo peak limiter alone at a 192 kHz chain rate (Precise, 3x lookahead), on blocks of 32
// frames of full-scale noise driven well over the threshold. Counter "xRealTime": seconds of
// audio processed per second, the multiple of real time.
namespace
{
void peakLimiter (benchmark::State& state)
{
    auto pl = std::make_unique<vantel::PeakLimiterState>();
    pl->lookahead = 3.0;
    pl->setMultiband (state.range (0) != 0);
    pl->brickwall = true;
    pl->linked = true;
    pl->setThreshold (-12.0, 0.0, false);
    pl->prepare (modulebench::chainRate, 1);
    pl->setRelease (50.0);
    pl->reset();

    modulebench::runOnNoise (state, [&] (vantel::SampleBlock& block, vantel::SampleBlock& gains) {
        pl->process (block, gains);
    });
}
} // namespace

BENCHMARK (peakLimiter)->Arg (0)->Arg (1)->ArgName ("multiband");
