#pragma once

#include "dsp/core/BiquadFilter.h"
#include "dsp/core/FirstOrderSection.h"
#include "dsp/core/HalfbandResampler.h"
#include "dsp/core/SampleBlock.h"
#include "dsp/core/ThirdOrderSection.h"
#include "dsp/modules/SoftKneeCurve.h"

#include <cstdint>

namespace vantel
{
/** One-channel twin of ClipperStage for the per-channel road: the same modes, arithmetic and
    filters on one lane, without linking and without the width threshold. Modes as
    ClipperStage::modeBrickWall, modeOpen, modeLfClipper.

    The chain owns `channelClipperPlain` ("Precise", "Low Latency") and
    `channelClipperOversampled` ("Eco", "Insane"). Chain entry points: `prepare`, `reset`,
    `process` (slot 3 of the per-channel chain), `latency`. The product's parameter handler
    writes `mode` and `separation` and calls `setThreshold`. */
struct ClipperChannelStage
{
    bool ownOversampling = false;            ///< the core runs at twice the chain rate
    bool ecoQuality = false;                 ///< "B. Wall" envelopes use one-pole smoothers
    double separation = 0.0;                 ///< 0..1: weight of the band clip against the full-band clip
    int32_t mode = 0;                        ///< 0 "B. Wall", 1 "Open", 2 "LF Clipper"
    double threshold = 1.0;                  ///< clip level, linear
    SoftKneeCurve curve;                     ///< knee of the main clip, ceiling 1
    HalfbandResampler upsampler;             ///< own 2x up-sampling (31 taps, gain 2)
    HalfbandResampler downsampler;           ///< own 2x down-sampling (31 taps, gain 1)
    SoftKneeCurve lfCurve;                   ///< knee of the "LF Clipper" stage, same as `curve`
    double lfThreshold = 1.0;                ///< threshold of the "LF Clipper" stage
    FirstOrderSection lfSplit;               ///< low-pass 2000 Hz ("LF Clipper")
    BiquadFilter lfGainSmoother;             ///< Bessel low-pass 100 Hz of the LF gains
    FirstOrderSection bandLow;               ///< low band: low-pass 162 Hz
    BiquadFilter bandMid;                    ///< mid band: 162 Hz to 6410 Hz
    FirstOrderSection bandHigh;              ///< high band: high-pass 6410 Hz
    BiquadFilter emphasis;                   ///< "Open": high shelf +6 dB at 6 kHz on the input
    BiquadFilter deemphasis;                 ///< "Open": its exact inverse on the output
    ThirdOrderSection envelopeSmoother[3];   ///< "B. Wall" band envelopes (not Eco)
    FirstOrderSection envelopeOnePole[3];    ///< "B. Wall" band envelopes (Eco)

    /** Builds the resamplers; filters pass through, the knee is 6 dB, the threshold 1.0. */
    explicit ClipperChannelStage (bool ownOversampling);

    /** As ClipperStage::prepare. */
    void prepare (double chainRate, bool ecoQuality) noexcept;

    /** As ClipperStage::reset. */
    void reset() noexcept;

    /** Sets the threshold (linear) and the knee of both curves from a knee gain k >= 1. */
    void setThreshold (double newThreshold, double kneeGain) noexcept;

    /** Processes one block (at most 32 samples) in place and writes its linear gains (each at
        most 1.0) into `gains`, whose count is set to the block's. */
    void process (MonoSampleBlock& block, MonoSampleBlock& gains) noexcept;

    /** The core at its processing rate: block in place, gains written, gains' count set. */
    void clipBlock (MonoSampleBlock& block, MonoSampleBlock& gains) noexcept;

    /** The stage's delay in samples at the chain rate: that of its own resampling, else 0. */
    int32_t latency() const noexcept { return ownOversampling ? (int32_t) downsampler.tapCount - 1 : 0; }
};
} // namespace vantel
