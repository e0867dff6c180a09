#pragma once

#include "framework/params/GlobalParamList.h"
#include "framework/params/ParamManager.h"
#include "framework/params/StateController.h"
#include "framework/processor/DataInterface.h"
#include "framework/processor/ReaperExtensions.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>
#include <vector>

/**
    The maker's processor base. It owns everything of an instance except the audio engine: the
    state controller with the product's parameter manager, the global settings, one host
    parameter per parameter, the instance name, the data interface and the play-head wrapper.

    Towards the host it implements JUCE's entry points: single-precision buffers are converted
    into a preallocated double-precision scratch buffer for `processDouble`, the preset slots are
    offered as programs, and the live state is written to and restored from the host's state
    block. Towards the product it declares `processDouble`, `processFloat` and the pure
    `parameterChanged`, which passes one parameter's value to the engine and always runs with the
    callback lock held.

    Parameter values reach the engine through the change path: every write (editor, preset,
    A/B, undo, host automation) stores the value and sets the parameter's change bits, and
    `applyChangedParameters` / `refreshNextParameter` turn the engine bit into `parameterChanged`
    calls within a budget per block.
*/
class OrvaneAudioProcessor : public juce::AudioProcessor,
                             public DataInterface,
                             public juce::VSTCallbackHandler,
                             public juce::VST3ClientExtensions
{
public:
    class OrvaneAudioProcessorParameter;
    class OrvaneAudioPlayHead;

    /** What the product tells the base about itself. */
    struct ProductInfo
    {
        /** The display name: the host's name of the plug-in, the root of the instance names and,
            without its spaces, the tag of the host state element. */
        juce::String name;
        /** The product file in the maker folder. */
        juce::String fileName;
        /** Releases process-wide resources of the layers above the framework (the editors'
            shared fonts) when the last instance of the process goes; the next use builds them
            again. Runs under the instance-registry lock, before the settings store lets its
            document go. Null when there is nothing to release. */
        void (*releaseWithLastInstance)() = nullptr;
    };

    /** Frames of host block per parameter the change path may pass to the engine. */
    static constexpr int framesPerDispatch = 32;

    /** Builds the instance of a product around its fully built parameter manager (taken over).
        The host order, when not empty, lists every parameter index once in the order the host
        should see them. */
    OrvaneAudioProcessor (ProductInfo product, std::unique_ptr<ParamManager> manager,
                          const BusesProperties& buses, const std::vector<int>& hostOrder = {});
    ~OrvaneAudioProcessor() override;

    //==============================================================================================
    // juce::AudioProcessor

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midi) override;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlockBypassed (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midi) override;
    bool supportsDoublePrecisionProcessing() const override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    juce::AudioProcessorParameter* getBypassParameter() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    /** The number of preset slots. */
    int getNumPrograms() override;
    /** The current slot. */
    int getCurrentProgram() override;
    /** Selects a factory slot or a used user slot, then applies pending changes when the callback
        lock is free. Indices outside the slot table are ignored. */
    void setCurrentProgram (int index) override;
    /** The slot's name; empty outside the slot table. */
    const juce::String getProgramName (int index) override;
    /** Renames a slot; indices outside the slot table are ignored. */
    void changeProgramName (int index, const juce::String& newName) override;

    /** Writes the live state into a "VC2!" block: parameter values, the current slot with its
        modified mark, A and B, and the instance name when the user gave one. */
    void getStateInformation (juce::MemoryBlock& destData) override;
    /** Restores a block written by `getStateInformation`. Any other block (empty, truncated,
        another magic, unparsable, or the element without content) resets the instance to the
        first factory preset. */
    void setStateInformation (const void* data, int sizeInBytes) override;

    /** Points the one play-head wrapper at the host's play head (atomic, no allocation, safe on
        the audio thread). */
    void setPlayHead (juce::AudioPlayHead* newPlayHead) override;

    //==============================================================================================
    // Host extensions

    /** JUCE's VST3 wrapper hands over the host context here. */
    void setIHostApplication (Steinberg::FUnknown* context) override;
    /** Looks for REAPER's interface in a VST3 host context and keeps it when it is REAPER. */
    virtual void setVst3HostContext (Steinberg::FUnknown* context);

    juce::pointer_sized_int handleVstPluginCanDo (juce::int32 index, juce::pointer_sized_int value,
                                                  void* ptr, float opt) override;
    /** REAPER's vendor-specific requests: 8 asks whether a parameter has steps, 27 converts a
        value text into a normalised value in place. */
    juce::pointer_sized_int handleVstManufacturerSpecific (juce::int32 index, juce::pointer_sized_int value,
                                                           void* ptr, float opt) override;
    void handleVstHostCallbackAvailable (std::function<VstHostCallbackType>&& callback) override;
    /** Called by a VST2 wrapper with the host callback and the plug-in's effect handle; kept only
        when the host is REAPER. */
    virtual void setVst2HostCallback (juce::ReaperExtensions::Vst2HostCallback callback, void* effect);

    //==============================================================================================
    // The product's operations

    /** Processes one block in place; empty here. */
    virtual void processDouble (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midi, bool bypassed);
    /** The single-precision adapter: converts through the scratch buffer into `processDouble`,
        in pieces when the block is longer than the prepared size. Never allocates. */
    virtual void processFloat (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, bool bypassed);
    /** Passes the current value of a parameter to the engine; always called with the callback
        lock held. */
    virtual void parameterChanged (int index) = 0;

    //==============================================================================================
    // The change path

    /** Passes flagged values to the engine: urgent parameters first, then in index order within
        the per-block budget. Audio thread, or any thread holding the callback lock. */
    void applyChangedParameters();
    /** After a sub-block: the urgent parameters, then one parameter in turn per 32 frames. */
    void refreshNextParameter (int frames);
    /** The editor's write of a parameter: undo, value, try-locked apply, host notification. A
        write outside a drag of the parameter is an edit of its own (see reportEditToHost); one
        inside a drag is reported when the drag ends. */
    void setParameterFromGui (int index, float normalisedValue);
    /** The editor's drag of a parameter starts: the host's gesture opens, then the undo step. */
    void beginEditorGesture (int index);
    /** The editor's drag of a parameter ends: its undo step and the host's gesture close, and a
        drag that changed the value is reported as one edit. */
    void endEditorGesture (int index);
    /** Applies the urgent parameters under the lock, then tells the host of every parameter whose
        host bit is set. Message thread. */
    void flushParameterChangesToHost();
    /** Applies pending changes when the lock is free, then tells the host the state changed, and
        that the program changed when the current one is not the one the host holds. */
    void notifyHostOfStateChange();
    /** Posts flushParameterChangesToHost and notifyHostOfStateChange to the message thread (the
        plug-in's own where the wrapper runs one): after a program change, a state restore, and
        every preset, A/B and undo operation, so the host learns every value it did not set
        itself. Safe from any thread; several posts before the message thread runs are one. */
    void announceChangesToHost();
    /** The announcement after a state the host restored itself: every value the restore changed,
        and no state change (the host holds that state; told of one, it marks the session it just
        opened as modified). A later change is announced as any other. */
    void announceRestoredStateToHost();
    /** Ends the announcements, waiting for one that runs: the product calls it first in its
        destructor, as the announcement calls into the product. */
    void stopAnnouncingToHost();
    /** Gesture start of the host parameter at a host index (ignored outside the array). */
    static void beginHostGesture (const std::vector<OrvaneAudioProcessorParameter*>& parameters, int index);
    /** Gesture end of the host parameter at a host index (ignored outside the array). */
    static void endHostGesture (const std::vector<OrvaneAudioProcessorParameter*>& parameters, int index);

    /** Whether the host's audio runs: REAPER's answer when REAPER is known, else the prepared flag. */
    bool isAudioRunning() const;
    /** The host index of a parameter (its own index without a host order). */
    int getHostIndex (int parameterIndex) const;

    //==============================================================================================
    // Instance names

    /** Assigns a name under the registry lock. Unique mode: base (or the product name) with the
        lowest free " (n)". Otherwise the name as given when no other instance carries it. */
    void makeUniqueInstanceName (const juce::String& base, bool unique);
    /** Re-derives a derived name from REAPER's take or track; nothing without REAPER. */
    void updateInstanceName();
    /** The current name; safe from any thread. */
    juce::String getInstanceName() const;
    /** True while the name was formed from the product name alone. */
    bool isInstanceNameDerived() const;
    /** True when a live instance carries exactly this name (looked up under the registry lock). */
    static bool isInstanceNameInUse (const juce::String& name);

    /** The product this instance belongs to. */
    const ProductInfo& getProductInfo() const noexcept { return productInfo; }

    //==============================================================================================
    StateController stateController;
    GlobalParamList globalSettings;
    double sampleRate = 44100.0;
    OrvaneAudioProcessorParameter* bypassParameter = nullptr;
    std::vector<OrvaneAudioProcessorParameter*> hostParameters;
    std::atomic<bool> prepared { false };
    std::atomic<bool> preparedWithEditorOpen { false };
    /** Editors of this instance that exist now; their constructor and destructor count them. The
        audio thread asks this, never JUCE's getActiveEditor: that takes a lock the message thread
        holds while it builds an editor, whose first frame waits for the callback lock the audio
        thread holds while it processes. */
    std::atomic<int> liveEditors { 0 };
    bool isEditorOpen() const noexcept { return liveEditors.load (std::memory_order_relaxed) > 0; }
    int refreshCounter = 0;
    std::vector<int> urgentParameters;
    std::atomic<int> latestLatency { 0 };
    std::atomic<bool> latencyChangePending { false };
    std::atomic<bool> alwaysHighestQuality { false };
    juce::XmlElement paramElement { "param" };
    std::unique_ptr<juce::ReaperExtensions> reaperApi;

