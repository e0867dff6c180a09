// One chunk of the product's main bus through the engine: everything the product's processing
// loop does between copying a chunk in and copying it out, written once for the product and the
// tests' engine loop.
#include "dsp/engine/DynamicsEngine.h"

namespace vantel
{
void DynamicsEngine::processStereoBusChunk (SampleBlock& block, bool hostBypassed, bool editorOpen) noexcept
{
    // Also tells the one-channel road ("Mono") that its output goes to both channels.
    monoBusActive = false;
    guardChunk (block);
    applyLatencyPad (block);

    modulesOffRamp.off = ! anyModuleEnabled();
    outputStage.bypassRamp.off = bypassParam || hostBypassed;

    if (channels != 0)
    {
        processStereo (block, hostBypassed, editorOpen);
        return;
    }

    // "Mono": the left input through the one-channel road, to both outputs.
    MonoSampleBlock mono {};
    mono.count = block.count;
    for (int i = 0; i < block.count; ++i)
        mono.data[i] = block.data[2 * i];
    processPerChannel (mono, hostBypassed, editorOpen);
    for (int i = 0; i < block.count; ++i)
        block.data[2 * i] = block.data[2 * i + 1] = mono.data[i];
}

void DynamicsEngine::processMonoBusChunk (MonoSampleBlock& block, bool hostBypassed, bool editorOpen) noexcept
{
    monoBusActive = true;
    // The stereo road's guard applies here too: NaN or huge input would otherwise leave the
    // filters and meters of the one-channel road NaN for good.
    guardChunk (block);
    applyLatencyPad (block);
    processPerChannel (block, hostBypassed, editorOpen);
}
} // namespace vantel
