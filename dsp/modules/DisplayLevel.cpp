/*
 * Keeps display levels in dB. Each block's largest value is converted to dB and either lifts the
 * level at once or feeds a first-order smoother that lets it fall. DetectorLevel pairs one such
 * smoother and level with the chain's release frequency.
 */
#include "dsp/modules/DisplayLevel.h"

#include "dsp/core/EngineConstants.h"
#include "dsp/core/FilterDesign.h"
#include "dsp/modules/CompressorDesign.h"
#include "dsp/modules/LevelMath.h"

#include <cmath>

namespace vantel
{
void updateDisplayLevel (FirstOrderSection& smoother, double& displayLevelDb, const double* values, int n) noexcept
{
    if (n < 1)
        return;
    // The signed maximum is taken here and its magnitude only later. For values -0.5 and -0.1 the
    // block reads 0.1.
    double m = values[0];
    for (int i = 1; i < n; ++i)
        if (values[i] > m)
            m = values[i];
    stepDisplayPeak (smoother, displayLevelDb, m);
}

void stepDisplayPeak (FirstOrderSection& smoother, double& displayLevelDb, double largest) noexcept
{
    const double m = std::fabs (largest);
    stepDisplayLevel (smoother, displayLevelDb, m >= levelFloor ? gainToDb (m) : levelFloorDb);
}

void stepDisplayLevel (FirstOrderSection& smoother, double& displayLevelDb, double level) noexcept
{
    if (level >= displayLevelDb)
    {
        // On a rise both histories are set to the new level, so a following fall is smoothed down
        // from it.
        smoother.x1 = level;
        smoother.y1 = level;
        displayLevelDb = level;
    }
    else
    {
        displayLevelDb = smoother.process (level);
    }
}

void resetDisplayLevel (FirstOrderSection& smoother, double& displayLevelDb, double levelDb) noexcept
{
    displayLevelDb = levelDb;
    smoother.x1 = levelDb;
    // The output history comes from steadyState for this level, unlike the rise path, which stores
    // the level itself.
    smoother.y1 = compressor_design::steadyState (smoother, levelDb);
}

void DetectorLevel::prepare (double rate) noexcept
{
    setCoefficients (release, designFirstOrderLowPass (levelReleaseHz, rate));
}

void DetectorLevel::reset() noexcept
{
    resetDisplayLevel (release, levelDb, levelFloorDb);
}
} // namespace vantel
