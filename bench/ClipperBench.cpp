#include "ModuleBench.h"

#include "dsp/modules/ClipperStage.h"
#include "dsp/modules/LevelMath.h"

#include <memory>

// The clipper alone at a 192 kHz chain rate, driven 12 dB over its threshold. Arguments: mode,
// separation in percent, own oversampling ("B. Wall" at separation 0 is the factory preset's).
namespace
{
void clipper (benchmark::State& state)
{
    auto stage = std::make_unique<vantel::ClipperStage> (state.range (2) != 0);
    stage->prepare (modulebench::chainRate, false);
    stage->reset();
    stage->mode = (int32_t) state.range (0);
    stage->separation = (double) state.range (1) / 100.0;
    stage->setThreshold (vantel::dbToGain (-12.0), vantel::dbToGain (-12.0), vantel::dbToGain (3.0));
    stage->linked = true;
    modulebench::runOnNoise (state, [&] (vantel::SampleBlock& block, vantel::SampleBlock& gains) { stage->process (block, gains); });
}

// "B. Wall" at separation 0 with the factory preset's 6 dB knee and its threshold 3 dB above
// the noise's full scale: most values below the knee and the rest in it, as the factory preset's
// clipper mostly works, so that the cost of the knee itself shows. Argument: own oversampling.
void clipperInKnee (benchmark::State& state)
{
    auto stage = std::make_unique<vantel::ClipperStage> (state.range (0) != 0);
    stage->prepare (modulebench::chainRate, false);
    stage->reset();
    stage->setThreshold (vantel::dbToGain (3.0), vantel::dbToGain (3.0), vantel::dbToGain (6.0));
    stage->linked = true;
    modulebench::runOnNoise (state, [&] (vantel::SampleBlock& block, vantel::SampleBlock& gains) { stage->process (block, gains); });
}
} // namespace

BENCHMARK (clipperInKnee)->Arg (0)->Arg (1)->ArgName ("own2x");
BENCHMARK (clipper)
    ->Args ({ 0, 100, 0 })->Args ({ 0, 100, 1 })->Args ({ 0, 50, 0 })
    ->Args ({ 1, 100, 0 })->Args ({ 2, 100, 0 })->Args ({ 2, 0, 1 })
    ->Args ({ 0, 0, 0 })->Args ({ 0, 0, 1 })
    ->ArgNames ({ "mode", "separation", "own2x" });
