#pragma once
#include "dsp/engine/DynamicsEngine.h"
#include "framework/processor/OrvaneAudioProcessor.h"
#include "product/processor/VantelDataId.h"

#include <atomic>
#include <cstdint>

/** The limiter product's processor: the framework processor with the product's 81 parameters,
    its factory presets and the dynamics engine held by value. It prepares the engine for the
    host's rate and the chosen quality, reports the latency, runs the engine in sub-blocks of at
    most 32 frames, turns every parameter into engine settings and answers the editor's meter
    requests. Mono/mono and stereo/stereo main buses only. */
class OrvaneVantelAudioProcessor : public OrvaneAudioProcessor
{
public:
    /** The product's display name, the root of its instance names. */
    static constexpr const char* productName = "QVZ Vantel";
    /** The product file in the maker folder. */
    static constexpr const char* productFileName = "QVZ Vantel.conf";

    /** Builds the parameter set with the factory presets, stereo "Input" and "Output" buses, the
        framework processor and the engine, then installs the product's snap points. */
    OrvaneVantelAudioProcessor();
    ~OrvaneVantelAudioProcessor() override;

    /** Prepares the engine for the rate at the quality in force (forced to "Insane" for offline
        rendering when the user asked for it), applies every pending parameter, reports the
        latency and clears all signal state. */
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    /** The reported latency in seconds at the prepared rate. */
    double getTailLengthSeconds() const override;
    /** The product's editor, made by the installed editor factory. */
    juce::AudioProcessorEditor* createEditor() override;
    /** True: the plug-in has its own editor in every format. */
    bool hasEditor() const override;

    /** Makes the product's editor for a processor. The editor library sits above this one, so
        the plug-in installs it (`createPluginFilter`) before the first processor exists; without
        one `createEditor` answers null. */
    using EditorFactory = juce::AudioProcessorEditor* (*) (OrvaneVantelAudioProcessor&);
    static inline std::atomic<EditorFactory> editorFactory { nullptr };
    /** Releases what the editors share process-wide (their fonts) when the product's last
        instance goes; installed with the editor factory, by the library that owns those things. */
    using ReleaseFunction = void (*)();
    static inline std::atomic<ReleaseFunction> releaseEditorResources { nullptr };
    /** The framework's restore, then the auto pad's stored peak. */
    void setStateInformation (const void* data, int sizeInBytes) override;
    /** AAX identifiers "jcaa"/"jyaa" plus the index of the (2,2), (1,1) pair; only an AAX wrapper asks. */
    juce::int32 getAAXPluginIDForMainBusConfig (const juce::AudioChannelSet& mainInputLayout,
                                                const juce::AudioChannelSet& mainOutputLayout,
                                                bool idForAudioSuite) const override;
    /** Main input and output both mono or both stereo. */
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    /** The audio callback: parameters, then the engine in sub-blocks of at most 32 frames. */
    void processDouble (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midi, bool bypassed) override;
    /** Turns the parameter at `index` into engine settings; runs under the callback lock. */
    void parameterChanged (int index) override;

    /** One data-interface value by `VantelDataId`; a void var for an unknown id. */
    juce::var handleParameterRequest (int dataId) override;
    /** `VantelControlRequest`: peak reset or loudness reset; other kinds are ignored. */
    void handleControlRequest (int kind, const juce::var& argument) override;

    /** The latency reported to the host, samples at the host rate: for "Eco", "Precise" and
        "Insane" the largest of the three at the prepared rate, for "Low Latency" the engine's. */
    int getCurrentLatency() const noexcept;

protected:
    /** The engine itself, for a subclass that inspects or plants engine state (the tests). It is
        audio-thread state: an editor reads the engine only through the data interface. */
    vantel::DynamicsEngine& getEngineState() noexcept { return engine; }

private:
    /** The parameter at an index of the product's list. */
    Parameter& param (int index) const;
    /** The number of parameters in the product's list. */
    int parameterCount() const;

    void processMonoBus (const juce::AudioBuffer<double>& in, juce::AudioBuffer<double>& out,
                         bool bypassed, bool editorOpen) noexcept;
    void processStereoBus (const juce::AudioBuffer<double>& in, juce::AudioBuffer<double>& out,
                           bool bypassed, bool editorOpen) noexcept;

    // Parameter handlers, grouped by the engine record they write.
    void applyCompressorFrame();
    void applyCompressorThreshold();
    void applyCompressorTimes();
    void applyMeterScales();
    void applyPeakLimiterFrame();
    void applyPeakLimiterThreshold();
    void applyPeakLimiterRelease();
    void applyHfLimiterFrame();
    void applyHfLimiterThreshold();
    void applyHfLimiterFrequency();
    void applyHfLimiterMode();
    void applyClipperFrame();
    void applyClipperThreshold();
    void applyClipperMode();
    void applyOutputCeiling();
    void applyAutoPad();
    void applyQuality();
    /** `markParameters` filter that selects every parameter. */
    static constexpr juce::uint32 everyParameter = 0;
    /** Sets the change `bits` of every parameter whose flags contain `flag`. */
    void markParameters (juce::uint32 flag, juce::uint32 bits);
    /** Reports `latency` to the host now when it differs from what the host holds. */
    void reportLatency (int latency);

    vantel::DynamicsEngine engine;
    /** The host reads a new latency as soon as it is reported, rather than at its next
        preparation. Found once at construction: finding the host reads the host's path from the
        system, which a quality change on the audio thread should not do. */
    const bool hostFollowsLatencyAtOnce;
    /** The quality in force is "Low Latency": its own latency is reported and no pad is used. */
    bool lowLatency = false;
    /** The main input bus was mono at the last preparation or processing call. */
    bool monoLayout = false;
    /** The bypassed argument of the last processing call. */
    bool hostBypassed = false;
    /** The auto-pad peak as the last `autoPad` change left it, read back by the state-restore
        hook. The change may run on the audio thread, so it is a plain atomic rather than a text
        attribute, whose writing would allocate there. */
    std::atomic<double> storedPadPeak { 0.0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvaneVantelAudioProcessor)
};
