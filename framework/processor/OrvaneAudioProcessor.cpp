#include "framework/processor/OrvaneAudioProcessor.h"

#include "framework/params/ConfigFile.h"
#include "framework/params/NumberText.h"
#include "framework/params/SettingsStore.h"
#include "framework/processor/InstanceRegistry.h"
#include "framework/processor/OrvaneAudioPlayHead.h"
#include "framework/processor/OrvaneAudioProcessorParameter.h"

#include <cstring>

namespace
{
    /** Frames the scratch buffer holds before the first preparation. */
    constexpr int initialScratchFrames = 1024;
    /** Most channels the scratch buffer converts; JUCE refers to that many without allocating. */
    constexpr int maxScratchChannels = 31;

    /** Element and attribute names of the host state block. */
    namespace session
    {
        constexpr const char* live = "live";
        constexpr const char* slot = "slot";
        constexpr const char* recordA = "recordA";
        constexpr const char* recordB = "recordB";
        constexpr const char* logical = "logical";
        constexpr const char* currentSlot = "currentSlot";
        constexpr const char* presetModified = "presetModified";
        constexpr const char* presetSelected = "presetSelected";
        constexpr const char* activeRecord = "activeRecord";
        constexpr const char* abLinked = "abLinked";
        constexpr const char* instanceName = "instanceName";
        constexpr const char* name = "_Name_";
        constexpr const char* used = "_Used_";
        constexpr const char* modified = "_Modified_";
    }

    /** The product name with every space removed: the tag of the state element. */
    juce::String stateTag (const OrvaneAudioProcessor& processor)
    {
        return processor.getProductInfo().name.removeCharacters (" ");
    }

    /** The magic number of JUCE's binary XML block, "VC2!" (copyXmlToBinary). */
    constexpr juce::uint32 xmlBlockMagic = 0x21324356;

    /** The document of a block written by copyXmlToBinary, parsed as the configuration files are:
        a block nested deeper than our state ever is is refused before JUCE's recursive parser
        could run out of stack on it. */
    std::unique_ptr<juce::XmlElement> parseStateBlock (const void* data, int sizeInBytes)
    {
        constexpr int headerSize = 8;

        if (data == nullptr || sizeInBytes <= headerSize || juce::ByteOrder::littleEndianInt (data) != xmlBlockMagic)
            return {};

        const auto* text = static_cast<const char*> (data) + headerSize;
        const auto length = juce::ByteOrder::littleEndianInt (text - 4);
        const auto available = (size_t) juce::jmin ((juce::uint32) (sizeInBytes - headerSize), length);

        // The text ends at its terminating zero, when it has one.
        const auto* end = static_cast<const char*> (std::memchr (text, 0, available));
        return ConfigFile::parse (text, end != nullptr ? (size_t) (end - text) : available);
    }

    /** The value kept within the parameter's range, whichever way round the range is given. */
    double withinRange (const Parameter& p, double value)
    {
        return juce::jlimit (std::min (p.getMin(), p.getMax()), std::max (p.getMin(), p.getMax()), value);
    }

    int scratchChannelsFor (const juce::AudioProcessor& p)
    {
        return juce::jmin (maxScratchChannels, juce::jmax (p.getTotalNumInputChannels(), p.getTotalNumOutputChannels()));
    }
}

