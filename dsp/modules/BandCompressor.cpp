/*
 * Computes a per-sample gain for one band. The signal is high-passed, its power is averaged over a
 * short window and peak-held, and the resulting dB level goes through a soft-knee curve whose
 * reduction is limited by a kneed range. A fast stage and a slow stage in dB chase that target,
 * and their sum gives the gain; prepare sets the rate-dependent parts and setTimeConstants sets
 * the fast times.
 */
#include "dsp/modules/BandCompressor.h"

#include "dsp/core/EngineConstants.h"
#include "dsp/modules/CompressorDesign.h"
#include "dsp/modules/LevelMath.h"

#include <algorithm>
#include <cmath>

namespace vantel
{
namespace
{
namespace design = compressor_design;

constexpr double inputHighPassHz = 30.0;
// Length of the mean-square window, seconds (an (n + 1)-tap triangular mean).
constexpr double powerWindowSeconds = 0.00015;
// The peak hold releases 10 dB in 2 ms.
constexpr double peakReleaseSeconds = 0.002;
// Times of the slow stage.
constexpr double slowAttackSeconds = 3.8;
constexpr double slowReleaseSeconds = 0.6;
// Power floor before the conversion to dB (-90 dB).
constexpr double powerFloor = 1e-9;
// The stages attack while the target lies this many dB below their sum (blended up to 0 dB).
constexpr double attackBlendDb = -0.2;
} // namespace

BandCompressor::BandCompressor() noexcept
{
    // These are pass-through sections (b0 1, the rest zero) until prepare designs them.
    inputHighPass = {};
    inputHighPass.b0 = 1.0;
    peakRelease = {};
    peakRelease.b0 = 1.0;
    thresholdDb = 0.0;
    ratio = 1.0;
    kneeHalfWidthDb = 3.0;
    rangeDb = -12.0;
    rangeKneeDb = 6.0;
    fastAttack = fastRelease = slowAttack = slowRelease = 1.0;
    fastStageDb = slowStageDb = 0.0;
}

void BandCompressor::prepare (double sampleRate)
{
    setCoefficients (inputHighPass, designFirstOrderHighPass (inputHighPassHz, sampleRate));
    // The window covers ceil(0.00015 × rate) samples: 7.2 at 48 kHz becomes 8.
    powerAverage.setLength (static_cast<uint32_t> (std::ceil (powerWindowSeconds * sampleRate)), 0.0);
    setCoefficients (peakRelease, designFirstOrderLowPass (tenDbDecayRadians / (2.0 * pi * peakReleaseSeconds), sampleRate));
    slowAttack = design::exactOnePoleCoefficient (slowAttackSeconds, sampleRate);
    slowRelease = design::exactOnePoleCoefficient (slowReleaseSeconds, sampleRate);
}

void BandCompressor::setTimeConstants (double attackSeconds, double releaseSeconds, double sampleRate) noexcept
{
    fastAttack = design::exactOnePoleCoefficient (attackSeconds, sampleRate);
    fastRelease = design::exactOnePoleCoefficient (releaseSeconds, sampleRate);
}

double BandCompressor::staticReductionDb (double level) const noexcept
{
    const double t = thresholdDb;
    const double w = kneeHalfWidthDb;
    const double r = ratio;
    double out = level;
    // Above the knee the curve is the straight ratio line, and inside it a quadratic meets that
    // line: with t 0, w 3, r 2, level 3 gives a 6 and out 1.5, the same as the line.
    if (level > t + w)
        out = t + (level - t) / r;
    else if (level >= t - w)
    {
        const double a = level - (t - w);
        out = (t - w) + a + (1.0 - r) / (4.0 * w * r) * a * a;
    }
    double reduction = out - level;

    // The reduction is floored at rangeDb, with a knee over rangeKneeDb that meets the unlimited
    // value at its top: with −12 and 6, a reduction of −9 becomes −9.75.
    if (reduction <= rangeDb + rangeKneeDb)
    {
        if (reduction < rangeDb)
            reduction = rangeDb;
        else
        {
            const double e = reduction - rangeDb;
            const double k = rangeKneeDb;
            reduction = rangeDb + e * e * (2.0 / k - e / (k * k));
        }
    }
    return reduction;
}

void BandCompressor::process (const MonoSampleBlock& band, MonoSampleBlock& gains) noexcept
{
    const int n = band.count;
    for (int i = 0; i < n; ++i)
    {
        const double y = inputHighPass.process (band.data[i]);
        const double p = powerAverage.process (y * y);

        // Rising power passes at once; otherwise the section decays from the held value, because
        // its state is written by hand so that y1 is the held value.
        const double held = p > peakRelease.y1 ? p : peakRelease.b0 * p + peakRelease.b1 * peakRelease.x1 + peakRelease.c1 * peakRelease.y1;
        peakRelease.x1 = p;
        peakRelease.y1 = held;

        const double level = 0.5 * gainToDb (std::max (powerFloor, held));
        const double target = staticReductionDb (level);

        const double a = fastStageDb;
        const double b = slowStageDb;
        const double c = target - (a + b);
        double d = 0.0;
        // d weights attack against release: it is 1 when the target is at least 0.2 dB under the
        // stages' sum, 0 at or above the sum, and a smoothstep between (c −0.1 gives 0.5).
        if (c <= attackBlendDb)
            d = 1.0;
        else if (c < 0.0)
        {
            const double t = c / attackBlendDb;
            d = (3.0 - 2.0 * t) * t * t;
        }
        // f moves reduction from the fast stage into the slow one, which chases half the target; f
        // cancels out of the sum.
        const double f = (target / 2.0 - b) * slowAttack * d;
        fastStageDb = a + (target - b - a) * fastAttack * d - f - fastRelease * a * (1.0 - d);
        slowStageDb = b + f - slowRelease * b * (1.0 - d);
        gains.data[i] = dbToGain (fastStageDb + slowStageDb);
    }
}

void BandCompressor::reset() noexcept
{
    inputHighPass.reset();
    peakRelease.reset();
    powerAverage.reset();
    fastStageDb = slowStageDb = 0.0;
}
} // namespace vantel
