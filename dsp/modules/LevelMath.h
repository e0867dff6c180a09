#pragma once

#include "dsp/core/EngineConstants.h"

#include <cmath>

// Conversions between linear gains and decibels used throughout the engine.
namespace vantel
{
/** Linear gain of a level in dB: exp(dB * dbToGainFactor). */
inline double dbToGain (double db) noexcept { return std::exp (db * dbToGainFactor); }

/** Level in dB of a positive linear value: ln(x) * gainToDbFactor. */
inline double gainToDb (double gain) noexcept { return std::log (gain) * gainToDbFactor; }

/** Level in dB of a gain near unity, for gain-reduction meters. Between 0.1 and 1.01 a sixth-degree
    polynomial (within about 0.1 dB of the true value, no logarithm); elsewhere the logarithm,
    floored at -100 dB. A value that is not a number reads as the floor. */
double fastGainToDb (double gain) noexcept;
} // namespace vantel
