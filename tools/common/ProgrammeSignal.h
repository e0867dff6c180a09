#pragma once
// The shared programme (tools/common/Programme.h) as the single-precision stereo buffer that a
// host hands to a plug-in.
#include "tools/common/Programme.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace vantel::host
{
/** A stereo buffer of `seconds` of the programme at `sampleRate`, scaled to `peak` (linear). */
inline juce::AudioBuffer<float> makeProgrammeSignal (double sampleRate, double seconds, float peak = 0.89f)
{
    const int frames = static_cast<int> (seconds * sampleRate);
    const auto groove = programme::groove (sampleRate, static_cast<std::size_t> (frames));
    juce::AudioBuffer<float> out (2, frames);
    for (int i = 0; i < frames; ++i)
    {
        out.setSample (0, i, static_cast<float> (groove.left[static_cast<std::size_t> (i)]));
        out.setSample (1, i, static_cast<float> (groove.right[static_cast<std::size_t> (i)]));
    }
    // Scaled in single precision, as the host tools' figures were always taken.
    const float currentPeak = out.getMagnitude (0, frames);
    if (currentPeak > 0.0f)
        out.applyGain (peak / currentPeak);
    return out;
}
} // namespace vantel::host
