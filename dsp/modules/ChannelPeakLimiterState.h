#pragma once
#include "dsp/core/BiquadFilter.h"
#include "dsp/core/FirstOrderSection.h"
#include "dsp/core/SampleBlock.h"
#include "dsp/core/ThirdOrderSection.h"
#include "dsp/modules/ChannelLookaheadWindow.h"
#include "dsp/modules/ChannelReleaseSmoother.h"
#include "dsp/modules/PeakLevelDetector.h"

#include <cstdint>

namespace vantel
{
/** The per-channel peak limiter: PeakLimiterState on one lane, for the per-channel chain. There
    is nothing to link, the width threshold does not apply, and the detector level comes from a
    PeakLevelDetector, whose release steps once per sample rather than once per block.

    Entry points for the per-channel chain (audio thread, blocks of 1 to 32 samples at the chain
    rate): process() (structure choice and crossfade), processMultiband(), processWideband(),
    applyLookahead() and latency(), as in PeakLimiterState. */
struct ChannelPeakLimiterState
{
    static constexpr int lanes = 1;

    double sampleRate = 44100.0;
    double lookahead = 1.0;
    bool lowLatency = false;
    bool eco = false;
    bool brickwall = true;
    bool multiband = true;
    int32_t bandSwitchLength = 1600;
    int32_t bandSwitchPosition = 0;
    bool widebandTarget = true;
    double focus = 1.0;
    double inverseFocus = 1.0;
    double threshold = 1.0;
    ChannelLookaheadWindow windows[4];  // low, mid, high band, wideband
    FirstOrderSection lowBand;
    BiquadFilter midBand;
    FirstOrderSection highBand;
    ThirdOrderSection envelopeSmoother[3];
    FirstOrderSection envelopeOnePole[3];
    double releaseMs = 0.0;
    bool releaseActive = false;
    ChannelReleaseSmoother bandRelease[3];
    ChannelReleaseSmoother widebandRelease[3];
    ThirdOrderSection widebandPostSmoother;
    PeakLevelDetector levelDetector;  // its levelDb is the per-channel road's limiter level

    ChannelPeakLimiterState();

    /** As PeakLimiterState::prepare; also designs the level detector. */
    void prepare (double rate, int32_t quality);

    /** As PeakLimiterState::reset; the detector restarts at -200 dB. */
    void reset() noexcept;

    /** Stores the lookahead multiplier and prepares the four windows for it. */
    void applyLookahead (double newLookahead);

    /** Configures one window for a rate and a lookahead multiplier. */
    static void updateLookaheadWindow (ChannelLookaheadWindow& window, bool lowLatency, double rate, double lookaheadMultiplier);

    /** The module latency in samples at the chain rate. */
    int32_t latency() const noexcept { return static_cast<int32_t> (windows[0].latency()); }

    /** As PeakLimiterState::process, on one lane. */
    void process (MonoSampleBlock& block, MonoSampleBlock& gains) noexcept;

    /** As PeakLimiterState::processMultiband, on one lane. */
    void processMultiband (MonoSampleBlock& block, MonoSampleBlock& gains) noexcept;

    /** As PeakLimiterState::processWideband, on one lane. */
    void processWideband (MonoSampleBlock& block, MonoSampleBlock& gains) noexcept;

    /** As PeakLimiterState::combineGains, on one lane. */
    static void combineGains (bool eco, const MonoSampleBlock& r, MonoSampleBlock& g) noexcept;

    // Parameter handler.
    /** Threshold in dB; the limit lies 1.006 below the set value. */
    void setThreshold (double thresholdDb) noexcept;
    void setMultiband (bool on) noexcept;
    void setFocus (double focusDb) noexcept;
    void setRelease (double releaseMs) noexcept;
};
} // namespace vantel
