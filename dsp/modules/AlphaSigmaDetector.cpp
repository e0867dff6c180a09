#include "dsp/modules/AlphaSigmaDetector.h"

#include "dsp/core/EngineConstants.h"
#include "dsp/core/SampleBlock.h"
#include "dsp/modules/CompressorDesign.h"
#include "dsp/modules/DisplayLevel.h"
#include "dsp/modules/LevelMath.h"

#include <algorithm>
#include <initializer_list>
#include <cmath>

namespace vantel
{
namespace
{
namespace design = compressor_design;

// Second-order Butterworth low-pass at a tenth of the rate: the power low-pass, and the
// smoothing sections before the first time design.
void setTenthRateLowPass (BiquadFilter& s) noexcept
{
    s.b0 = 0.0674552738890719;
    s.b1 = 0.1349105477781438;
    s.b2 = 0.0674552738890719;
    s.a0 = 1.0;
    s.c1 = 1.1429805025399011;
    s.c2 = -0.41280159809618877;
}
// Follower step size at a tenth of the rate, before the first time design.
constexpr double tenthRateFollowerCoefficient = 0.3858695450950375;
// The construction-time curve: threshold 1, ratio 2.
constexpr double initialThreshold = 1.0;
constexpr double initialNormalisedRatio = 0.5;
constexpr double initialRatio = 2.0;

// Detector times (attack, release) and level trims. "Alpha" follows the power closely; "Sigma"
// picks one of three detectors by the attack setting, each trimmed to read steady tones alike.
struct DetectorSetting
{
    double attack;
    double release;
    double trimDb;
};
constexpr DetectorSetting alphaDetector { 0.00005, 0.001, 0.878 };
constexpr DetectorSetting sigmaFast { 0.001, 0.05, 0.547 };
constexpr DetectorSetting sigmaMiddle { 0.01, 0.05, 1.536 };
constexpr DetectorSetting sigmaSlow { 0.025, 0.05, 2.237 };
constexpr double sigmaFastAttackLimit = 0.0095;
constexpr double sigmaMiddleAttackLimit = 0.0245;

// Transient detector: +0.878 dB on a fast power follower (20 kHz / 1 kHz) against a 17.4 ms
// low-pass of the power.
constexpr double transientTrimDb = 0.878;
constexpr double transientAttackHz = 20000.0;
constexpr double transientReleaseHz = 1000.0;
constexpr double slowPowerHz = 50.0 * tenDbDecayRadians / (2.0 * pi); // 10 dB in 20 ms
// Two identical high-pass sections: a fourth-order rumble filter.
constexpr double rumbleHz = 35.15;
// "Alpha" smooths its gain with a fixed low-pass, at most just below half the rate.
constexpr double alphaGainSmoothingHz = 21600.0;
constexpr double alphaGainSmoothingLimit = 0.49;
} // namespace

AlphaSigmaDetector::AlphaSigmaDetector() noexcept
{
    displayLevelDb = levelFloorDb;
    rumbleFilter1.setPassThrough();
    rumbleFilter2.setPassThrough();
    setTenthRateLowPass (powerLowPass);
    for (EnvelopeFollower* f : { &rmsFollower, &gainFollower, &transientFollower })
    {
        setTenthRateLowPass (f->smoothing);
        f->attackCoefficient = tenthRateFollowerCoefficient;
        f->releaseCoefficient = tenthRateFollowerCoefficient;
        f->value = 0.0;
        f->setOnset();
    }
    ratioCurve.setup (initialThreshold, initialNormalisedRatio, initialRatio);
    detectorGain = 1.0;
    programDependent = false;
    slowPower.b0 = 1.0;
    displaySmoother.b0 = 1.0;
}

void AlphaSigmaDetector::setTimeConstants (double attackSeconds, double releaseSeconds, bool alpha,
                                           double sampleRate) noexcept
{
    DetectorSetting detector = alphaDetector;
    if (! alpha)
        detector = attackSeconds <= sigmaFastAttackLimit     ? sigmaFast
                 : attackSeconds <= sigmaMiddleAttackLimit ? sigmaMiddle
                                                             : sigmaSlow;
    detectorGain = dbToGain (detector.trimDb);

    rmsFollower.setTimes (detector.attack, detector.release, sampleRate);
    // The smoothers below are designed for normalised frequencies (a rate of 1).
    setCoefficients (rmsFollower.smoothing,
                     designSecondOrderLowPass (std::max (1.0 / (detector.attack * sampleRate), 1.0 / (detector.release * sampleRate)),
                                               1.0, butterworthInverseQ));

    transientGain = dbToGain (transientTrimDb);
    transientFollower.attackCoefficient = design::followerCoefficient (transientAttackHz / sampleRate);
    transientFollower.releaseCoefficient = design::followerCoefficient (transientReleaseHz / sampleRate);
    setCoefficients (transientFollower.smoothing, designSecondOrderLowPass (transientAttackHz, sampleRate, butterworthInverseQ));

    setCoefficients (slowPower, designFirstOrderLowPass (slowPowerHz, sampleRate));
    design::designRumbleHighPass (rumbleFilter1, rumbleHz / sampleRate);
    design::designRumbleHighPass (rumbleFilter2, rumbleHz / sampleRate);

    gainFollower.setTimes (attackSeconds, releaseSeconds, sampleRate);
    const double fa = 1.0 / (attackSeconds * sampleRate);
    const double fr = 1.0 / (releaseSeconds * sampleRate);
    setCoefficients (gainFollower.smoothing,
                     designSecondOrderLowPass (alpha ? std::min (alphaGainSmoothingLimit, alphaGainSmoothingHz / sampleRate)
                                                     : std::max (fa, fr),
                                               1.0, butterworthInverseQ));

    setCoefficients (displaySmoother, designFirstOrderLowPass (levelReleaseHz, sampleRate));
    programDependent = alpha;
}

void AlphaSigmaDetector::process (const double* input, double* gains, int n) noexcept
{
    double level[blockCapacityFrames];
    for (int i = 0; i < n; ++i)
    {
        const double x = rumbleFilter2.process (rumbleFilter1.process (input[i]));
        level[i] = x * x;
    }
    powerLowPass.processInPlace (level, n);
    rmsFollower.process (level, n);
    for (int i = 0; i < n; ++i)
        level[i] = std::sqrt (std::max (0.0, level[i])) * detectorGain;

    updateDisplayLevel (displaySmoother, displayLevelDb, level, n);

    // The followers work on 1 + gain reduction, so that a deepening reduction is a rise.
    double u[blockCapacityFrames];
    for (int i = 0; i < n; ++i)
        u[i] = 2.0 - ratioCurve.gain (level[i]);

    if (! programDependent)
    {
        gainFollower.process (u, n);
    }
    else
    {
        double fast[blockCapacityFrames];
        double slow[blockCapacityFrames];
        for (int i = 0; i < n; ++i)
            fast[i] = input[i] * input[i];
        for (int i = 0; i < n; ++i)
            slow[i] = slowPower.process (fast[i]);
        transientFollower.process (fast, n);
        for (int i = 0; i < n; ++i)
        {
            // 0 below ten times the slow power, 1 from twenty times; 0/0 in silence gives 0.
            const double w = design::blend (fast[i] * transientGain / slow[i] - tenDbPowerRatio, tenDbPowerRatio);
            const double stepSize = (1.0 - w) * gainFollower.releaseCoefficient + w * gainFollower.attackCoefficient;
            u[i] = gainFollower.step (u[i], stepSize);
        }
        gainFollower.smoothing.processInPlace (u, n);
    }

    for (int i = 0; i < n; ++i)
        gains[i] = 2.0 - u[i];
}

void AlphaSigmaDetector::reset() noexcept
{
    resetDisplayLevel (displaySmoother, displayLevelDb, levelFloorDb);
    rumbleFilter1.reset();
    rumbleFilter2.reset();
    powerLowPass.reset();
    slowPower.reset();
    rmsFollower.resetTo (0.0);
    transientFollower.resetTo (0.0);
    gainFollower.resetTo (1.0);
}
} // namespace vantel
