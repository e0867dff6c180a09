#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** A host play head that always reports the same position in samples. */
struct FixedPlayHead : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setTimeInSamples (samples);
        return info;
    }

    juce::int64 samples = 0;
};
