/*
 * Runs each output-stage kernel in its AVX2 form or its SSE2 form, chosen at run time. Each
 * namespace-level function asks wide() on every call and forwards its arguments unchanged to
 * avx2:: or to sse2::. The sse2 forms only instantiate the shared step templates (threePhaseRun,
 * lowerCurveBy, followInPairs) with baseline vector types.
 */
#include "dsp/output/OutputKernels.h"

#include "dsp/core/SimdLevel.h"
#include "dsp/output/OutputKernelSteps.h"

namespace vantel::output_kernels
{
namespace
{
    // True only when the build defines VANTEL_HAVE_AVX2_KERNELS and simd::active() reports avx2 at
    // the time of the call; otherwise every kernel takes the sse2 form.
    bool wide() noexcept
    {
#if defined(VANTEL_HAVE_AVX2_KERNELS)
        return simd::active() == simd::Level::avx2;
#else
        return false;
#endif
    }
} // namespace

void threePhaseSums (const float* newest, uint32_t count, const float* const (&taps)[3], uint32_t groups,
                     double (*out)[4]) noexcept
{
    if (wide())
        return avx2::threePhaseSums (newest, count, taps, groups, out);
    sse2::threePhaseSums (newest, count, taps, groups, out);
}

void threePhaseSums (const double* newest, uint32_t count, const double* const (&taps)[3], uint32_t groups,
                     double (*out)[4]) noexcept
{
    if (wide())
        return avx2::threePhaseSums (newest, count, taps, groups, out);
    sse2::threePhaseSums (newest, count, taps, groups, out);
}

void lowerCurve (double* curve, const double* window, uint32_t count, double depth) noexcept
{
    if (wide())
        return avx2::lowerCurve (curve, window, count, depth);
    sse2::lowerCurve (curve, window, count, depth);
}

void followLanes (FollowerLane* lanes, double* a, double* b, uint32_t lanesEach, uint32_t count) noexcept
{
    // Two stereo blocks fill a wide register; fewer lanes fill a baseline one.
    if (lanesEach == 2 && b != nullptr && wide())
        return avx2::followLanes (lanes, a, b, lanesEach, count);
    // One block, mono lanes or a baseline processor all land here, even on an AVX2 machine, since
    // only a pair of stereo blocks fills a wide register.
    sse2::followLanes (lanes, a, b, lanesEach, count);
}

namespace sse2
{
    // Two histories side by side: six independent sums keep both of the baseline's
    // multiply-add ports busy where one history's three would wait on their additions.
    void threePhaseSums (const float* newest, uint32_t count, const float* const (&taps)[3], uint32_t groups,
                         double (*out)[4]) noexcept
    {
        threePhaseRun<FloatQuad, 2, FloatQuad> (newest, count, taps, groups, out);
    }

    void threePhaseSums (const double* newest, uint32_t count, const double* const (&taps)[3], uint32_t groups,
                         double (*out)[4]) noexcept
    {
        // Same two-history pairing as the float form, in double precision.
        threePhaseRun<DoubleQuad, 2, DoubleQuad> (newest, count, taps, groups, out);
    }

    void lowerCurve (double* curve, const double* window, uint32_t count, double depth) noexcept
    {
        // Sse2Doubles supplies the two-lane arithmetic that lowerCurveBy runs over the curve.
        lowerCurveBy<Sse2Doubles> (curve, window, count, depth);
    }

    void followLanes (FollowerLane* lanes, double* a, double* b, uint32_t lanesEach, uint32_t count) noexcept
    {
        followInPairs (lanes, a, b, lanesEach, count);
    }
} // namespace sse2
} // namespace vantel::output_kernels
