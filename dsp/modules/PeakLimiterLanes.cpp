/*
 * The lane-generic limiter's members forward to the shared step templates in peak_limiter_steps.
 * Entry points that process blocks cast this record to its derived Limiter, whose measureLevel the
 * steps call; the setters pass the shared record alone. The two instantiations at the end compile
 * the stereo and the one-lane variants in this file.
 */
#include "dsp/modules/PeakLimiterLanes.h"

#include "dsp/modules/ChannelPeakLimiterState.h"
#include "dsp/modules/PeakLimiterState.h"
#include "dsp/modules/PeakLimiterSteps.h"

namespace vantel
{
namespace steps = peak_limiter_steps;

template <typename Limiter, int L>
void PeakLimiterLanes<Limiter, L>::applyLookahead (double newLookahead)
{
    // Stored first, so that a later prepare rebuilds the windows for the same multiplier; the
    // windows take the current lowLatency and sampleRate, which prepare sets.
    lookahead = newLookahead;
    for (auto& w : windows)
        updateLookaheadWindow (w, lowLatency, sampleRate, lookahead);
}

template <typename Limiter, int L>
void PeakLimiterLanes<Limiter, L>::updateLookaheadWindow (typename Types::Window& window, bool lowLatencyQuality,
                                                          double rate, double lookaheadMultiplier)
{
    window.prepare (lowLatencyQuality, rate, lookaheadMultiplier);
}

template <typename Limiter, int L>
void PeakLimiterLanes<Limiter, L>::process (Block& block, Block& gains) noexcept
{
    // The cast is needed because the steps call measureLevel, which only the derived record
    // supplies.
    steps::processCrossfaded (static_cast<Limiter&> (*this), block, gains);
}

template <typename Limiter, int L>
void PeakLimiterLanes<Limiter, L>::processMultiband (Block& block, Block& gains) noexcept
{
    steps::processMultiband (static_cast<Limiter&> (*this), block, gains);
}

template <typename Limiter, int L>
void PeakLimiterLanes<Limiter, L>::processWideband (Block& block, Block& gains) noexcept
{
    steps::processWideband (static_cast<Limiter&> (*this), block, gains);
}

template <typename Limiter, int L>
void PeakLimiterLanes<Limiter, L>::combineGains (bool ecoQuality, const Block& r, Block& g) noexcept
{
    // Works on L values per frame of g.count frames, pairs at a time with a lone value last.
    steps::combineGains<L> (ecoQuality, r, g);
}

template <typename Limiter, int L>
void PeakLimiterLanes<Limiter, L>::setMultiband (bool on) noexcept
{
    steps::setMultiband (*this, on);
}

template <typename Limiter, int L>
void PeakLimiterLanes<Limiter, L>::setFocus (double focusDb) noexcept
{
    steps::setFocus (*this, focusDb);
}

template <typename Limiter, int L>
void PeakLimiterLanes<Limiter, L>::setRelease (double newReleaseMs) noexcept
{
    steps::setRelease (*this, newReleaseMs);
}

// Only these two lane counts are built.
template struct PeakLimiterLanes<PeakLimiterState, 2>;
template struct PeakLimiterLanes<ChannelPeakLimiterState, 1>;
} // namespace vantel
