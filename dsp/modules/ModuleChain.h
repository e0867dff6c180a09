#pragma once
#include "dsp/core/DelayRing.h"
#include "dsp/core/EngineConstants.h"
#include "dsp/core/SampleBlock.h"
#include "dsp/modules/ChannelHfLimiterState.h"
#include "dsp/modules/ChannelPeakLimiterState.h"
#include "dsp/modules/ClipperChannelStage.h"
#include "dsp/modules/ClipperStage.h"
#include "dsp/modules/CompressorOutput.h"
#include "dsp/modules/CompressorState.h"
#include "dsp/modules/HfLimiterState.h"
#include "dsp/modules/LookaheadChange.h"
#include "dsp/modules/ModuleOrder.h"
#include "dsp/modules/ModuleSettings.h"
#include "dsp/modules/PeakLimiterState.h"

#include <cstdint>

namespace vantel
{
/** The four dynamics modules and the frame around each of them: run over every block at the
    chain rate (host rate times the oversampling factor) in the order the user chose. Around
    each module the chain adds switching crossfades, input gain, mid/side coding, a delayed dry
    signal mixed back in and gain-reduction meters. The stereo road calls `processStereo`, the
    one-channel road `processChannel`; both share the settings, meters and gain glides, and keep
    their own switching state and delays. */
struct ModuleChain
{
    /** Slot indices. */
    static constexpr uint32_t compressorSlot = 0;
    static constexpr uint32_t peakLimiterSlot = 1;
    static constexpr uint32_t hfLimiterSlot = 2;
    static constexpr uint32_t clipperSlot = 3;

    /** Indexed by slot. */
    ModuleSettings modules[moduleSlotCount];
    /** Slot indices in processing order; an entry above 3 is skipped. */
    uint32_t moduleOrder[moduleSlotCount] { 0, 1, 2, 3 };

    /** Slot 0: one compressor state per lane ([0] left or mid, [1] right or side) and what
        each hands back for the block. */
    CompressorState compressors[2];
    CompressorOutput compressorOutputs[2];
    /** `compMSEnabled` is "Off": the two compressor lanes share their gains. */
    bool compressorLinked = false;

    /** Slot 1: the stereo peak limiter and the handling of its lookahead changes. */
    PeakLimiterState peakLimiter;
    LookaheadChange<StereoDelayRing> lookaheadChange;
    /** Slot 1 of the per-channel road, with its own lookahead-change record. */
    ChannelPeakLimiterState channelPeakLimiter;
    LookaheadChange<DelayRing> channelLookaheadChange;

    /** Slot 2: the HF limiter of each road. */
    HfLimiterState hfLimiter;
    ChannelHfLimiterState channelHfLimiter;

    /** Slot 3: clippers with their own 2x oversampling (Eco and Insane) and without (Precise
        and Low Latency), for each road. */
    ClipperStage clipperOversampled { true };
    ClipperChannelStage channelClipperOversampled { true };
    ClipperStage clipperPlain { false };
    ClipperChannelStage channelClipperPlain { false };

    /** Which road processed the last block: false stereo, true per-channel. */
    bool perChannelActive = false;
    /** Copy of the engine quality (0 Eco, 1 Precise, 2 Insane, 3 Low Latency). */
    int32_t quality = qualityPrecise;

    /** Builds the chain and sets it up for "Precise" at 44100 Hz. */
    ModuleChain();

    /** Sets the chain up for a quality and a chain rate (Hz): module filters and windows,
        module latencies, meter smoothers, fades, gain glides, dry delays and the lookahead
        records. Switches under way are completed at once; settings and states are kept.
        Allocates only through delay and window resizes. */
    void prepare (int32_t newQuality, double rate);

    /** Clears every signal state of the chain and its modules; settings, coefficients and
        lengths stay. A pending lookahead change is completed, every fade ends at its target. */
    void reset();

    /** Sum of the four module latencies, frames at the chain rate. */
    uint32_t latency() const noexcept;

    /** Sets `moduleOrder` to the row of the order index (an index above 23 selects row 0). */
    void setModuleOrder (uint32_t index) noexcept;

    /** Processes one stereo block (1 to 32 frames) in place through the modules in order. */
    void processStereo (SampleBlock& block) noexcept;

    /** Processes one block of the one-channel road (1 to 32 samples) in place. */
    void processChannel (MonoSampleBlock& block) noexcept;

    /** Detector levels (dB) of the HF limiter and of the clipper that the last block went
        through: those of the road that ran it, the clipper being the one the quality uses. */
    double hfLimiterLevelDb() const noexcept;
    double clipperLevelDb() const noexcept;

private:
    // Both roads run the same steps; the block type picks each step's stereo or one-channel form.
    template <typename Block>
    void processRoad (Block& block) noexcept;
    template <typename Block>
    void processSlot (uint32_t slot, Block& block, Block& gains) noexcept;

    // The steps that differ between the roads: mid/side coding and the input gain, and the
    // gain-reduction meters (two lanes on the stereo road, one on the one-channel road).
    void encodeAndGain (ModuleSettings& m, SampleBlock& block) noexcept;
    void encodeAndGain (ModuleSettings& m, MonoSampleBlock& block) noexcept;
    static void decode (const ModuleSettings& m, SampleBlock& block) noexcept;
    static void decode (const ModuleSettings&, MonoSampleBlock&) noexcept {}
    // One meter update for the slots run, from each one's gains (`count` slots in `slots`).
    void updateMeters (const uint32_t* slots, int count, const SampleBlock* gains) noexcept;
    void updateMeters (const uint32_t* slots, int count, const MonoSampleBlock* gains) noexcept;
    static void relaxMeters (uint32_t slot, ModuleSettings& m, const SampleBlock& block) noexcept;
    static void relaxMeters (uint32_t slot, ModuleSettings& m, const MonoSampleBlock& block) noexcept;

    // The module cores, one per slot and road: each works in place on the block after the
    // input gain and mid/side coding and leaves per-lane linear gains in `gains`.
    void runCompressor (SampleBlock& block, SampleBlock& gains) noexcept;
    void runPeakLimiter (SampleBlock& block, SampleBlock& gains) noexcept;
    void runHfLimiter (SampleBlock& block, SampleBlock& gains) noexcept;
    void runClipper (SampleBlock& block, SampleBlock& gains) noexcept;
    void runCompressor (MonoSampleBlock& block, MonoSampleBlock& gains) noexcept;
    void runPeakLimiter (MonoSampleBlock& block, MonoSampleBlock& gains) noexcept;
    void runHfLimiter (MonoSampleBlock& block, MonoSampleBlock& gains) noexcept;
    void runClipper (MonoSampleBlock& block, MonoSampleBlock& gains) noexcept;

    // The modules' parts of the rate setup and reset, and their latencies.
    void setModulesSampleRate (double rate);
    void resetModules();
    int32_t peakLimiterLatency() const noexcept;
    int32_t channelPeakLimiterLatency() const noexcept;
    int32_t hfLimiterLatency() const noexcept;
    int32_t clipperLatency() const noexcept;
    bool clipperOversampledInUse() const noexcept;
};
} // namespace vantel
