#pragma once

#include "dsp/modules/ClipperLanes.h"

namespace vantel
{
/** The clipper on one lane for the per-channel road: the same modes, arithmetic and filters as
    ClipperStage, without linking and without the width threshold. */
struct ClipperChannelStage : ClipperLanes<ClipperChannelStage, 1>
{
    double threshold = 1.0;                  ///< clip level, linear
    double lfThreshold = 1.0;                ///< threshold of the "LF Clipper" stage

    explicit ClipperChannelStage (bool ownOversampling) : ClipperLanes (ownOversampling) {}

    /** Sets the threshold (linear) and the knee of both curves from a knee gain k >= 1. */
    void setThreshold (double newThreshold, double kneeGain) noexcept;
};
} // namespace vantel
