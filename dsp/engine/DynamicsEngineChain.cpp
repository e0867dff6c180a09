// The module chain's place in the engine: its rate setup, latency, processing and reset.
#include "dsp/engine/DynamicsEngine.h"

namespace vantel
{
void DynamicsEngine::prepareChain (double chainRate) { chain.prepare (quality, chainRate); }

uint32_t DynamicsEngine::moduleLatency() const noexcept { return chain.latency(); }

void DynamicsEngine::processChainStereo (SampleBlock& block) noexcept { chain.processStereo (block); }

void DynamicsEngine::resetChain() { chain.reset(); }

bool DynamicsEngine::anyModuleEnabled() const noexcept
{
    for (const auto& m : chain.modules)
        if (m.enabled)
            return true;
    return false;
}
} // namespace vantel