//==================================================================================================
OrvaneAudioProcessor::OrvaneAudioProcessor (ProductInfo product, std::unique_ptr<ParamManager> manager,
                                            const BusesProperties& buses, const std::vector<int>& hostOrder)
    : juce::AudioProcessor (buses),
      DataInterface (getCallbackLock()),
      stateController (std::move (manager), product.fileName),
      productInfo (std::move (product))
{
    const int count = getParameterCount();

    std::vector<int> sorted (hostOrder);
    std::sort (sorted.begin(), sorted.end());
    std::vector<int> identity ((size_t) count);
    std::iota (identity.begin(), identity.end(), 0);

    // A host order must name every parameter exactly once; any other list would leave host
    // parameters unreachable or doubled, so it is not used.
    jassert (hostOrder.empty() || sorted == identity);
    if (! hostOrder.empty() && sorted == identity)
        stateController.setHostParameterOrder (hostOrder);

    hostParameters.reserve ((size_t) count);

    for (int i = 0; i < count; ++i)
    {
        const int index = stateController.hostOrderSet ? stateController.hostOrder[(size_t) i] : i;
        auto* hostParameter = new OrvaneAudioProcessorParameter (*this, index);
        addParameter (hostParameter);
        hostParameters.push_back (hostParameter);

        if ((parameterAt (index).getFlags() & Parameter::hostBypass) != 0)
            bypassParameter = hostParameter;
    }

    editedInGesture.assign ((size_t) count, false);

    for (int i = 0; i < count; ++i)
        if ((parameterAt (i).getFlags() & Parameter::urgent) != 0)
            urgentParameters.push_back (i);

    stateController.globalSettings = &globalSettings;
    stateController.onParametersChanged = [this] { announceChangesToHost(); };
    programHeldByHost = stateController.paramManager->currentSlot;

    juce::String quality;
    if (stateController.readSetting ("rendering", "always_highest_quality", {}, quality) && quality.isNotEmpty())
        alwaysHighestQuality = (quality == "yes");
    else
        stateController.writeSetting ("rendering", "always_highest_quality", "no");

    for (auto* attribute : { "AAX_stepped_force_old_behavior", "AAX_useLegacyPluginID" })
    {
        juce::String value;
        if (! stateController.readSetting ("on_load", attribute, {}, value))
            stateController.writeSetting ("on_load", attribute, "0");
    }

    // One wrapper for the processor's whole life: the host's play head is swapped inside it.
    playHeadWrapper = std::make_unique<OrvaneAudioPlayHead> (*this);
    juce::AudioProcessor::setPlayHead (playHeadWrapper.get());

    scratch.setSize (scratchChannelsFor (*this), initialScratchFrames);

    // Named and registered in one step, so two instances built at once never share a name.
    const juce::ScopedLock registryLock (InstanceRegistry::getLock());
    makeUniqueInstanceName ({}, true);
    InstanceRegistry::add (*this);
}

OrvaneAudioProcessor::~OrvaneAudioProcessor()
{
    stopAnnouncingToHost();

    {
        const juce::ScopedLock registryLock (InstanceRegistry::getLock());

        if (InstanceRegistry::remove (*this))
        {
            if (productInfo.releaseWithLastInstance != nullptr)
                productInfo.releaseWithLastInstance();

            SettingsStore::releaseDocument();
        }
    }

    reaperApi.reset();
    juce::AudioProcessor::setPlayHead (nullptr);
    playHeadWrapper.reset();
}

//==================================================================================================
Parameter& OrvaneAudioProcessor::parameterAt (int index) const
{
    return *stateController.paramManager->get (index);
}

int OrvaneAudioProcessor::getParameterCount() const
{
    return stateController.paramManager->size();
}

const juce::String OrvaneAudioProcessor::getName() const { return productInfo.name; }
bool OrvaneAudioProcessor::supportsDoublePrecisionProcessing() const { return true; }
double OrvaneAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool OrvaneAudioProcessor::acceptsMidi() const { return false; }
bool OrvaneAudioProcessor::producesMidi() const { return false; }
bool OrvaneAudioProcessor::isMidiEffect() const { return false; }
juce::AudioProcessorParameter* OrvaneAudioProcessor::getBypassParameter() const { return bypassParameter; }
juce::AudioProcessorEditor* OrvaneAudioProcessor::createEditor() { return nullptr; }
bool OrvaneAudioProcessor::hasEditor() const { return true; }

