#pragma once
#include "dsp/core/DelayRing.h"

#include <cmath>
#include <cstdint>
#include <type_traits>

namespace vantel
{
/** The chain's handling of a change of the peak limiter's lookahead: the limiter's output fades
    over 5 ms to its delayed input at half level, the limiter's windows are rebuilt for the new
    multiplier, that input is held while the rebuilt windows fill (one count per processed block),
    and the output fades back. `Ring` is the delay line of the road: `StereoDelayRing` for the
    stereo chain, `DelayRing` for the per-channel chain. */
template <typename Ring>
struct LookaheadChange
{
    /** Length of each fade, seconds. */
    static constexpr double lookaheadFadeSeconds = 0.005;

    /** 1.0, 2.0 or 3.0 for "1x", "2x", "3x"; written by the parameter handler. */
    double requestedLookahead = 1.0;
    /** The multiplier the windows were last built for. */
    double appliedLookahead = 1.0;
    /** The limiter's input delayed by the limiter's latency. */
    Ring lookaheadInputDelay;
    /** Frames of each fade (5 ms). */
    uint32_t lookaheadFadeLength = 1600;
    /** 0 (only the delayed input) .. `lookaheadFadeLength` (only the limiter). */
    uint32_t lookaheadFadeCounter = 1600;
    /** A change is in progress. */
    bool lookaheadChanging = false;
    /** Blocks processed since the windows were rebuilt. */
    uint32_t lookaheadSettleCounter = 0;
    /** The limiter's latency in frames, used as a count of blocks to hold. */
    uint32_t lookaheadSettleLength = 0;

    /** Sizes the record for a rate: the input delay to the limiter's `latency` (newest contents
        kept), the fade length, and the fade counter at the end `lookaheadChanging` points to. */
    void prepare (uint32_t latency, double rate)
    {
        if constexpr (std::is_same_v<Ring, StereoDelayRing>)
            lookaheadInputDelay.resize (latency, 0.0, 0.0);
        else
            lookaheadInputDelay.resize (latency, 0.0);
        lookaheadFadeLength = static_cast<uint32_t> (std::floor (lookaheadFadeSeconds * rate + 0.5));
        lookaheadFadeCounter = lookaheadChanging ? 0 : lookaheadFadeLength;
        lookaheadSettleLength = latency;
    }

    /** The per-block counting that opens a change: counts the hold while the setting is
        unchanged, or marks a change. Returns true when the windows are to be rebuilt now (the
        setting differs and the output is faded down); the record then takes the new setting as
        applied and starts counting the hold. */
    bool beginBlock() noexcept
    {
        const bool differs = requestedLookahead != appliedLookahead;
        if (! differs)
        {
            if (lookaheadSettleCounter < lookaheadSettleLength)
                ++lookaheadSettleCounter;
            lookaheadChanging = lookaheadSettleCounter < lookaheadSettleLength;
        }
        else
        {
            lookaheadChanging = true;
        }

        if (differs && lookaheadFadeCounter == 0)
        {
            appliedLookahead = requestedLookahead;
            lookaheadSettleCounter = 0;
            return true;
        }
        return false;
    }

    /** Completes any pending change at once (the caller rebuilds the windows with
        `requestedLookahead`) and clears the input delay. */
    void reset() noexcept
    {
        appliedLookahead = requestedLookahead;
        lookaheadChanging = false;
        lookaheadFadeCounter = lookaheadFadeLength;
        lookaheadSettleCounter = lookaheadSettleLength;
        lookaheadInputDelay.reset();
    }
};
} // namespace vantel
