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

ZirraDetector::ZirraDetector() noexcept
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

void ZirraDetector::prepare (double sampleRate) noexcept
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

namespace
{
/** The detectors' steps over a block, for N detectors side by side: their recursions are
    independent, so running them in one loop lets them overlap, and each detector gets exactly
    what it gets on its own. The states sit in locals across the block (written back at the end)
    so that they stay in registers. */
template <int N>
void processLanes (ZirraDetector* const (&d)[N], const double* const (&input)[N], double* const (&gains)[N], int n) noexcept
{
    double power[N][blockCapacityFrames];
    double slow[N][blockCapacityFrames];
    double level[N][blockCapacityFrames];

    FirstOrderSection h200[N], h20[N], h2[N];
    for (int l = 0; l < N; ++l)
    {
        h200[l] = d[l]->tiltHighPass200;
        h20[l] = d[l]->tiltHighPass20;
        h2[l] = d[l]->tiltHighPass2;
    }
    for (int i = 0; i < n; ++i)
        for (int l = 0; l < N; ++l)
        {
            const double x = input[l][i];
            const double t = h200[l].process (x) + h20[l].process (x) + h2[l].process (x);
            power[l][i] = t * t;
        }
    ThirdOrderSection tilt[N];
    FirstOrderSection slowPower[N];
    for (int l = 0; l < N; ++l)
    {
        d[l]->tiltHighPass200 = h200[l];
        d[l]->tiltHighPass20 = h20[l];
        d[l]->tiltHighPass2 = h2[l];
        tilt[l] = d[l]->tiltLowPass;
        slowPower[l] = d[l]->slowPower;
    }
    for (int i = 0; i < n; ++i)
        for (int l = 0; l < N; ++l)
        {
            power[l][i] = tilt[l].process (power[l][i]);
            slow[l][i] = slowPower[l].process (power[l][i]);
        }

    // Rises of the power pass the smoother at once, in proportion to how far they jump.
    FirstOrderSection smoother[N];
    double smoothed[N];
    for (int l = 0; l < N; ++l)
    {
        d[l]->tiltLowPass = tilt[l];
        d[l]->slowPower = slowPower[l];
        smoother[l] = d[l]->powerSmoother;
        smoothed[l] = d[l]->smoothedPower;
    }
    for (int i = 0; i < n; ++i)
        for (int l = 0; l < N; ++l)
        {
            const double p = power[l][i];
            const double w = design::blend (p / smoothed[l] - 1.0, jumpRatio);
            const FirstOrderSection& s = smoother[l];
            const double y = (s.b0 * p + s.b1 * s.x1 + s.c1 * s.y1) * (1.0 - w) + w * p;
            smoother[l].x1 = p;
            smoother[l].y1 = y;
            smoothed[l] = y;
            power[l][i] = y;
        }
    for (int l = 0; l < N; ++l)
    {
        d[l]->powerSmoother = smoother[l];
        d[l]->smoothedPower = smoothed[l];
        for (int i = 0; i < n; ++i)
            level[l][i] = std::sqrt (std::max (0.0, power[l][i]));
        updateDisplayLevel (d[l]->displaySmoother, d[l]->displayLevelDb, level[l], n);
    }

    // The gain smoother: its speed follows the transients of the power, and a gain that must
    // fall fast takes the attack smoother.
    design::OnePole coefficients[N];
    double frequency[N], x1[N], y1[N], held[N];
    for (int l = 0; l < N; ++l)
    {
        const FirstOrderSection& g = d[l]->gainSmoother;
        coefficients[l] = { g.b0, g.b1, g.c1 };
        frequency[l] = d[l]->gainSmootherFrequency;
        x1[l] = g.x1;
        y1[l] = g.y1;
        held[l] = d[l]->heldGain;
    }
    for (int i = 0; i < n; ++i)
        for (int l = 0; l < N; ++l)
        {
            const ZirraDetector& z0 = *d[l];
            const double z = z0.curve.gain (level[l][i] * z0.inverseThreshold);
            const double w = design::blend (power[l][i] / slow[l][i] - tenDbPowerRatio, tenDbPowerRatio);
            const double e = held[l] / z - 1.0;

            design::OnePole c = z0.attackSmoother;
            if (! (e > jumpRatio))
            {
                const double w2 = design::blend (e, jumpRatio);
                if (w2 != 1.0)
                {
                    const double f = (1.0 - w2) * (w * z0.transientFrequency + (1.0 - w) * z0.releaseFrequency)
                                   + w2 * z0.attackFrequency;
                    if (f != frequency[l])
                    {
                        coefficients[l] = design::quickOnePole (f);
                        frequency[l] = f;
                    }
                    c = coefficients[l];
                }
            }
            const double y = c.b0 * z + c.b1 * x1[l] + c.c1 * y1[l];
            x1[l] = z;
            y1[l] = y;
            held[l] = y;
            gains[l][i] = y;
        }
    for (int l = 0; l < N; ++l)
    {
        design::setCoefficients (d[l]->gainSmoother, coefficients[l]);
        d[l]->gainSmootherFrequency = frequency[l];
        d[l]->gainSmoother.x1 = x1[l];
        d[l]->gainSmoother.y1 = y1[l];
        d[l]->heldGain = held[l];
    }
}
} // namespace

void ZirraDetector::process (const double* input, double* gains, int n) noexcept
{
    processLanes<1> ({ this }, { input }, { gains }, n);
}

void ZirraDetector::processPair (ZirraDetector& a, ZirraDetector& b, const double* inputA, const double* inputB,
                                 double* gainsA, double* gainsB, int n) noexcept
{
    processLanes<2> ({ &a, &b }, { inputA, inputB }, { gainsA, gainsB }, n);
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
