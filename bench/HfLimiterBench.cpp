/*
 * Benchmarks the HF limiter alone: one stage is prepared at the shared chain rate, set to 5 kHz,
 * given equal threshold and range on both lanes, then timed on the shared noise block.
 */
#include "ModuleBench.h"

#include "dsp/modules/HfLimiterState.h"
#include "dsp/modules/LevelMath.h"

#include <memory>

// The HF limiter alone at a 192 kHz chain rate, in each mode.
namespace
{
void hfLimiter (benchmark::State& state)
{
    auto hf = std::make_unique<vantel::HfLimiterState>();
    hf->prepare (modulebench::chainRate);
    hf->setFrequency (5000.0);
    hf->reset();
    hf->mode = (int32_t) state.range (0);
    // Both lanes get the same settings, so the two channels of the stereo noise block are treated
    // alike.
    hf->threshold[0] = hf->threshold[1] = vantel::dbToGain (-20.0);
    hf->range[0] = hf->range[1] = vantel::dbToGain (-12.0);
    modulebench::runOnNoise (state, [&] (vantel::SampleBlock& block, vantel::SampleBlock& gains) { hf->process (block, gains); });
}
} // namespace

// Modes 0, 1 and 2 each run as a separate benchmark.
BENCHMARK (hfLimiter)->Arg (0)->Arg (1)->Arg (2)->ArgName ("mode");
