#pragma once

#include "dsp/modules/HfLimiterLanes.h"

namespace vantel
{
/** The HF limiter on one lane for the per-channel road: the same modes and arithmetic as
    HfLimiterState, without linking and without the width settings. */
struct ChannelHfLimiterState : HfLimiterLanes<ChannelHfLimiterState, 1>
{
    double threshold = 1.0;              ///< linear ("Abs.")
    double range = 1.0;                  ///< linear ("Rel.")
    double compensation = 1.0;           ///< pink-weighted RMS gain of `bandSplit`
};
} // namespace vantel