private:
    const ProductInfo productInfo;

    /** The parameter at an index, or the invalid sentinel. */
    Parameter& parameterAt (int index) const;
    int getParameterCount() const;
    /** Dispatches the urgent parameters whose engine bit is set. */
    void applyUrgentParameters();
    /** Applies pending changes when the callback lock can be taken without waiting. */
    void tryApplyChangedParameters();
    /** Sends every value whose host bit is set to the host objects' listeners (the wrapper),
        without gestures and leaving the bits for the announcement. */
    void reportRestoredValuesToListeners();

    /** Runs the host announcement on the message thread. One message, posted again for each
        announcement. It is reference counted and the message queue holds it while it is on its
        way, so a delivery that has already begun when the host destroys the instance on its own
        thread still finds its lock and the cleared processor, never freed memory. */
    struct HostAnnouncement : juce::CallbackMessage
    {
        explicit HostAnnouncement (OrvaneAudioProcessor& p) : processor (&p) {}
        void messageCallback() override;
        juce::CriticalSection lock;                     ///< held while an announcement runs
        OrvaneAudioProcessor* processor;                ///< null once the instance stopped announcing
        std::atomic<bool> pending { false };            ///< posted and not yet delivered
        std::atomic<int> stateReports { 0 };            ///< notifyHostOfStateChange calls
        std::atomic<int> stateReportsWhenPosted { 0 };  ///< their count at the latest post
        std::atomic<bool> hostHoldsState { false };     ///< the latest change posted is a host restore
    };

    const juce::ReferenceCountedObjectPtr<HostAnnouncement> hostAnnouncement { new HostAnnouncement (*this) };

    /** The program the host holds as current: the one it selected or restored itself, or the one
        it was last told of. Under the state controller's lock, set in the same hold as the slot. */
    int programHeldByHost = 0;
    /** True when the current program is not the one the host holds; the host holds it from then
        on, as the report that asks this tells it. */
    bool takeProgramChangeForHost();
    /** notifyHostOfStateChange, telling the host of a changed state only when stateChanged. */
    void reportStateToHost (bool stateChanged);
    /** Tells an LV2 host that the user changed the state in the editor, after the values. */
    void reportEditToHost();
    /** Per parameter: the editor changed it during the drag now open. Message thread. */
    std::vector<bool> editedInGesture;
    /** Posts the announcement; several posts before the message thread runs are one. */
    void postAnnouncement();

    /** The element the state block carries. */
    std::unique_ptr<juce::XmlElement> createSessionState();
    /** Restores a session element; false when it carries no live state. */
    bool restoreSessionState (const juce::XmlElement& state);
    /** Resets the slots, applies the first factory preset and sets A and B to it. */
    void resetToFirstFactoryPreset();

    /** Stores the name (the registry lock is held). */
    void setInstanceName (const juce::String& name, bool derived);
    /** Assigns the first free base + " (n)". */
    void assignNumberedName (const juce::String& base);

    double previousPreparedRate = std::numeric_limits<double>::quiet_NaN();
    juce::AudioBuffer<double> scratch;
    /** The piece of the scratch buffer handed to processDouble; it only ever refers to the
        scratch buffer's memory, so pointing it at a piece makes no heap call. */
    juce::AudioBuffer<double> scratchPiece;

    mutable juce::SpinLock instanceNameLock;
    juce::String instanceName;
    bool instanceNameIsDerived = true;

    std::unique_ptr<OrvaneAudioPlayHead> playHeadWrapper;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvaneAudioProcessor)
};
