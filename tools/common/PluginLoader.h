#pragma once
// Loads a built or installed plug-in binary through JUCE's own hosting code, exactly as a host
// does: the VST3 bundle by its path, the LV2 bundle by scanning its folder and then asking for
// the plug-in's URI. Shared by the render tool, the plug-in bench and the host-level tests.
#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace vantel::host
{
/** The two plug-in formats the tools open. */
enum class PluginFormatKind
{
    vst3,
    lv2
};

/** "VST3" or "LV2", as JUCE names the formats. */
inline juce::String formatName (PluginFormatKind kind)
{
    return kind == PluginFormatKind::vst3 ? "VST3" : "LV2";
}

/** Finds the description of the plug-in in a VST3 bundle (its path) or an LV2 bundle (its path;
    the plug-in is looked up by `lv2Uri` among the bundles of the folder that holds it). Returns
    false with `error` set when the binary does not offer the plug-in. */
inline bool findPluginDescription (juce::AudioPluginFormatManager& formats, PluginFormatKind kind,
                                   const juce::File& bundle, const juce::String& lv2Uri,
                                   juce::PluginDescription& description, juce::String& error)
{
    juce::AudioPluginFormat* format = nullptr;
    for (auto* f : formats.getFormats())
        if (f->getName() == formatName (kind))
            format = f;
    if (format == nullptr)
    {
        error = "this build cannot host " + formatName (kind);
        return false;
    }
    if (! bundle.exists())
    {
        error = "no plug-in at " + bundle.getFullPathName();
        return false;
    }

    juce::OwnedArray<juce::PluginDescription> types;
    if (kind == PluginFormatKind::vst3)
    {
        format->findAllTypesForFile (types, bundle.getFullPathName());
    }
    else
    {
        // JUCE's LV2 host ignores LV2_PATH: the bundle's folder is scanned, then the URI asked for.
        format->searchPathsForPlugins (juce::FileSearchPath (bundle.getParentDirectory().getFullPathName()),
                                       false, false);
        format->findAllTypesForFile (types, lv2Uri);
    }
    if (types.isEmpty())
    {
        error = formatName (kind) + " binary offers no plug-in: " + bundle.getFullPathName();
        return false;
    }
    description = *types.getFirst();
    return true;
}

/** Creates an instance of the plug-in for a rate and block size, or null with `error` set. Must
    run on the message thread. */
inline std::unique_ptr<juce::AudioPluginInstance>
    loadPlugin (juce::AudioPluginFormatManager& formats, PluginFormatKind kind, const juce::File& bundle,
                const juce::String& lv2Uri, double sampleRate, int blockSize, juce::String& error)
{
    juce::PluginDescription description;
    if (! findPluginDescription (formats, kind, bundle, lv2Uri, description, error))
        return nullptr;
    return formats.createPluginInstance (description, sampleRate, blockSize, error);
}

/** Sets a stereo-in, stereo-out (or mono) layout and prepares the instance. Returns false when
    the plug-in refuses the layout. */
inline bool prepareInstance (juce::AudioPluginInstance& plugin, int channels, double sampleRate, int blockSize)
{
    const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);
    if (! plugin.setBusesLayout (layout))
        return false;
    plugin.setRateAndBufferSizeDetails (sampleRate, blockSize);
    plugin.prepareToPlay (sampleRate, blockSize);
    return true;
}

/** Index of the host program whose name is `name`, or -1. */
inline int findProgram (juce::AudioProcessor& plugin, const juce::String& name)
{
    for (int i = 0; i < plugin.getNumPrograms(); ++i)
        if (plugin.getProgramName (i) == name)
            return i;
    return -1;
}

/** The host parameter whose name (the text the host shows) is `name`, or null. */
inline juce::AudioProcessorParameter* findParameter (juce::AudioProcessor& plugin, const juce::String& name)
{
    for (auto* p : plugin.getParameters())
        if (p->getName (1024) == name)
            return p;
    return nullptr;
}
} // namespace vantel::host
