#pragma once

#include "dsp/modules/ClipperLanes.h"

namespace vantel
{
/** The clipper on the two lanes of a stereo block (left/right, or mid/side when the chain codes
    the block): ClipperLanes with a threshold per lane. With `linked` (mid/side off) the lanes
    share their band weights and LF gain. */
struct ClipperStage : ClipperLanes<ClipperStage, 2>
{
    double threshold[2] { 1.0, 1.0 };        ///< clip level per lane, linear
    double lfThreshold[2] { 1.0, 1.0 };      ///< threshold of the "LF Clipper" stage, same as `threshold`
    bool linked = false;                     ///< mid/side off: lanes share band weights and LF gain

    explicit ClipperStage (bool ownOversampling) : ClipperLanes (ownOversampling) {}

    /** Sets both thresholds (linear, per lane) and the knee of both curves from a knee gain
        k >= 1 (the knee starts at 1/k of the threshold; k = 1 is a hard clip). */
    void setThreshold (double lane0, double lane1, double kneeGain) noexcept;
};
} // namespace vantel
