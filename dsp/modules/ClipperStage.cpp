/*
 * Gives the stereo record its own constructor, setup, reset, threshold and per-block calls. Each
 * forwards to the shared clipper core, with the stereo resampler setup.
 */
#include "dsp/modules/ClipperStage.h"

#include "dsp/modules/ClipperCore.h"

namespace vantel
{
ClipperStage::ClipperStage (bool ownOversampling_) : ownOversampling (ownOversampling_)
{
    clipper::construct (*this, &HalfbandResampler::initStereo);
}

void ClipperStage::prepare (double chainRate, bool ecoQuality_) noexcept { clipper::design (*this, chainRate, ecoQuality_); }

void ClipperStage::reset() noexcept { clipper::reset (*this); }

void ClipperStage::setThreshold (double lane0, double lane1, double kneeGain) noexcept
{
    threshold[0] = lfThreshold[0] = lane0;
    threshold[1] = lfThreshold[1] = lane1;
    curve.set (1.0, 1.0 / kneeGain);
    // The copy comes after set, so the "LF Clipper" stage bends through the very same knee.
    lfCurve = curve;
}

void ClipperStage::process (SampleBlock& block, SampleBlock& gains) noexcept { clipper::process (*this, block, gains); }

void ClipperStage::clipBlock (SampleBlock& block, SampleBlock& gains) noexcept { clipper::clipBlock (*this, block, gains); }
} // namespace vantel