void OrvaneAudioProcessor::prepareToPlay (double newSampleRate, int maximumBlockSize)
{
    updateInstanceName();

    prepared = false;
    sampleRate = newSampleRate;

    // A first preparation, a new rate (and a NaN rate) make the engine receive every
    // rate-dependent parameter again.
    if (! (newSampleRate == previousPreparedRate))
    {
        for (int i = 0; i < getParameterCount(); ++i)
            if ((parameterAt (i).getFlags() & Parameter::rateDependent) != 0)
                parameterAt (i).setChangeFlag (Parameter::allConsumers);

        previousPreparedRate = newSampleRate;
    }

    preparedWithEditorOpen = isEditorOpen();

    juce::String quality;
    alwaysHighestQuality = stateController.readSetting ("rendering", "always_highest_quality", {}, quality)
                            && quality == "yes";

    // The audio thread must never allocate: the scratch buffer is sized here, for the largest
    // block the host announced.
    scratch.setSize (scratchChannelsFor (*this), juce::jmax (1, maximumBlockSize));

    refreshCounter = 0;
    prepared = true;
}

void OrvaneAudioProcessor::releaseResources()
{
    prepared = false;

    // A latency change held back while audio ran is reported now that it has stopped: a VST3
    // host reads the latency while it prepares again, before the plug-in's own preparation runs,
    // so a report left for that preparation would reach it only later, through its message
    // thread, and a host that compensates what it read at preparation would be wrong.
    if (latencyChangePending.exchange (false))
        setLatencySamples (latestLatency);

    latestLatency = getLatencySamples();
}

void OrvaneAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    processFloat (buffer, midi, false);
}

void OrvaneAudioProcessor::processBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midi)
{
    processDouble (buffer, midi, false);
}

void OrvaneAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    processFloat (buffer, midi, true);
}

void OrvaneAudioProcessor::processBlockBypassed (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midi)
{
    processDouble (buffer, midi, true);
}

void OrvaneAudioProcessor::processDouble (juce::AudioBuffer<double>&, juce::MidiBuffer&, bool) {}

void OrvaneAudioProcessor::processFloat (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, bool bypassed)
{
    const int inputs = getTotalNumInputChannels();
    const int outputs = getTotalNumOutputChannels();
    const int floatChannels = buffer.getNumChannels();
    const int frames = buffer.getNumSamples();
    const int channels = juce::jmin (juce::jmax (inputs, outputs), scratch.getNumChannels());
    const int capacity = scratch.getNumSamples();

    // Outputs the scratch buffer has no room for carry silence, not unprocessed input.
    for (int c = channels; c < juce::jmin (outputs, floatChannels); ++c)
        buffer.clear (c, 0, frames);

    if (channels <= 0 || capacity <= 0)
        return;

    double* pointers[maxScratchChannels] = {};
    for (int c = 0; c < channels; ++c)
        pointers[c] = scratch.getWritePointer (c);

    // A host may send more frames than it announced: the block is processed in pieces of the
    // prepared size rather than growing the buffer on the audio thread.
    for (int start = 0; start < frames; start += capacity)
    {
        const int n = juce::jmin (capacity, frames - start);

        for (int c = 0; c < channels; ++c)
        {
            if (c < inputs && c < floatChannels)
            {
                const float* in = buffer.getReadPointer (c, start);
                for (int i = 0; i < n; ++i)
                    pointers[c][i] = (double) in[i];
            }
            else
            {
                std::fill (pointers[c], pointers[c] + n, 0.0);
            }
        }

        scratchPiece.setDataToReferTo (pointers, channels, n);
        processDouble (scratchPiece, midi, bypassed);

        for (int c = 0; c < juce::jmin (outputs, floatChannels, channels); ++c)
        {
            float* out = buffer.getWritePointer (c, start);
            for (int i = 0; i < n; ++i)
                out[i] = (float) pointers[c][i];
        }
    }
}

//==================================================================================================
// Programs

int OrvaneAudioProcessor::getNumPrograms()
{
    return stateController.paramManager->getNumSlots();
}

int OrvaneAudioProcessor::getCurrentProgram()
{
    return stateController.paramManager->currentSlot;
}

void OrvaneAudioProcessor::setCurrentProgram (int index)
{
    if (index < 0 || index >= getNumPrograms())
        return;

    // A preset another instance stored since the last look is selectable too.
    stateController.followStoredPresets();

    {
        // The host holds the program it selects. Selected and marked in one hold of the lock, so
        // that a report under way on another thread sees the slot and the mark agree.
        const juce::ScopedLock sl (stateController.lock);

        if (stateController.isSelectable (index))
        {
            stateController.selectPreset (index);   // announces the changed values to the host
            programHeldByHost = stateController.paramManager->currentSlot;
        }
    }

    tryApplyChangedParameters();
}

