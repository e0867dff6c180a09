#include "dsp/modules/ZirraDetector.h"

#include "dsp/core/EngineConstants.h"
#include "dsp/core/SampleBlock.h"
#include "dsp/modules/DisplayLevel.h"

#include <algorithm>
#include <initializer_list>
#include <cmath>

namespace vantel
{
namespace
{
namespace design = compressor_design;

constexpr double tiltLowPassHz = 7440.476190476191;   // -3 dB of the Bessel power smoother
constexpr double powerSmootherHz = 183.23389971985694; // 1 ms per 10 dB
constexpr double slowPowerHz = 9.161694985992847;      // 17.4 ms
// The tilt: high-passes at 200, 20 and 2 Hz weighted 10/13, 2/13 and 1/13, so that the gain
// rises from 1/13 above 2 Hz through 3/13 above 20 Hz to 1 above 200 Hz.
struct TiltBand
{
    double hz;
    double weight;
};
constexpr TiltBand tilt200 { 200.0, 0.7692307692307692 };
constexpr TiltBand tilt20 { 20.0, 0.15384615384615385 };
constexpr TiltBand tilt2 { 2.0, 0.07692307692307693 };
// Rises of the power of more than 2.5 % pass the power smoother at once; a gain that must fall by
// more than 2.5 % uses the attack smoother.
constexpr double jumpRatio = 0.025;
// The ratio curve the state starts with.
constexpr double initialRatio = 1.1;
// Times the frequencies start from until the settings are first applied.
constexpr double initialTimeSeconds = 0.1;
constexpr double initialRate = 44100.0;

void designTilt (FirstOrderSection& section, const TiltBand& band, double rate) noexcept
{
    setCoefficients (section, designFirstOrderHighPass (band.hz, rate));
    section.b0 *= band.weight;
    section.b1 *= band.weight;
}
} // namespace

void ZirraDetector::init() noexcept
{
    tiltLowPass.b0 = 1.0;
    tiltLowPass.a0 = 1.0;
    for (FirstOrderSection* s : { &powerSmoother, &slowPower, &gainSmoother, &tiltHighPass200, &tiltHighPass20, &tiltHighPass2, &displaySmoother })
        s->b0 = 1.0;
    smoothedPower = 0.0;
    inverseThreshold = 1.0;
    heldGain = 1.0;
    gainSmootherFrequency = 0.0;
    curve.setup (initialRatio);
    displayLevelDb = levelFloorDb;
    // Until the settings arrive, smooth with the construction-time times rather than with
    // all-zero coefficients (which would hold the gain at 0).
    setTimeConstants (initialTimeSeconds, initialTimeSeconds, initialRate);
    transientFrequency = powerSmootherHz / initialRate;
}

void ZirraDetector::setSampleRate (double sampleRate) noexcept
{
    setCoefficients (tiltLowPass, designBesselLowPass (tiltLowPassHz, sampleRate));
    setCoefficients (powerSmoother, designFirstOrderLowPass (powerSmootherHz, sampleRate));
    transientFrequency = powerSmootherHz / sampleRate;
    setCoefficients (slowPower, designFirstOrderLowPass (slowPowerHz, sampleRate));
    designTilt (tiltHighPass200, tilt200, sampleRate);
    designTilt (tiltHighPass20, tilt20, sampleRate);
    designTilt (tiltHighPass2, tilt2, sampleRate);
    setCoefficients (displaySmoother, designFirstOrderLowPass (levelReleaseHz, sampleRate));
}

void ZirraDetector::setTimeConstants (double attackSeconds, double releaseSeconds, double sampleRate) noexcept
{
    attackFrequency = design::tenDbFrequency (attackSeconds, sampleRate);
    releaseFrequency = design::tenDbFrequency (releaseSeconds, sampleRate);
    attackSmoother = design::quickOnePole (attackFrequency);
}

void ZirraDetector::setThresholdRatio (double threshold, double ratio) noexcept
{
    curve.setup (ratio);
    inverseThreshold = 1.0 / threshold;
}

void ZirraDetector::process (const double* input, double* gains, int n) noexcept
{
    // The recursions keep their states in locals across the block (written back at the end), so
    // that they stay in registers instead of going through memory every sample.
    double power[blockCapacityFrames];
    double slow[blockCapacityFrames];
    {
        FirstOrderSection h200 = tiltHighPass200, h20 = tiltHighPass20, h2 = tiltHighPass2;
        for (int i = 0; i < n; ++i)
        {
            const double x = input[i];
            const double t = h200.process (x) + h20.process (x) + h2.process (x);
            power[i] = t * t;
        }
        tiltHighPass200 = h200;
        tiltHighPass20 = h20;
        tiltHighPass2 = h2;
    }
    tiltLowPass.processInPlace (power, n);
    {
        FirstOrderSection s = slowPower;
        for (int i = 0; i < n; ++i)
            slow[i] = s.process (power[i]);
        slowPower = s;
    }

    {
        const double b0 = powerSmoother.b0, b1 = powerSmoother.b1, c1 = powerSmoother.c1;
        double x1 = powerSmoother.x1, y1 = powerSmoother.y1, smoothed = smoothedPower;
        for (int i = 0; i < n; ++i)
        {
            const double p = power[i];
            const double w = design::blend (p / smoothed - 1.0, jumpRatio);
            const double y = (b0 * p + b1 * x1 + c1 * y1) * (1.0 - w) + w * p;
            x1 = p;
            y1 = y;
            smoothed = y;
            power[i] = y;
        }
        powerSmoother.x1 = x1;
        powerSmoother.y1 = y1;
        smoothedPower = smoothed;
    }

    double level[blockCapacityFrames] {};
    for (int i = 0; i < n; ++i)
        level[i] = std::sqrt (std::max (0.0, power[i]));
    updateDisplayLevel (displaySmoother, displayLevelDb, level, n);

    const design::OnePole attack = attackSmoother;
    const double transient = transientFrequency, release = releaseFrequency, attackF = attackFrequency;
    const double inverse = inverseThreshold;
    design::OnePole smoother { gainSmoother.b0, gainSmoother.b1, gainSmoother.c1 };
    double smootherFrequency = gainSmootherFrequency;
    double x1 = gainSmoother.x1, y1 = gainSmoother.y1, held = heldGain;
    for (int i = 0; i < n; ++i)
    {
        const double z = curve.gain (level[i] * inverse);
        const double w = design::blend (power[i] / slow[i] - tenDbPowerRatio, tenDbPowerRatio);
        const double e = held / z - 1.0;

        design::OnePole c = attack;
        if (! (e > jumpRatio))
        {
            const double w2 = design::blend (e, jumpRatio);
            if (w2 != 1.0)
            {
                const double f = (1.0 - w2) * (w * transient + (1.0 - w) * release) + w2 * attackF;
                if (f != smootherFrequency)
                {
                    smoother = design::quickOnePole (f);
                    smootherFrequency = f;
                }
                c = smoother;
            }
        }
        const double y = c.b0 * z + c.b1 * x1 + c.c1 * y1;
        x1 = z;
        y1 = y;
        held = y;
        gains[i] = y;
    }
    design::setCoefficients (gainSmoother, smoother);
    gainSmootherFrequency = smootherFrequency;
    gainSmoother.x1 = x1;
    gainSmoother.y1 = y1;
    heldGain = held;
}

void ZirraDetector::reset() noexcept
{
    resetDisplayLevel (displaySmoother, displayLevelDb, levelFloorDb);
    tiltLowPass.reset();
    powerSmoother.reset();
    slowPower.reset();
    tiltHighPass200.reset();
    tiltHighPass20.reset();
    tiltHighPass2.reset();
    smoothedPower = 0.0;
    gainSmoother.x1 = 1.0;
    gainSmoother.y1 = compressor_design::steadyState (gainSmoother, 1.0);
    heldGain = 1.0;
}
} // namespace vantel
