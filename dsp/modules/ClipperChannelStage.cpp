/*
 * Binds the one-lane clipper record to the shared clipper routines, setting up both resamplers for
 * mono at construction.
 */
#include "dsp/modules/ClipperChannelStage.h"

#include "dsp/modules/ClipperCore.h"

namespace vantel
{
ClipperChannelStage::ClipperChannelStage (bool ownOversampling_) : ownOversampling (ownOversampling_)
{
    clipper::construct (*this, &HalfbandResampler::initMono);
}

// Changes coefficients only; no filter or resampler state is touched.
void ClipperChannelStage::prepare (double chainRate, bool ecoQuality_) noexcept { clipper::design (*this, chainRate, ecoQuality_); }

void ClipperChannelStage::reset() noexcept { clipper::reset (*this); }

void ClipperChannelStage::setThreshold (double newThreshold, double kneeGain) noexcept
{
    threshold = lfThreshold = newThreshold;
    // A knee gain of 2 gives 0.5, the value set at construction; the LF curve copies it.
    curve.set (1.0, 1.0 / kneeGain);
    lfCurve = curve;
}

void ClipperChannelStage::process (MonoSampleBlock& block, MonoSampleBlock& gains) noexcept { clipper::process (*this, block, gains); }

void ClipperChannelStage::clipBlock (MonoSampleBlock& block, MonoSampleBlock& gains) noexcept { clipper::clipBlock (*this, block, gains); }
} // namespace vantel