const juce::String OrvaneAudioProcessor::getProgramName (int index)
{
    if (index < 0 || index >= getNumPrograms())
        return {};

    stateController.followStoredPresets();
    return stateController.getPresetName (index);
}

void OrvaneAudioProcessor::changeProgramName (int index, const juce::String& newName)
{
    if (index < 0 || index >= getNumPrograms())
        return;

    stateController.renamePreset (index, newName);
}

//==================================================================================================
// Host state

void OrvaneAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    updateInstanceName();
    copyXmlToBinary (*createSessionState(), destData);
}

void OrvaneAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    updateInstanceName();

    const auto state = parseStateBlock (data, sizeInBytes);

    const bool restored = state != nullptr && state->hasTagName (stateTag (*this)) && restoreSessionState (*state);

    if (! restored)
        resetToFirstFactoryPreset();

    // The restore took the slots back to their factory copy: the stored presets are listed again.
    stateController.listStoredPresets();

    // A reset goes to the default preset as the user stored it, not to the factory one.
    if (! restored)
        stateController.startFromStoredDefault();

    // The LV2 wrapper passes reports on with its next block and knows no gestures: it gets the
    // restored values now, for that block. The announcement (in gestures) is posted even on the
    // message thread, as a wrapper that ignores reports while it restores (VST3) hears them only
    // from there; a restore is no user's touch, so no other format gets values outside gestures.
    if (wrapperType == wrapperType_LV2)
        reportRestoredValuesToListeners();

    announceRestoredStateToHost();
}

namespace
{
    /** A record of the live values, every parameter present, and the live extra attributes. */
    PresetState captureLive (const ParamManager& manager)
    {
        PresetState record (manager.size());

        for (int i = 0; i < manager.size(); ++i)
        {
            record.values[(size_t) i] = manager.get (i)->getPlainValue();
            record.present[(size_t) i] = true;
        }

        record.extraAttributes = manager.extraAttributes;
        return record;
    }

    /** Writes a record with its value texts and raw values. */
    juce::XmlElement* writeRecord (const ParamManager& manager, const PresetState& record, juce::XmlElement& parent,
                                   const char* tag)
    {
        auto* element = parent.createNewChildElement (tag);
        element->setAttribute (session::name, record.name);
        element->setAttribute (session::used, record.used ? 1 : 0);
        element->setAttribute (session::modified, record.modified ? 1 : 0);
        manager.writePresetState (record, *element, true);
        return element;
    }

    /** Reads a record written by writeRecord. The raw values win over the value texts, so values
        come back exactly; raw values that are not finite are ignored and the rest are kept within
        each parameter's range. */
    void readRecord (const ParamManager& manager, PresetState& record, const juce::XmlElement& element)
    {
        manager.readPresetState (record, element);

        if (auto* logical = element.getChildByName (session::logical))
        {
            for (int i = 0; i < juce::jmin (record.count, manager.size()); ++i)
            {
                const auto* p = manager.get (i);
                const auto& text = logical->getStringAttribute (p->getName());
                double value = 0.0;

                if (text.isNotEmpty() && NumberText::scan (text, value))
                {
                    record.values[(size_t) i] = withinRange (*p, value);
                    record.present[(size_t) i] = true;
                }
            }
        }

        record.name = element.getStringAttribute (session::name, record.name);
        record.used = element.getIntAttribute (session::used, record.used ? 1 : 0) != 0;
        record.modified = element.getIntAttribute (session::modified, record.modified ? 1 : 0) != 0;
    }
}

