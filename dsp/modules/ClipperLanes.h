#pragma once

#include "dsp/core/HalfbandResampler.h"
#include "dsp/core/LaneTypes.h"
#include "dsp/modules/DisplayLevel.h"
#include "dsp/modules/SoftKneeCurve.h"

#include <cstdint>

namespace vantel
{
/** The clipper (module slot 3) written once over its lane count. Samples above the threshold are
    bent down through a soft knee, by a full-band clip and a three-band clip blended by
    `separation`: "B. Wall" spreads the reduction over the bands so that the output never exceeds
    the threshold; "Open" clips through a pre-emphasis and undoes it afterwards; "LF Clipper"
    restores the clip's part below 2 kHz by the smoothed gain. `Stage` (the stereo or the
    one-channel record, derived from this) holds the thresholds `threshold` and `lfThreshold`
    (and, in stereo, `linked`) and sets them with its `setThreshold`.

    The chain owns one of each width without own oversampling ("Precise", "Low Latency") and one
    with the core at twice the chain rate ("Eco", "Insane"). Chain entry points: `prepare` in the
    rate setup, `reset` in the engine reset, `process` once per block in slot 3, `latency` for the
    slot's dry delay. The product's parameter handler writes `mode` and `separation` and calls the
    record's `setThreshold`. */
template <typename Stage, int L>
struct ClipperLanes
{
    using Types = LaneTypes<L>;
    using Block = typename Types::Block;

    static constexpr int32_t modeBrickWall = 0;
    static constexpr int32_t modeOpen = 1;
    static constexpr int32_t modeLfClipper = 2;

    bool ownOversampling = false;            ///< the core runs at twice the chain rate
    bool ecoQuality = false;                 ///< "B. Wall" envelopes use one-pole smoothers
    double separation = 0.0;                 ///< 0..1: weight of the band clip against the full-band clip
    int32_t mode = modeBrickWall;            ///< 0 "B. Wall", 1 "Open", 2 "LF Clipper"
    SoftKneeCurve curve;                     ///< knee of the main clip, ceiling 1
    HalfbandResampler upsampler;             ///< own 2x up-sampling (31 taps, gain 2)
    HalfbandResampler downsampler;           ///< own 2x down-sampling (31 taps, gain 1)
    SoftKneeCurve lfCurve;                   ///< knee of the "LF Clipper" stage, same as `curve`
    typename Types::FirstOrder lfSplit;      ///< low-pass 2000 Hz ("LF Clipper")
    typename Types::Biquad lfGainSmoother;   ///< Bessel low-pass 100 Hz of the LF gains
    typename Types::FirstOrder bandLow;      ///< low band: low-pass 162 Hz
    typename Types::Biquad bandMid;          ///< mid band: 162 Hz to 6410 Hz
    typename Types::FirstOrder bandHigh;     ///< high band: high-pass 6410 Hz
    typename Types::Biquad emphasis;         ///< "Open": high shelf +6 dB at 6 kHz on the input
    typename Types::Biquad deemphasis;       ///< "Open": its exact inverse on the output
    typename Types::ThirdOrder envelopeSmoother[3];  ///< "B. Wall" band envelopes (not Eco)
    typename Types::FirstOrder envelopeOnePole[3];   ///< "B. Wall" band envelopes (Eco)
    DetectorLevel detectorLevel;             ///< input peak on the scale of lane 0's threshold

    /** Builds the resamplers; filters pass through, the knee is 6 dB, the threshold 1.0. */
    explicit ClipperLanes (bool ownOversampling);

    /** Designs the filters and the detector level's fall for the chain rate (Hz); `ecoQuality`
        picks the envelope smoothers. Coefficients only: no state is touched, nothing is allocated. */
    void prepare (double chainRate, bool ecoQuality) noexcept;

    /** Clears the filter and resampler states; parameters and coefficients stay. */
    void reset() noexcept;

    /** Processes one block (at most 32 frames) in place and writes its per-lane linear gains
        (each at most 1.0) into `gains`, whose count is set to the block's. First steps
        `detectorLevel` with the block's largest input magnitude relative to its lane's threshold,
        placed on lane 0's threshold. */
    void process (Block& block, Block& gains) noexcept;

    /** The core at its processing rate: block in place, gains written, gains' count set. */
    void clipBlock (Block& block, Block& gains) noexcept;

    /** The stage's delay in frames at the chain rate: that of its own resampling, else 0. */
    int32_t latency() const noexcept { return ownOversampling ? (int32_t) downsampler.tapCount - 1 : 0; }
};
} // namespace vantel
