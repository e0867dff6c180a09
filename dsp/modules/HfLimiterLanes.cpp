/*
 * Runs the HF limiter's set-up, reset and block step for the stereo and one-lane records by
 * handing the derived record to the shared steps in hf. The band split and its compensation are
 * designed again whenever the rate or the frequency changes.
 */
#include "dsp/modules/HfLimiterLanes.h"

#include "dsp/modules/ChannelHfLimiterState.h"
#include "dsp/modules/HfLimiterDesign.h"
#include "dsp/modules/HfLimiterState.h"

namespace vantel
{
template <typename Limiter, int L>
HfLimiterLanes<Limiter, L>::HfLimiterLanes()
{
    grid.build();
}

template <typename Limiter, int L>
void HfLimiterLanes<Limiter, L>::prepare (double chainRate)
{
    sampleRate = chainRate;
    hf::prepare (*this, chainRate);
    detectorLevel.prepare (chainRate);
    designSplit();
}

template <typename Limiter, int L>
void HfLimiterLanes<Limiter, L>::setFrequency (double newFrequency) noexcept
{
    frequency = newFrequency;
    designSplit();
}

template <typename Limiter, int L>
void HfLimiterLanes<Limiter, L>::designSplit() noexcept
{
    // A frequency of 0, a negative one or a NaN leaves the split and the compensation as they
    // were.
    if (! (frequency > 0.0))
        return;
    const FirstOrderCoefficients split = designFirstOrderHighPass (frequency, sampleRate);
    setCoefficients (bandSplit, split);
    // Every lane gets the split's RMS gain, which scales the threshold into the window's divisor
    // in "Abs.".
    hf::setEveryLane (static_cast<Limiter&> (*this).compensation, sectionRmsGain (grid, split, sampleRate));
}

template <typename Limiter, int L>
void HfLimiterLanes<Limiter, L>::reset() noexcept
{
    hf::clearSignalState (*this);
    hf::settleOpen (gateSmoother);
    detectorLevel.reset();
}

template <typename Limiter, int L>
void HfLimiterLanes<Limiter, L>::process (Block& block, Block& gains) noexcept
{
    hf::process (static_cast<Limiter&> (*this), block, gains);
}

template struct HfLimiterLanes<HfLimiterState, 2>;
template struct HfLimiterLanes<ChannelHfLimiterState, 1>;
} // namespace vantel
