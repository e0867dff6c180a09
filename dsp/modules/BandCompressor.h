#pragma once

#include "dsp/core/FirstOrderSection.h"
#include "dsp/core/SampleBlock.h"
#include "dsp/modules/MovingAveragePair.h"

namespace vantel
{
/** One band of the "Broadcast" mode: a short mean-square power with a peak hold, a soft knee in
    dB, a smooth floor that limits the reduction to `rangeDb`, and a two-stage (fast and slow)
    gain smoother. */
struct BandCompressor
{
    FirstOrderSection inputHighPass;
    MovingAveragePair powerAverage;
    FirstOrderSection peakRelease;
    double thresholdDb = 0.0;
    double ratio = 1.0;
    double kneeHalfWidthDb = 3.0;
    double rangeDb = -12.0;
    double rangeKneeDb = 6.0;
    double fastStageDb = 0.0;
    double slowStageDb = 0.0;
    double fastAttack = 1.0;
    double fastRelease = 1.0;
    double slowAttack = 1.0;
    double slowRelease = 1.0;

    /** Construction-time values. */
    BandCompressor() noexcept;

    /** The rate-dependent filters that do not depend on the settings. Allocates when the power
        window grows. */
    void prepare (double sampleRate);

    /** Fast-stage step sizes for attack and release times in seconds. */
    void setTimeConstants (double attackSeconds, double releaseSeconds, double sampleRate) noexcept;

    /** Computes the linear gains of a band block. */
    void process (const MonoSampleBlock& band, MonoSampleBlock& gains) noexcept;

    /** Static gain reduction in dB (soft knee and range floor) for a power level in dB. */
    double staticReductionDb (double levelDb) const noexcept;

    /** Clears every history; both stages back to 0 dB. */
    void reset() noexcept;
};
} // namespace vantel
