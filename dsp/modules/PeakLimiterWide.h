#pragma once
// The peak limiter's steps in AVX2, chosen at run time (simd::active()) by the steps in
// PeakLimiterSteps.h, whose SSE2 forms stay the fallback. Each gives bit for bit the values of
// its SSE2 form. Included only by the limiter's steps and by the AVX2 file.
#include "dsp/core/SampleBlock.h"
#include "dsp/core/ThirdOrderSection.h"

namespace vantel::peak_limiter_steps::avx2
{
/** smoothEnvelopes on two lanes with the Bessel smoothers: the low and the mid band in one
    register, the high band in a pair. */
void smoothEnvelopes (StereoThirdOrderSection (&smoother)[3], double inverseFocus, bool linked,
                      const SampleBlock (&magnitude)[3], SampleBlock (&envelope)[3]) noexcept;
} // namespace vantel::peak_limiter_steps::avx2
