#include "dsp/modules/GainReductionMeter.h"

#include "dsp/core/FilterDesign.h"
#include "dsp/core/DoublePair.h"
#include "dsp/core/SimdLevel.h"
#include "dsp/modules/LevelMath.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vantel
{
namespace
{
/** Frames per release-smoother update: the smoother runs once per block of this size. */
constexpr double framesPerMeterUpdate = 32.0;
} // namespace

void GainReductionMeter::prepare (double rate) noexcept
{
    const auto perSample = designFirstOrderLowPass (levelAttackHz, rate);
    b0 = perSample.b0;
    b1 = perSample.b1;
    a1 = perSample.a1;
    const auto release = designFirstOrderLowPass (levelReleaseHz, rate / framesPerMeterUpdate);
    c0 = release.b0;
    c1 = release.b1;
    c2 = release.a1;
}

void GainReductionMeter::reset() noexcept
{
    x1 = 1.0;
    y1 = (b0 + b1) / (1.0 - a1);
    value = 1.0;
}

void GainReductionMeter::update (const MonoSampleBlock& gains) noexcept
{
    const int n = gains.count;
    if (n < 1)
        return;

    double previousIn = x1;
    double previousOut = y1;
    double minimum = 0.0;
    for (int k = 0; k < n; ++k)
    {
        const double g = gains.data[k];
        const double t = b0 * g + b1 * previousIn + a1 * previousOut;
        previousIn = g;
        previousOut = t;
        if (k == 0 || t < minimum)
            minimum = t;
    }
    finish (previousIn, previousOut, minimum);
}

#if defined(__GNUC__)
namespace
{
/** a < b ? a : b per half, as std::min (b, a) and the scalar minimum (a NaN compares false):
    one MINPD, which returns its second operand unless the first is smaller. */
inline DoublePair lowerOf (DoublePair a, DoublePair b) noexcept
{
#if defined(__SSE2__)
    return _mm_min_pd (a, b);
#else
    return a < b ? a : b;
#endif
}

/** `Count` slots' meter pairs over one block: per pair lane 0 in the low half and lane 1 in the
    high half, per lane the operations of `update` in its order; the pairs' recursions are
    independent, so they overlap. */
template <int Count>
void smoothPairs (const GainReductionMeter::MixedPair* pairs, double* lastIn, double* lastOut, double* smallest) noexcept
{
    DoublePair b0[Count], b1[Count], a1[Count], previousIn[Count], previousOut[Count], minimum[Count];
    for (int j = 0; j < Count; ++j)
    {
        const GainReductionMeter* m = pairs[j].meters;
        b0[j] = DoublePair { m[0].b0, m[1].b0 };
        b1[j] = DoublePair { m[0].b1, m[1].b1 };
        a1[j] = DoublePair { m[0].a1, m[1].a1 };
        previousIn[j] = DoublePair { m[0].x1, m[1].x1 };
        previousOut[j] = DoublePair { m[0].y1, m[1].y1 };
    }
    const DoublePair one { 1.0, 1.0 };
    const auto step = [&] (int j, int k) noexcept {
        const DoublePair mixed = loadPair (pairs[j].gains->data + 2 * k) * pairs[j].wet + pairs[j].dry;
        const DoublePair g = lowerOf (mixed, one);
        const DoublePair t = b0[j] * g + b1[j] * previousIn[j] + a1[j] * previousOut[j];
        previousIn[j] = g;
        previousOut[j] = t;
        return t;
    };
    // The block has at least one frame: the first output starts the minimum.
    for (int j = 0; j < Count; ++j)
        minimum[j] = step (j, 0);
    const int n = pairs[0].gains->count;
    for (int k = 1; k < n; ++k)
    {
#pragma GCC unroll 4
        for (int j = 0; j < Count; ++j)
        {
            minimum[j] = lowerOf (step (j, k), minimum[j]);
        }
    }
    for (int j = 0; j < Count; ++j)
    {
        std::memcpy (lastIn + 2 * j, &previousIn[j], sizeof (DoublePair));
        std::memcpy (lastOut + 2 * j, &previousOut[j], sizeof (DoublePair));
        std::memcpy (smallest + 2 * j, &minimum[j], sizeof (DoublePair));
    }
}
} // namespace
#endif

void GainReductionMeter::finish (double lastInput, double lastOutput, double minimum) noexcept
{
    x1 = lastInput;
    y1 = lastOutput;

    const double v = (fastGainToDb (minimum) + range) / range;
    const double shown = v > value ? c0 * v + c1 * blockInput + c2 * blockOutput : v;
    blockInput = v;
    blockOutput = shown;
    value = shown;
}

void GainReductionMeter::updateMixedPairs (const MixedPair* pairs, int count) noexcept
{
    constexpr int mostAtOnce = 4;
    for (; count > 0; pairs += mostAtOnce, count -= mostAtOnce)
    {
        if (pairs[0].gains->count < 1)
            return;
#if defined(__GNUC__)
        double previousIn[2 * mostAtOnce], previousOut[2 * mostAtOnce], minimum[2 * mostAtOnce];
        if (simd::active() == simd::Level::avx2)
            smoothPairsAvx2 (pairs, std::min (count, mostAtOnce), previousIn, previousOut, minimum);
        else
            switch (count)
            {
                case 1:  smoothPairs<1> (pairs, previousIn, previousOut, minimum); break;
                case 2:  smoothPairs<2> (pairs, previousIn, previousOut, minimum); break;
                case 3:  smoothPairs<3> (pairs, previousIn, previousOut, minimum); break;
                default: smoothPairs<mostAtOnce> (pairs, previousIn, previousOut, minimum); break;
            }
        for (int j = 0; j < std::min (count, mostAtOnce); ++j)
            for (int lane = 0; lane < pairs[j].lanes; ++lane)
            {
                const int i = 2 * j + lane;
                pairs[j].meters[lane].finish (previousIn[i], previousOut[i], minimum[i]);
            }
#else
        for (int j = 0; j < std::min (count, mostAtOnce); ++j)
            for (int lane = 0; lane < pairs[j].lanes; ++lane)
            {
                const SampleBlock& gains = *pairs[j].gains;
                MonoSampleBlock mixed;
                mixed.count = gains.count;
                for (int k = 0; k < gains.count; ++k)
                    mixed.data[k] = std::min (1.0, gains.data[2 * k + lane] * pairs[j].wet + pairs[j].dry);
                pairs[j].meters[lane].update (mixed);
            }
#endif
    }
}
} // namespace vantel