std::unique_ptr<juce::XmlElement> OrvaneAudioProcessor::createSessionState()
{
    auto state = std::make_unique<juce::XmlElement> (stateTag (*this));

    const juce::ScopedLock sl (stateController.lock);
    const auto& manager = *stateController.paramManager;

    state->setAttribute (session::currentSlot, manager.currentSlot);
    state->setAttribute (session::presetModified, stateController.presetModified ? 1 : 0);
    state->setAttribute (session::presetSelected, manager.presetSelected ? 1 : 0);
    state->setAttribute (session::activeRecord, (int) manager.activeRecord);
    state->setAttribute (session::abLinked, manager.abLinked ? 1 : 0);

    if (! isInstanceNameDerived())
        state->setAttribute (session::instanceName, getInstanceName());

    writeRecord (manager, captureLive (manager), *state, session::live);

    if (manager.currentSlot >= 0 && manager.currentSlot < manager.getNumSlots())
        writeRecord (manager, manager.slots[(size_t) manager.currentSlot], *state, session::slot);

    writeRecord (manager, manager.recordA, *state, session::recordA);
    writeRecord (manager, manager.recordB, *state, session::recordB);
    return state;
}

bool OrvaneAudioProcessor::restoreSessionState (const juce::XmlElement& state)
{
    const auto* liveElement = state.getChildByName (session::live);

    if (liveElement == nullptr)
        return false;

    {
        const juce::ScopedLock sl (stateController.lock);
        auto& manager = *stateController.paramManager;

        manager.restoreFactorySlots();

        if (manager.getNumSlots() == 0)
            return false;

        int current = state.getIntAttribute (session::currentSlot, 0);
        if (current < 0 || current >= manager.getNumSlots())
            current = 0;

        manager.currentSlot = current;
        // The host holds what it restores: a VST3 host's controller reads the program back from
        // the restored instance.
        programHeldByHost = current;
        auto& slot = manager.slots[(size_t) current];

        if (auto* slotElement = state.getChildByName (session::slot))
            readRecord (manager, slot, *slotElement);

        PresetState live = captureLive (manager);
        readRecord (manager, live, *liveElement);

        for (int i = 0; i < manager.size(); ++i)
        {
            auto* p = manager.get (i);

            if (live.isPresent (i))
                p->setPlainValue (true, withinRange (*p, live.getValue (i)));

            p->setDefaultValue (slot.getReferenceValue (i));
        }

        manager.extraAttributes = live.extraAttributes;

        manager.recordA = live;
        manager.recordB = live;

        if (auto* a = state.getChildByName (session::recordA))
            readRecord (manager, manager.recordA, *a);

        if (auto* b = state.getChildByName (session::recordB))
            readRecord (manager, manager.recordB, *b);

        manager.activeRecord = state.getIntAttribute (session::activeRecord, 0) == 1 ? 1 : 0;
        manager.abLinked = state.getIntAttribute (session::abLinked, 1) != 0;
        manager.presetSelected = state.getIntAttribute (session::presetSelected, 0) != 0;
        manager.currentSlotChanged = true;
        manager.presetListChanged = true;

        stateController.presetModified = state.getIntAttribute (session::presetModified, 0) != 0;
        stateController.abEqual = manager.isLiveEqualToInactiveRecord();
    }

    if (state.hasAttribute (session::instanceName))
    {
        const auto name = state.getStringAttribute (session::instanceName).trim();

        if (name.isNotEmpty())
            makeUniqueInstanceName (name, false);
    }

    return true;
}

void OrvaneAudioProcessor::resetToFirstFactoryPreset()
{
    const juce::ScopedLock sl (stateController.lock);
    auto& manager = *stateController.paramManager;

    manager.restoreFactorySlots();

    if (manager.slots.empty())
        return;

    manager.currentSlot = 0;
    programHeldByHost = 0;
    manager.activeRecord = 0;
    manager.applyPresetStateInFull (manager.slots[0], true);
    manager.recordA = manager.slots[0];
    manager.recordB = manager.slots[0];
    manager.abLinked = true;
}

//==================================================================================================
// Play head

void OrvaneAudioProcessor::setPlayHead (juce::AudioPlayHead* newPlayHead)
{
    // Handing the wrapper back to itself would make every position query recurse.
    if (newPlayHead != playHeadWrapper.get())
        playHeadWrapper->setHostPlayHead (newPlayHead);

    juce::AudioProcessor::setPlayHead (playHeadWrapper.get());
}
