// The module chain's place in the engine. The chain has not joined the engine yet: its rate
// setup and reset do nothing, it adds no latency, no module is on, and its place in the road
// passes the block through unchanged.
#include "dsp/core/DynamicsEngine.h"

namespace vantel
{
void DynamicsEngine::setChainSampleRate (double) {}

uint32_t DynamicsEngine::moduleLatency() const noexcept { return 0; }

void DynamicsEngine::processChainStereo (SampleBlock&) noexcept {}

void DynamicsEngine::resetChain() {}

bool DynamicsEngine::anyModuleEnabled() const noexcept { return false; }
} // namespace vantel
