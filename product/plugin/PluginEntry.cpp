// The one function every plug-in format wrapper calls to create the processor.
#include "product/processor/OrvaneVantelAudioProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new OrvaneVantelAudioProcessor();
}
