#include "dsp/modules/GainReductionMeter.h"

#include "dsp/core/FilterDesign.h"
#include "dsp/core/DoublePair.h"
#include "dsp/modules/LevelMath.h"

#include <algorithm>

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
/** `Count` slots' meter pairs over one block: per pair lane 0 in the low half and lane 1 in the
    high half, per lane the operations of `update` in its order; the pairs' recursions are
    independent, so they overlap. `a < b ? a : b` compares each half on its own, as std::min and
    the scalar minimum do (a NaN compares false). */
template <int Count>
void smoothPairs (const GainReductionMeter::MixedPair* pairs, DoublePair* lastIn, DoublePair* lastOut,
                  DoublePair* smallest) noexcept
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
    const int n = pairs[0].gains->count;
    for (int k = 0; k < n; ++k)
    {
#pragma GCC unroll 4
        for (int j = 0; j < Count; ++j)
        {
            const DoublePair mixed = loadPair (pairs[j].gains->data + 2 * k) * pairs[j].wet + pairs[j].dry;
            const DoublePair g = mixed < one ? mixed : one;
            const DoublePair t = b0[j] * g + b1[j] * previousIn[j] + a1[j] * previousOut[j];
            previousIn[j] = g;
            previousOut[j] = t;
            minimum[j] = k == 0 ? t : (t < minimum[j] ? t : minimum[j]);
        }
    }
    for (int j = 0; j < Count; ++j)
    {
        lastIn[j] = previousIn[j];
        lastOut[j] = previousOut[j];
        smallest[j] = minimum[j];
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
        DoublePair previousIn[mostAtOnce], previousOut[mostAtOnce], minimum[mostAtOnce];
        switch (count)
        {
            case 1:  smoothPairs<1> (pairs, previousIn, previousOut, minimum); break;
            case 2:  smoothPairs<2> (pairs, previousIn, previousOut, minimum); break;
            case 3:  smoothPairs<3> (pairs, previousIn, previousOut, minimum); break;
            default: smoothPairs<mostAtOnce> (pairs, previousIn, previousOut, minimum); break;
        }
        for (int j = 0; j < std::min (count, mostAtOnce); ++j)
            for (int lane = 0; lane < pairs[j].lanes; ++lane)
                pairs[j].meters[lane].finish (previousIn[j][lane], previousOut[j][lane], minimum[j][lane]);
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
