/*
 * Defines the lane-count template's entry points and instantiates it for the stereo and the
 * one-channel record. Each entry point hands the object to the shared clipper core. process and
 * clipBlock pass it as Stage, so the core works on the record's own thresholds.
 */
#include "dsp/modules/ClipperLanes.h"

#include "dsp/modules/ClipperChannelStage.h"
#include "dsp/modules/ClipperCore.h"
#include "dsp/modules/ClipperStage.h"

namespace vantel
{
template <typename Stage, int L>
ClipperLanes<Stage, L>::ClipperLanes (bool ownOversampling_) : ownOversampling (ownOversampling_)
{
    // Two lanes take the stereo resampler setup, one lane the mono one.
    clipper::construct (*this, L == 2 ? &HalfbandResampler::initStereo : &HalfbandResampler::initMono);
}

template <typename Stage, int L>
void ClipperLanes<Stage, L>::prepare (double chainRate, bool ecoQuality_) noexcept
{
    clipper::design (*this, chainRate, ecoQuality_);
    // The detector level is stepped once per block in process, so it is prepared at the chain
    // rate.
    detectorLevel.prepare (chainRate);
}

template <typename Stage, int L>
void ClipperLanes<Stage, L>::reset() noexcept
{
    clipper::reset (*this);
    detectorLevel.reset();
}

template <typename Stage, int L>
void ClipperLanes<Stage, L>::process (Block& block, Block& gains) noexcept
{
    clipper::process (static_cast<Stage&> (*this), block, gains);
}

template <typename Stage, int L>
void ClipperLanes<Stage, L>::clipBlock (Block& block, Block& gains) noexcept
{
    clipper::clipBlock (static_cast<Stage&> (*this), block, gains);
}

// The template's members are defined only in this file, so only these two pairings get them.
template struct ClipperLanes<ClipperStage, 2>;
template struct ClipperLanes<ClipperChannelStage, 1>;

void ClipperStage::setThreshold (double lane0, double lane1, double kneeGain) noexcept
{
    threshold[0] = lfThreshold[0] = lane0;
    threshold[1] = lfThreshold[1] = lane1;
    // Ceiling 1 with the knee from 1/kneeGain: a kneeGain of 2 starts the knee at half the
    // threshold.
    curve.set (1.0, 1.0 / kneeGain);
    lfCurve = curve;
}

void ClipperChannelStage::setThreshold (double newThreshold, double kneeGain) noexcept
{
    threshold = lfThreshold = newThreshold;
    curve.set (1.0, 1.0 / kneeGain);
    lfCurve = curve;
}
} // namespace vantel
