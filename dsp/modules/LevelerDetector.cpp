#include "dsp/modules/LevelerDetector.h"

#include "dsp/core/EngineConstants.h"
#include "dsp/core/SampleBlock.h"
#include "dsp/modules/CompressorDesign.h"
#include "dsp/modules/DisplayLevel.h"
#include "dsp/modules/LevelMath.h"

#include <algorithm>
#include <cmath>

namespace vantel
{
namespace
{
namespace design = compressor_design;

constexpr double highPassHz = 105.0;
constexpr double rectifierHz = 7440.476190476191;                         // -3 dB of the Bessel rectifier smoother
constexpr double levelSmootherHz = 1000.0 * tenDbDecayRadians / (2.0 * pi); // 10 dB in 1 ms
constexpr double powerSmootherHz = 1.0 / (2.0 * pi * 0.02);                 // a 20 ms time constant
// Floors of the level (-60 dB) and of the mean square (-100 dB of power).
constexpr double levelFloorGain = 0.001;
// The smoothed level at rest: the level floor.
constexpr double startLevelDb = -60.0;
constexpr double powerFloor = 1e-5;
// Rises of the level and deepenings of the reduction beyond this many dB are taken at once.
constexpr double jumpDb = 0.1;
// The crest factor above which the reduction smoother moves towards its attack, blended over 3 dB.
constexpr double crestFactorDb = 6.0;
constexpr double crestBlendDb = 3.0;
// The output holds within this many dB above the smoothed reduction while it deepens.
constexpr double hysteresisDb = 1.0;
// The knee half-width is -dB(0.9 r + 0.1): 20 dB at the smallest ratio, 0 dB at the largest.
constexpr double kneeWidthSlope = 0.9;
constexpr double kneeWidthBase = 0.1;
// Times the frequencies start from until the settings are first applied.
constexpr double initialTimeSeconds = 0.1;
constexpr double initialRate = 44100.0;
} // namespace

LevelerDetector::LevelerDetector() noexcept
{
    highPass.b0 = 1.0;
    displaySmoother.b0 = 1.0;
    rectifierLowPass.b0 = 1.0;
    rectifierLowPass.a0 = 1.0;
    levelSmoother.b0 = 1.0;
    powerSmoother.b0 = 1.0;
    grSmoother.b0 = 1.0;
    displayLevelDb = levelFloorDb;
    displaySmoother.x1 = displaySmoother.y1 = levelFloorDb;
    smoothedLevelDb = startLevelDb;
    smoothedGrDb = 0.0;
    heldGrDb = 0.0;
    thresholdDb = -6.0;
    kneeDb = 4.0;
    kneeStartDb = -10.0;
    kneeEndDb = -2.0;
    slope = -0.5;
    kneeCoefficient = -0.03125;
    // A frequency of 0 would make the per-sample smoother design divide by zero; start from the
    // construction-time times instead.
    attackFrequency = releaseFrequency = design::tenDbFrequency (initialTimeSeconds, initialRate);
}

void LevelerDetector::prepare (double sampleRate) noexcept
{
    setCoefficients (highPass, designFirstOrderHighPass (highPassHz, sampleRate));
    setCoefficients (displaySmoother, designFirstOrderLowPass (levelReleaseHz, sampleRate));
}

void LevelerDetector::setTimeConstants (double attackSeconds, double releaseSeconds, double sampleRate) noexcept
{
    attackFrequency = design::tenDbFrequency (attackSeconds, sampleRate);
    releaseFrequency = design::tenDbFrequency (releaseSeconds, sampleRate);
    setCoefficients (rectifierLowPass, designBesselLowPass (rectifierHz, sampleRate));
    setCoefficients (levelSmoother, designFirstOrderLowPass (levelSmootherHz, sampleRate));
    setCoefficients (powerSmoother, designFirstOrderLowPass (powerSmootherHz, sampleRate));
}

void LevelerDetector::setThresholdRatio (double threshold, double normalisedRatio, double ratio) noexcept
{
    thresholdDb = gainToDb (threshold);
    kneeDb = -gainToDb (kneeWidthSlope * normalisedRatio + kneeWidthBase);
    kneeStartDb = thresholdDb - kneeDb;
    kneeEndDb = thresholdDb + kneeDb;
    slope = 1.0 / ratio - 1.0;
    // A knee of 0 dB (the largest ratio) has no quadratic part; its one point lies on the line.
    kneeCoefficient = kneeDb > 0.0 ? slope / (4.0 * kneeDb) : 0.0;
}

double LevelerDetector::staticReductionDb (double y) const noexcept
{
    if (y < kneeStartDb)
        return 0.0;
    if (y <= kneeEndDb)
        return kneeCoefficient * (y - kneeStartDb) * (y - kneeStartDb);
    return (y - thresholdDb) * slope;
}

void LevelerDetector::process (const double* input, double* gains, int n) noexcept
{
    double v[blockCapacityFrames];
    for (int i = 0; i < n; ++i)
        v[i] = std::fabs (highPass.process (input[i]));
    rectifierLowPass.processInPlace (v, n);

    for (int i = 0; i < n; ++i)
    {
        const double level = gainToDb (std::max (levelFloorGain, v[i]));
        stepDisplayLevel (displaySmoother, displayLevelDb, level);

        const double meanSquare = powerSmoother.process (v[i] * v[i]);
        const double halfPowerDb = 0.5 * gainToDb (std::max (powerFloor, meanSquare));

        const double w1 = design::blend (level - smoothedLevelDb, jumpDb);
        const double smoothed =
            (levelSmoother.b0 * level + levelSmoother.b1 * levelSmoother.x1 + levelSmoother.c1 * levelSmoother.y1) * (1.0 - w1)
            + w1 * level;
        levelSmoother.x1 = level;
        levelSmoother.y1 = smoothed;
        smoothedLevelDb = smoothed;

        const double reduction = staticReductionDb (smoothed);

        const double w2 = design::blend (smoothedGrDb - reduction, jumpDb);
        const double w3 = design::blend (smoothed - halfPowerDb - crestFactorDb, crestBlendDb);
        const double f = (1.0 - w2) * ((1.0 - w3) * releaseFrequency + w3 * attackFrequency) + w2 * attackFrequency;
        design::setCoefficients (grSmoother, design::quickOnePole (f));
        smoothedGrDb = grSmoother.process (reduction);

        heldGrDb = std::max (smoothedGrDb, std::min (heldGrDb, smoothedGrDb + hysteresisDb));
        gains[i] = dbToGain (heldGrDb);
    }
}

void LevelerDetector::reset() noexcept
{
    resetDisplayLevel (displaySmoother, displayLevelDb, levelFloorDb);
    highPass.reset();
    rectifierLowPass.reset();
    powerSmoother.reset();
    grSmoother.reset();
    // The level smoother works in dB: its history must rest at the start level too, or the first
    // samples after a reset would read a phantom 0 dB level and dip the gain.
    smoothedLevelDb = startLevelDb;
    levelSmoother.x1 = startLevelDb;
    levelSmoother.y1 = design::steadyState (levelSmoother, startLevelDb);
    smoothedGrDb = 0.0;
    heldGrDb = 0.0;
}
} // namespace vantel
