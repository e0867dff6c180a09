#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

/** A processor made as a plug-in format's wrapper makes it. JUCE hands the wrapper type to a
    processor's constructor through a global, which is set back at once, so that the instances a
    test makes later are no wrapper's. */
template <typename Processor>
std::unique_ptr<Processor> makeAsWrapperMakesIt (juce::AudioProcessor::WrapperType wrapper)
{
    juce::AudioProcessor::setTypeOfNextNewPlugin (wrapper);
    auto processor = std::make_unique<Processor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    return processor;
}
