// The one function every plug-in format wrapper calls to create the processor.
#include "product/editor/OrvaneVantelAudioProcessorEditor.h"
#include "product/processor/OrvaneVantelAudioProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    installVantelEditor();
    return new OrvaneVantelAudioProcessor();
}

// The LV2 bundle's preset list: the factory presets, which come first among the programs. A user's
// presets are in the user's own file, and an empty user slot is no preset at all.
int JUCE_CALLTYPE getNumLV2BundlePresets (juce::AudioProcessor& processor)
{
    return static_cast<OrvaneVantelAudioProcessor&> (processor).stateController.paramManager->factoryCount;
}
