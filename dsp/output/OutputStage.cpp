// The output stage's place in the engine. The output limiters, the meter analyser and the
// output-stage state have not joined the engine yet: their rate setup and reset do nothing,
// the output limiter adds no latency, and the output stage passes the block through unchanged.
#include "dsp/core/DynamicsEngine.h"

namespace vantel
{
void DynamicsEngine::processOutputStereo (SampleBlock&, SampleBlock&, SampleBlock&, bool, bool) noexcept {}

void DynamicsEngine::setOutputSampleRate (double) {}

uint32_t DynamicsEngine::outputLimiterLatency() const noexcept { return 0; }

void DynamicsEngine::resetOutput() {}
} // namespace vantel
