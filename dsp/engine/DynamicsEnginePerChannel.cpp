// The one-channel road: a mono bus, or the left channel when `channels` is "Mono". It mirrors
// the stereo road step for step on one lane, with its own stages, rings, ramps and module
// states, so that switching between the roads continues each from where it stopped.
#include "dsp/engine/DynamicsEngine.h"

#include <algorithm>
#include <cstring>

namespace vantel
{
namespace
{
/** Up-sampling, the chain on `factor` sub-blocks of n samples in time order (each followed by
    the align pad), and down-sampling back into the block. */
void processChainOversampledChannel (DynamicsEngine& e, MonoSampleBlock& block) noexcept
{
    constexpr int maxFactor = 8;
    double upsampled[maxFactor * maxChunkFrames];
    const int n = block.count;
    const int factor = static_cast<int> (e.oversampling);
    e.upsampleMono (block.data, upsampled, n);

    MonoSampleBlock sub;
    sub.count = n;
    for (int s = 0; s < factor; ++s)
    {
        double* part = upsampled + s * n;
        std::memcpy (sub.data, part, sizeof (double) * static_cast<size_t> (n));
        e.chain.processChannel (sub);
        // The align pad delivers straight into the chunk.
        if (e.alignPadActive)
            e.alignPadMono.delayBlock (sub.data, part, n);
        else
            std::memcpy (part, sub.data, sizeof (double) * static_cast<size_t> (n));
    }

    e.downsampleMono (upsampled, block.data, n);
}
} // namespace

void DynamicsEngine::processPerChannel (MonoSampleBlock& block, bool hostBypassed, bool editorOpen) noexcept
{
    channelModulesOffRamp.off = ! anyModuleEnabled();
    outputStage.channelBypassRamp.off = bypassParam || hostBypassed;

    // The dry signals come out of their delays straight into their own blocks.
    MonoSampleBlock totalDry;
    totalDryDelayMono.delayBlock (block, totalDry);
    MonoSampleBlock chainDry;
    chainDryDelayMono.delayBlock (block, chainDry);

    if (oversampling > 1 && channelModulesOffRamp.off && channelModulesOffRamp.position == 0)
    {
        // Nothing to hear from the chain: skip the resampling and the modules.
        std::copy_n (chainDry.data, chainDry.count, block.data);
    }
    else
    {
        if (oversampling > 1)
            processChainOversampledChannel (*this, block);
        else
            chain.processChannel (block);  // at factor 1 the align pad is never active
        channelModulesOffRamp.crossfade (block, chainDry);
    }

    processOutputChannel (block, chainDry, totalDry, hostBypassed, editorOpen);
}
} // namespace vantel
