#pragma once

#include "dsp/core/LaneTypes.h"
#include "dsp/modules/ChannelHfLevelWindow.h"
#include "dsp/modules/DisplayLevel.h"
#include "dsp/modules/FrequencyGrid.h"
#include "dsp/modules/HfLevelWindow.h"

#include <cstdint>

namespace vantel
{
/** The parts of the HF limiter's record by lane count, beside the shared ones: its level window. */
template <int L>
struct HfLimiterLaneTypes;

template <>
struct HfLimiterLaneTypes<2> : LaneTypes<2>
{
    using Window = HfLevelWindow;
};

template <>
struct HfLimiterLaneTypes<1> : LaneTypes<1>
{
    using Window = ChannelHfLevelWindow;
};

/** The HF limiter written once over its lane count. A first-order high-pass at the chosen
    frequency splits off a high band, which is limited with a lookahead gain and added back to the
    remainder. `Limiter` (the stereo or the one-channel record, derived from this) holds the
    per-lane settings `threshold`, `range` and `compensation` (and, in stereo, `linked`).

    Modes (`mode`): 0 "Abs." holds the high band's envelope at `threshold` (scaled by
    `compensation`); 1 "Rel." holds the ratio of the high band to the whole signal at `range`;
    2 solo outputs the high band alone, unlimited.

    Chain entry points: `prepare` in the chain's rate setup, `reset` in the engine reset,
    `process` once per block in slot 2, `latency` for the slot's dry delay. The product's
    parameter handler calls `setFrequency` and writes `mode` and the per-lane settings. */
template <typename Limiter, int L>
struct HfLimiterLanes
{
    using Types = HfLimiterLaneTypes<L>;
    using Block = typename Types::Block;

    static constexpr int32_t modeAbsolute = 0;
    static constexpr int32_t modeRelative = 1;
    static constexpr int32_t modeSolo = 2;

    typename Types::Window window;                ///< detector window; its length is the latency
    typename Types::Delay lowDelay;               ///< low band, delayed by the window length
    typename Types::Delay highDelay;              ///< high band in "Rel." and solo (brought up to date after "Abs.")
    typename Types::Biquad widebandPowerSmoother; ///< 20 Hz low-pass on the squared wideband ("Rel.")
    typename Types::Biquad bandPowerSmoother;     ///< the same on the squared high band ("Rel.")
    typename Types::FirstOrder gateSmoother;      ///< 100 Hz low-pass on the gate value ("Rel.")
    typename Types::FirstOrder bandSplit;         ///< high-pass at the HF frequency: the high band
    typename Types::FirstOrder widebandHighPass;  ///< 200 Hz high-pass on the wideband ("Rel.")
    typename Types::FirstOrder bandHighPass;      ///< 200 Hz high-pass on the high band ("Rel.")
    uint32_t highDelayMissed = 0;                 ///< frames "Abs." left to the window's signal delay alone
    int32_t mode = modeAbsolute;                  ///< 0 "Abs.", 1 "Rel.", 2 solo
    bool gateClosed = false;                      ///< "Rel." gate state: the wideband is too quiet
    FrequencyGrid grid;                           ///< grid of the compensation
    double frequency = 0.0;                       ///< the split frequency, Hz; 0 until one is set
    double sampleRate = 44100.0;                  ///< the chain rate of the last prepare
    DetectorLevel detectorLevel;                  ///< the held, smoothed band level (or ratio) on the scale of lane 0's limit

    /** Builds the grid; rings stay empty until prepare. */
    HfLimiterLanes();

    /** Sizes the window and delays and designs the fixed filters for a chain rate (Hz). Keeps
        the signal state; allocates only when lengths change. */
    void prepare (double chainRate);

    /** Designs the band split at `frequency` Hz, and its compensation, for the prepared chain
        rate, and again at every later prepare. The split's state stays. */
    void setFrequency (double frequency) noexcept;

    /** Clears the signal state; the gate is left open and its smoother settled. */
    void reset() noexcept;

    /** Processes one block in place and writes, per lane and frame, the linear gain applied to
        the high band into `gains` (1.0 in solo). Sets the gains' count to the block's. Steps
        `detectorLevel` with the block's largest detector level, relative to each lane's limit and
        placed on lane 0's (threshold in "Abs.", range in "Rel."); solo has none, so it falls. */
    void process (Block& block, Block& gains) noexcept;

    /** The module's delay in frames at the chain rate. */
    uint32_t latency() const noexcept { return window.length; }

private:
    void designSplit() noexcept;
};
} // namespace vantel
