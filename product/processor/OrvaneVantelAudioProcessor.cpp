#include "product/processor/OrvaneVantelAudioProcessor.h"

#include "product/processor/VantelParameterSet.h"

namespace
{
// Slider stopping values of the product's sliders, installed in this order; a list the user
// stored in the product file takes precedence.
constexpr const char* everyDecibel = ":::1.0";
constexpr const char* everyFivePercent = ":::5.0";
constexpr const char* ratioSnaps = "1.1,1.2,1.3,1.4,1.5,1.7,2.0,2.5,3.0,4.0,5.0,7.0,8.0,9.0,10.0";
constexpr const char* attackSnaps =
    "1.0,2.0,3.0,4.0,5.0,6.0,7.0,8.0,10.0,12.0,15.0,18.0,20.0,25.0,30.0,35.0,40.0,50.0,60.0,80.0,"
    "100.0,150.0,180.0,200.0,250.0,500.0";
constexpr const char* releaseSnaps =
    "10.0,12.0,15.0,18.0,20.0,25.0,30.0,35.0,40.0,50.0,60.0,80.0,100.0,150.0,180.0,200.0,250.0,"
    "300.0,400.0,500.0,600.0,800.0,1000.0,1500.0,2000.0";
constexpr const char* peakReleaseSnaps =
    "1.0,2.0,3.0,4.0,5.0,6.0,7.0,8.0,10.0,12.0,15.0,18.0,20.0,25.0,30.0,35.0,40.0,50.0,60.0,80.0,"
    "100.0,150.0,180.0,200.0,250.0,300.0";
constexpr const char* frequencySnaps =
    "1500.0,1600.0,1700.0,1800.0,1900.0,2000.0,2200.0,2400.0,2600.0,2800.0,3000.0,3300.0,3600.0,"
    "3900.0,4200.0,4500.0,5000.0,6000.0,7000.0,8000.0,9000.0,10000.0,12000.0,14000.0,16000.0,18000.0";

struct SnapPoints
{
    int index;
    const char* list;
};

const SnapPoints productSnapPoints[] = {
    { compGain, everyDecibel },
    { compWidthGain, everyDecibel },
    { compThresh, everyDecibel },
    { compWidthThresh, everyDecibel },
    { compRatio, ratioSnaps },
    { compRelease, releaseSnaps },
    { compAttack, attackSnaps },
    { compDryWet, everyFivePercent },
    { compDryMix, everyDecibel },
    { peakLimiterGain, everyDecibel },
    { peakLimiterWidthGain, everyDecibel },
    { peakLimiterThreshold, everyDecibel },
    { peakLimiterFocus, everyDecibel },
    { peakLimiterRelease, peakReleaseSnaps },
    { peakLimiterDryWet, everyFivePercent },
    { peakLimiterDryMix, everyDecibel },
    { hfLimiterThreshold, everyDecibel },
    { hfLimiterWidthThreshold, everyDecibel },
    { hfLimiterRange, everyDecibel },
    { hfLimiterWidthRange, everyDecibel },
    { hfLimiterFrequency, frequencySnaps },
    { hfLimiterDryWet, everyFivePercent },
    { hfLimiterDryMix, everyDecibel },
    { clipperGain, everyDecibel },
    { clipperWidthGain, everyDecibel },
    { clipperThreshold, everyDecibel },
    { clipperWidthThreshold, everyDecibel },
    { clipperSeparation, everyFivePercent },
    { clipperKnee, everyDecibel },
    { clipperDryWet, everyFivePercent },
    { clipperDryMix, everyDecibel },
    { outputDrive, everyDecibel },
    { outputCeilingTP, everyDecibel },
    { outputCeilingPCM, everyDecibel },
};

/** Flag bits of the parameter model used here. */
constexpr juce::uint32 engineChangeBit = 0x1;
constexpr juce::uint32 allChangeBits = 0xffff;
constexpr juce::uint32 rateDependentFlag = 0x8;

/** AAX identifiers: "jcaa" for effects, "jyaa" for AudioSuite, plus the bus pair's index. */
constexpr juce::int32 aaxEffectId = 0x6A636161;
constexpr juce::int32 aaxAudioSuiteId = 0x6A796161;

juce::AudioProcessor::BusesProperties productBuses()
{
    return juce::AudioProcessor::BusesProperties()
        .withInput ("Input", juce::AudioChannelSet::stereo(), true)
        .withOutput ("Output", juce::AudioChannelSet::stereo(), true);
}
} // namespace

OrvaneVantelAudioProcessor::OrvaneVantelAudioProcessor()
    : OrvaneAudioProcessor (createVantelParameterSet(), productBuses(), {})
{
    for (const auto& s : productSnapPoints)
        stateController.setParameterSnapPoints (s.index, s.list, true);
    stateController.restoreSnapPoints();
    // Every parameter is still marked changed from its construction, so the first preparation
    // hands all values to the engine.
}

OrvaneVantelAudioProcessor::~OrvaneVantelAudioProcessor() = default;

Parameter& OrvaneVantelAudioProcessor::param (int index) const
{
    return stateController.getParamManager().get (index);
}

void OrvaneVantelAudioProcessor::markParameters (juce::uint32 flag, juce::uint32 bits)
{
    auto& params = stateController.getParamManager();
    for (int i = 0; i < params.size(); ++i)
        if (flag == everyParameter || (params.get (i).getFlags() & flag) != 0)
            params.get (i).setChangeFlag (bits);
}

void OrvaneVantelAudioProcessor::prepareToPlay (double newSampleRate, int maximumBlockSize)
{
    OrvaneAudioProcessor::prepareToPlay (newSampleRate, maximumBlockSize);

    auto& qualityParam = param (quality);
    int q = qualityParam.getIntValue();
    qualityParam.testAndClearChangeFlag (engineChangeBit);
    if (isNonRealtime() && alwaysHighestQuality)
        q = vantel::DynamicsEngine::qualityInsane;  // this preparation only; the parameter keeps its value

    if (q != engine.quality)
    {
        lowLatency = q == vantel::DynamicsEngine::qualityLowLatency;
        engine.quality = q;
        markParameters (rateDependentFlag, allChangeBits);
    }

    engine.prepare (newSampleRate);

    // A change between a mono and a stereo main bus changes every engine road: re-apply all.
    const bool monoBusNow = getBusesLayout().getMainInputChannelSet() == juce::AudioChannelSet::mono();
    if (monoBusNow != monoLayout)
    {
        monoLayout = monoBusNow;
        engine.monoBusActive = monoBusNow;
        markParameters (everyParameter, engineChangeBit);
    }

    {
        const juce::ScopedLock sl (getCallbackLock());
        auto& params = stateController.getParamManager();
        for (int index : urgentParameters)
            if (param (index).testAndClearChangeFlag (engineChangeBit))
                parameterChanged (index);
        for (int i = 0; i < params.size(); ++i)
            if (params.get (i).testAndClearChangeFlag (engineChangeBit))
                parameterChanged (i);
    }

    reportLatency (getCurrentLatency());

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
    return nullptr;
}

bool OrvaneVantelAudioProcessor::hasEditor() const
{
    return false;
}

void OrvaneVantelAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    OrvaneAudioProcessor::setStateInformation (data, sizeInBytes);
    engine.outputStage.padSignalPeak = paramElement.getDoubleAttribute ("pad_signal_peak", 0.0);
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
