#include "product/processor/OrvaneVantelAudioProcessor.h"

#include "product/processor/VantelParameterSet.h"

namespace
{
/** AAX identifiers: "jcaa" for effects, "jyaa" for AudioSuite, plus the bus pair's index. */
constexpr juce::int32 aaxEffectId = 0x6A636161;
constexpr juce::int32 aaxAudioSuiteId = 0x6A796161;

/** Hosts that read a new latency as soon as it is reported, rather than at their next
    preparation. An LV2 host reads the latency port after every run and is never asked to prepare
    again, so a report held back would never reach it. */
bool followsLatencyAtOnce (juce::AudioProcessor::WrapperType wrapper)
{
    if (wrapper == juce::AudioProcessor::wrapperType_AAX || wrapper == juce::AudioProcessor::wrapperType_LV2)
        return true;
    if (wrapper != juce::AudioProcessor::wrapperType_AudioUnit)
        return false;
    const juce::PluginHostType host;
    return host.isLogic() || host.isReaper();
}

void releaseInstalledEditorResources()
{
    if (const auto release = OrvaneVantelAudioProcessor::releaseEditorResources.load())
        release();
}
} // namespace

OrvaneVantelAudioProcessor::OrvaneVantelAudioProcessor()
    : OrvaneAudioProcessor ({ productName, productFileName, &releaseInstalledEditorResources },
                            createVantelParameterSet(),
                            BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true),
                            {}),
      hostFollowsLatencyAtOnce (followsLatencyAtOnce (wrapperType))
{
    installVantelSnapPoints (stateController);
    // Every parameter is still marked changed from its construction, so the first preparation
    // hands all values to the engine.
}

OrvaneVantelAudioProcessor::~OrvaneVantelAudioProcessor()
{
    stopAnnouncingToHost();
}

Parameter& OrvaneVantelAudioProcessor::param (int index) const
{
    return *stateController.paramManager->get (index);
}

int OrvaneVantelAudioProcessor::parameterCount() const
{
    return stateController.paramManager->size();
}

void OrvaneVantelAudioProcessor::markParameters (juce::uint32 flag, juce::uint32 bits)
{
    for (int i = 0; i < parameterCount(); ++i)
        if (flag == everyParameter || (param (i).getFlags() & flag) != 0)
            param (i).setChangeFlag (bits);
}

void OrvaneVantelAudioProcessor::prepareToPlay (double newSampleRate, int maximumBlockSize)
{
    // The host does not process while it prepares, but the preparation still holds the callback
    // lock: a plug-in wrapper may run the plug-in's messages on a thread of its own beside the
    // host's (JUCE's Linux VST3 wrapper does until the editor is shown), and those apply
    // parameter changes to the engine, at the rate being prepared, under this lock.
    const juce::ScopedLock sl (getCallbackLock());

    OrvaneAudioProcessor::prepareToPlay (newSampleRate, maximumBlockSize);

    auto& qualityParam = param (quality);
    int q = qualityParam.getIntValue();
    qualityParam.testAndClearChangeFlag (Parameter::engineChange);
    if (isNonRealtime() && alwaysHighestQuality)
        q = vantel::qualityInsane;  // this preparation only; the parameter keeps its value

    if (q != engine.quality)
    {
        lowLatency = q == vantel::qualityLowLatency;
        engine.quality = q;
        markParameters (Parameter::rateDependent, Parameter::allConsumers);
    }

    engine.prepare (newSampleRate);

    // A change between a mono and a stereo main bus changes every engine road: re-apply all.
    const bool monoBusNow = getBusesLayout().getMainInputChannelSet() == juce::AudioChannelSet::mono();
    if (monoBusNow != monoLayout)
    {
        monoLayout = monoBusNow;
        engine.monoBusActive = monoBusNow;
        markParameters (everyParameter, Parameter::engineChange);
    }

    for (int index : urgentParameters)
        if (param (index).testAndClearChangeFlag (Parameter::engineChange))
            parameterChanged (index);
    for (int i = 0; i < parameterCount(); ++i)
        if (param (i).testAndClearChangeFlag (Parameter::engineChange))
            parameterChanged (i);

    {
        // The host hears the latency without the lock held: it may answer by calling back in.
        const int latency = getCurrentLatency();
        const juce::ScopedUnlock unlocked (getCallbackLock());
        reportLatency (latency);
    }

    // Nothing from before this preparation may play out of the pads, the mono bus's included.
    engine.clearLatencyPads();
    engine.reset();
}

int OrvaneVantelAudioProcessor::getCurrentLatency() const noexcept
{
    return static_cast<int> (lowLatency ? engine.latency() : engine.fixedLatency);
}

void OrvaneVantelAudioProcessor::reportLatency (int latency)
{
    if (latency != getLatencySamples())
        setLatencySamples (latency);
}

double OrvaneVantelAudioProcessor::getTailLengthSeconds() const
{
    return getCurrentLatency() / sampleRate;
}

juce::AudioProcessorEditor* OrvaneVantelAudioProcessor::createEditor()
{
    const auto factory = editorFactory.load();
    return factory != nullptr ? factory (*this) : nullptr;
}

bool OrvaneVantelAudioProcessor::hasEditor() const
{
    return true;
}

void OrvaneVantelAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    OrvaneAudioProcessor::setStateInformation (data, sizeInBytes);
    const juce::ScopedLock audioLock (getCallbackLock());
    engine.outputStage.padSignalPeak = storedPadPeak.load();
}

juce::int32 OrvaneVantelAudioProcessor::getAAXPluginIDForMainBusConfig (const juce::AudioChannelSet& mainInputLayout,
                                                                        const juce::AudioChannelSet& mainOutputLayout,
                                                                        bool idForAudioSuite) const
{
    const int pairs[][2] = { { 2, 2 }, { 1, 1 } };
    const juce::int32 base = idForAudioSuite ? aaxAudioSuiteId : aaxEffectId;
    const int ins = mainInputLayout.size();
    const int outs = mainOutputLayout.size();
    for (int i = 0; i < 2; ++i)
        if (pairs[i][0] == ins && pairs[i][1] == outs)
            return base + i;
    return base - 1;
}

bool OrvaneVantelAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto in = layouts.getMainInputChannelSet();
    const auto out = layouts.getMainOutputChannelSet();
    const bool mono = in == juce::AudioChannelSet::mono() && out == juce::AudioChannelSet::mono();
    const bool stereo = in == juce::AudioChannelSet::stereo() && out == juce::AudioChannelSet::stereo();
    return mono || stereo;
}
