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
} // namespace

BENCHMARK (clipper)
    ->Args ({ 0, 100, 0 })->Args ({ 0, 100, 1 })->Args ({ 0, 50, 0 })
    ->Args ({ 1, 100, 0 })->Args ({ 2, 100, 0 })->Args ({ 2, 0, 1 })
    ->Args ({ 0, 0, 0 })->Args ({ 0, 0, 1 })
    ->ArgNames ({ "mode", "separation", "own2x" });
