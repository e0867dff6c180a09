/*
 * Block peak level in dB. Rectified samples run through a first-order envelope filter, and the
 * block's largest envelope value is converted to dB once. A higher or equal level is taken at
 * once. A lower one is approached through a release filter stepped once per sample of the block,
 * with the block level held.
 */
#include "dsp/modules/PeakLevelDetector.h"

#include "dsp/core/EngineConstants.h"
#include "dsp/core/FilterDesign.h"

#include <cmath>

namespace vantel
{
void PeakLevelDetector::setCoefficients (double envelopeHz, double releaseHz, double sampleRate) noexcept
{
    const auto envelope = designFirstOrderLowPass (envelopeHz, sampleRate);
    b0 = envelope.b0;
    b1 = envelope.b1;
    a1 = envelope.a1;
    const auto release = designFirstOrderLowPass (releaseHz, sampleRate);
    r0 = release.b0;
    r1 = release.b1;
    r2 = release.a1;
}

void PeakLevelDetector::reset (double startLevelDb) noexcept
{
    x1 = 0.0;
    y1 = 0.0;
    levelDb = startLevelDb;
    previousLevel = startLevelDb;
    // This is the steady state of s = r0 L + r1 L + r2 s for a constant L, so the first falling
    // block starts from that state without a jump.
    previousSmoothed = startLevelDb * (r0 + r1) / (1.0 - r2);
}

void PeakLevelDetector::process (const double* samples, int32_t count) noexcept
{
    if (count < 1)
        return;

    double peak = 0.0;
    for (int32_t i = 0; i < count; ++i)
    {
        const double rectified = std::fabs (samples[i]);
        const double e = b0 * rectified + b1 * x1 + a1 * y1;
        x1 = rectified;
        y1 = e;
        if (i == 0 || e > peak)
            peak = e;
    }
    peak = std::fabs (peak);

    // Peaks under `levelFloor` map to `levelFloorDb`, so the logarithm never sees zero.
    const double level = peak < levelFloor ? levelFloorDb : std::log (peak) * gainToDbFactor;

    if (levelDb > level)
    {
        // Falling: the release filter steps once per frame with the block level held.
        double s = previousSmoothed;
        for (int32_t i = 0; i < count; ++i)
        {
            s = r0 * level + r1 * previousLevel + r2 * s;
            previousLevel = level;
        }
        previousSmoothed = s;
        levelDb = s;
    }
    else
    {
        // Rising, equal, or not a number: instant attack.
        previousLevel = level;
        previousSmoothed = level;
        levelDb = level;
    }
}
} // namespace vantel
