#pragma once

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
} // namespace vantel
