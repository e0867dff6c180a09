#pragma once

#include "dsp/core/EngineConstants.h"
#include "dsp/core/FirstOrderSection.h"

namespace vantel
{
/** Block display level in dB of a detector's linear values: a rise (or an equal level) is taken
    at once, a fall goes through `smoother` (a 0.3 s low-pass advanced once per block). Levels
    below the engine's level floor read -200 dB. */
void updateDisplayLevel (FirstOrderSection& smoother, double& displayLevelDb, const double* values, int n) noexcept;

/** updateDisplayLevel with the largest of the block's values found already (the first value,
    then each value greater than the largest before it). */
void stepDisplayPeak (FirstOrderSection& smoother, double& displayLevelDb, double largest) noexcept;

/** One display step with a level in dB: a rise (or an equal level) is taken at once, a fall
    goes through `smoother`. */
void stepDisplayLevel (FirstOrderSection& smoother, double& displayLevelDb, double levelDb) noexcept;

/** Puts a display smoother and its level at rest on `levelDb`. */
void resetDisplayLevel (FirstOrderSection& smoother, double& displayLevelDb, double levelDb) noexcept;

/** A module's detector level as the editor's threshold ring shows it: the largest detector value
    of each block, in dB, taken at once when it rises and falling with a 0.3 s low-pass stepped
    once per block, as the peak limiter's level does. Metering only: it never touches the signal. */
struct DetectorLevel
{
    FirstOrderSection release;      ///< the falling level's low-pass
    double levelDb = levelFloorDb;  ///< read by the product's data interface

    /** Designs the low-pass for the rate at which blocks are processed (the chain rate). */
    void prepare (double rate) noexcept;

    /** Back to silence: -200 dB, the low-pass at rest there. */
    void reset() noexcept;

    /** One block whose largest detector value (linear) is `largest`. */
    void step (double largest) noexcept { stepDisplayPeak (release, levelDb, largest); }
};
} // namespace vantel
