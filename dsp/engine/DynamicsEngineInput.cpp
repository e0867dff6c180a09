// What the product does to every chunk before it enters a road: the input guard and the
// latency pad. Both are here so that the stereo and the one-channel bus share one version.
#include "dsp/engine/DynamicsEngine.h"

#include <algorithm>
#include <cmath>

namespace vantel
{
namespace
{
/** Magnitude from which a sample counts as broken input rather than audio (some 100 dB above
    full scale); NaN and infinities count too. */
constexpr double guardMagnitude = 100000.0;

bool holdsBrokenSample (const double* values, int32_t count) noexcept
{
    for (int32_t i = 0; i < count; ++i)
        if (! (std::fabs (values[i]) < guardMagnitude))  // false for NaN as well
            return true;
    return false;
}

template <typename Block>
bool zeroWhenBroken (Block& block, int32_t valuesPerFrame) noexcept
{
    const int32_t frames = std::clamp (block.count, int32_t { 0 }, blockCapacityFrames);
    if (! holdsBrokenSample (block.data, valuesPerFrame * frames))
        return false;
    std::fill (std::begin (block.data), std::end (block.data), 0.0);
    return true;
}
} // namespace

bool DynamicsEngine::guardChunk (SampleBlock& block) noexcept { return zeroWhenBroken (block, 2); }

bool DynamicsEngine::guardChunk (MonoSampleBlock& block) noexcept { return zeroWhenBroken (block, 1); }

void DynamicsEngine::applyLatencyPad (SampleBlock& block) noexcept
{
    if (quality != qualityLowLatency && latencyPadActive)
        latencyPadStereo.delayBlock (block);
}

void DynamicsEngine::applyLatencyPad (MonoSampleBlock& block) noexcept
{
    if (quality != qualityLowLatency && latencyPadActive)
        latencyPadMono.delayBlock (block);
}
} // namespace vantel
