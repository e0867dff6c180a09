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
    x1 = previousIn;
    y1 = previousOut;
    show (minimum);
}

void GainReductionMeter::show (double minimum) noexcept
{
    const double v = (fastGainToDb (minimum) + range) / range;
    const double shown = v > value ? c0 * v + c1 * blockInput + c2 * blockOutput : v;
    blockInput = v;
    blockOutput = shown;
    value = shown;
}

void GainReductionMeter::updateMixedPair (GainReductionMeter (&meters)[2], const SampleBlock& gains, double wet,
                                          double dry, int lanes) noexcept
{
    const int n = gains.count;
    if (n < 1)
        return;
    GainReductionMeter& m0 = meters[0];
    GainReductionMeter& m1 = meters[1];
#if defined(__GNUC__)
    // Lane 0 in the low half, lane 1 in the high half; per lane the operations of `update` in
    // its order. `a < b ? a : b` compares each half on its own, as std::min and the scalar
    // minimum do (a NaN compares false).
    const DoublePair b0 { m0.b0, m1.b0 };
    const DoublePair b1 { m0.b1, m1.b1 };
    const DoublePair a1 { m0.a1, m1.a1 };
    const DoublePair one { 1.0, 1.0 };
    DoublePair previousIn { m0.x1, m1.x1 };
    DoublePair previousOut { m0.y1, m1.y1 };
    DoublePair minimum {};
    for (int k = 0; k < n; ++k)
    {
        const DoublePair mixed = loadPair (gains.data + 2 * k) * wet + dry;
        const DoublePair g = mixed < one ? mixed : one;
        const DoublePair t = b0 * g + b1 * previousIn + a1 * previousOut;
        previousIn = g;
        previousOut = t;
        minimum = k == 0 ? t : (t < minimum ? t : minimum);
    }
    m0.x1 = previousIn[0];
    m0.y1 = previousOut[0];
    m0.show (minimum[0]);
    if (lanes == 2)
    {
        m1.x1 = previousIn[1];
        m1.y1 = previousOut[1];
        m1.show (minimum[1]);
    }
#else
    for (int lane = 0; lane < lanes; ++lane)
    {
        MonoSampleBlock mixed;
        mixed.count = n;
        for (int k = 0; k < n; ++k)
            mixed.data[k] = std::min (1.0, gains.data[2 * k + lane] * wet + dry);
        meters[lane].update (mixed);
    }
#endif
}
} // namespace vantel
