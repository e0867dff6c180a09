// The one function every plug-in format wrapper calls to create the processor.
#include "product/editor/OrvaneVantelAudioProcessorEditor.h"
#include "product/processor/OrvaneVantelAudioProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    installVantelEditor();
    return new OrvaneVantelAudioProcessor();
}
