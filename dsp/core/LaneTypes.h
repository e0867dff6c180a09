#pragma once
#include "dsp/core/BiquadFilter.h"
#include "dsp/core/DelayRing.h"
#include "dsp/core/FirstOrderSection.h"
#include "dsp/core/SampleBlock.h"
#include "dsp/core/ThirdOrderSection.h"

namespace vantel
{
/** The block, filter sections and delay ring of a record written once over its lane count: two
    lanes (a stereo block, left/right or mid/side) or one (the per-channel road). */
template <int L>
struct LaneTypes;

template <>
struct LaneTypes<2>
{
    using Block = SampleBlock;
    using FirstOrder = StereoFirstOrderSection;
    using Biquad = StereoBiquad;
    using ThirdOrder = StereoThirdOrderSection;
    using Delay = StereoDelayRing;
};

template <>
struct LaneTypes<1>
{
    using Block = MonoSampleBlock;
    using FirstOrder = FirstOrderSection;
    using Biquad = BiquadFilter;
    using ThirdOrder = ThirdOrderSection;
    using Delay = DelayRing;
};
} // namespace vantel
