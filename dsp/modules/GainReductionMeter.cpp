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

/** `Count` registers of two meters each over a block of n frames (at least one): register j
    holds the meters low[j] and high[j], `mixed (j, k)` gives its pair of mixed gains at frame k.
    Per meter the operations of `update` in its order; the registers' recursions are independent,
    so they overlap. Each meter's last input, last output and smallest output go to place 2j
    (low) and 2j + 1 (high) of the arrays. */
template <int Count, typename Mixed>
void smoothRegisters (const GainReductionMeter* const* low, const GainReductionMeter* const* high, int n, Mixed mixed,
                      double* lastIn, double* lastOut, double* smallest) noexcept
{
    DoublePair b0[Count], b1[Count], a1[Count], previousIn[Count], previousOut[Count], minimum[Count];
    for (int j = 0; j < Count; ++j)
    {
        const GainReductionMeter& m = *low[j];
        const GainReductionMeter& o = *high[j];
        b0[j] = DoublePair { m.b0, o.b0 };
        b1[j] = DoublePair { m.b1, o.b1 };
        a1[j] = DoublePair { m.a1, o.a1 };
        previousIn[j] = DoublePair { m.x1, o.x1 };
        previousOut[j] = DoublePair { m.y1, o.y1 };
    }
    const DoublePair one { 1.0, 1.0 };
    const auto step = [&] (int j, int k) noexcept {
        const DoublePair g = lowerOf (mixed (j, k), one);
        const DoublePair t = b0[j] * g + b1[j] * previousIn[j] + a1[j] * previousOut[j];
        previousIn[j] = g;
        previousOut[j] = t;
        return t;
    };
    // The first output starts the minimum.
    for (int j = 0; j < Count; ++j)
        minimum[j] = step (j, 0);
    for (int k = 1; k < n; ++k)
    {
#pragma GCC unroll 4
        for (int j = 0; j < Count; ++j)
            minimum[j] = lowerOf (step (j, k), minimum[j]);
    }
    for (int j = 0; j < Count; ++j)
    {
        std::memcpy (lastIn + 2 * j, &previousIn[j], sizeof (DoublePair));
        std::memcpy (lastOut + 2 * j, &previousOut[j], sizeof (DoublePair));
        std::memcpy (smallest + 2 * j, &minimum[j], sizeof (DoublePair));
    }
}

/** `Count` slots' meter pairs over one block: per pair lane 0 in the low half and lane 1 in the
    high half. */
template <int Count>
void smoothPairs (const GainReductionMeter::MixedPair* pairs, double* lastIn, double* lastOut, double* smallest) noexcept
{
    const GainReductionMeter* low[Count];
    const GainReductionMeter* high[Count];
    for (int j = 0; j < Count; ++j)
    {
        low[j] = pairs[j].meters;
        high[j] = pairs[j].meters + 1;
    }
    const auto mixed = [pairs] (int j, int k) noexcept {
        return loadPair (pairs[j].gains->data + 2 * k) * pairs[j].wet + pairs[j].dry;
    };
    smoothRegisters<Count> (low, high, pairs[0].gains->count, mixed, lastIn, lastOut, smallest);
}

/** Up to `2 Pairs` single meters over one block, two a register (the meter at an even place in
    the low half). A place without a meter of its own runs the last one again; its results go
    unread. */
template <int Pairs>
void smoothLanes (const GainReductionMeter::MixedLane* lanes, int count, double* lastIn, double* lastOut,
                  double* smallest) noexcept
{
    const GainReductionMeter::MixedLane* place[2 * Pairs];
    for (int i = 0; i < 2 * Pairs; ++i)
        place[i] = lanes + std::min (i, count - 1);
    const GainReductionMeter* low[Pairs];
    const GainReductionMeter* high[Pairs];
    DoublePair wet[Pairs], dry[Pairs];
    for (int p = 0; p < Pairs; ++p)
    {
        low[p] = place[2 * p]->meter;
        high[p] = place[2 * p + 1]->meter;
        wet[p] = DoublePair { place[2 * p]->wet, place[2 * p + 1]->wet };
        dry[p] = DoublePair { place[2 * p]->dry, place[2 * p + 1]->dry };
    }
    const auto mixed = [&] (int p, int k) noexcept {
        const DoublePair raw { place[2 * p]->gains->data[k], place[2 * p + 1]->gains->data[k] };
        return raw * wet[p] + dry[p];
    };
    smoothRegisters<Pairs> (low, high, place[0]->gains->count, mixed, lastIn, lastOut, smallest);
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

void GainReductionMeter::updateMixedLanes (const MixedLane* lanes, int count) noexcept
{
    constexpr int mostAtOnce = 4;
    for (; count > 0; lanes += mostAtOnce, count -= mostAtOnce)
    {
        if (lanes[0].gains->count < 1)
            return;
        const int now = std::min (count, mostAtOnce);
#if defined(__GNUC__)
        double previousIn[mostAtOnce], previousOut[mostAtOnce], minimum[mostAtOnce];
        if (now <= 2)
            smoothLanes<1> (lanes, now, previousIn, previousOut, minimum);
        else
            smoothLanes<2> (lanes, now, previousIn, previousOut, minimum);
        for (int i = 0; i < now; ++i)
            lanes[i].meter->finish (previousIn[i], previousOut[i], minimum[i]);
#else
        for (int i = 0; i < now; ++i)
        {
            const MonoSampleBlock& gains = *lanes[i].gains;
            MonoSampleBlock mixed;
            mixed.count = gains.count;
            for (int k = 0; k < gains.count; ++k)
                mixed.data[k] = std::min (1.0, gains.data[k] * lanes[i].wet + lanes[i].dry);
            lanes[i].meter->update (mixed);
        }
#endif
    }
}
} // namespace vantel
