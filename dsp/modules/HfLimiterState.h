#pragma once

#include "dsp/modules/HfLimiterLanes.h"

namespace vantel
{
/** The HF limiter (module slot 2) on the two lanes of a stereo block (left/right, or mid/side
    when the chain codes the block): HfLimiterLanes with a setting per lane. With `linked`
    (mid/side off) the "Rel." lanes share one ratio, and the gate follows the lanes' mean power. */
struct HfLimiterState : HfLimiterLanes<HfLimiterState, 2>
{
    double threshold[2] { 1.0, 1.0 };          ///< per lane, linear ("Abs.")
    double range[2] { 1.0, 1.0 };              ///< per lane, linear ("Rel.")
    double compensation[2] { 1.0, 1.0 };       ///< pink-weighted RMS gain of `bandSplit`
    bool linked = false;                       ///< mid/side off: "Rel." lanes share one ratio
};
} // namespace vantel
