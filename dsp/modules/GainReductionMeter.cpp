#include "dsp/modules/GainReductionMeter.h"

#include "dsp/core/FilterDesign.h"
#include "dsp/modules/LevelMath.h"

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

    const double v = (fastGainToDb (minimum) + range) / range;
    const double shown = v > value ? c0 * v + c1 * blockInput + c2 * blockOutput : v;
    blockInput = v;
    blockOutput = shown;
    value = shown;
}
} // namespace vantel
