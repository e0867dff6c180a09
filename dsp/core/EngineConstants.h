#pragma once

// Numeric constants shared by the stages of the dynamics engine. Each value is the double that
// the expression in its comment yields at run time with the C library on this platform; the
// engine test checks that they still agree.
#include <cstdint>

namespace vantel
{
/** Values of the engine's `quality` setting (parameter `quality`). */
enum Quality : int32_t
{
    qualityEco = 0,
    qualityPrecise = 1,
    qualityInsane = 2,
    qualityLowLatency = 3,
};

/** The circle constant, as the closest double. */
inline constexpr double pi = 3.141592653589793;

/** ln(10) / 20: every dB-to-linear conversion is exp(dB * dbToGainFactor). */
inline constexpr double dbToGainFactor = 0.11512925464970229;

/** 20 / ln(10): every linear-to-dB conversion is ln(x) * gainToDbFactor. */
inline constexpr double gainToDbFactor = 8.685889638065035;

/** ln(10) / 2: a one-pole at this many radians per second, divided by T, decays 10 dB in T
    seconds; its corner is tenDbDecayRadians / (2 pi T) Hz. */
inline constexpr double tenDbDecayRadians = 1.1512925464970227;

/** exp(-200 * dbToGainFactor), about 1e-10: below it a level reads as -200 dB. */
inline constexpr double levelFloor = 9.999999999999996e-11;

/** The level, in dB, reported for anything below levelFloor. */
inline constexpr double levelFloorDb = -200.0;

/** exp(-60 * dbToGainFactor), about 0.001: below it the output level matching holds its ratio. */
inline constexpr double silenceGain = 0.0009999999999999994;

/** exp(-10 * dbToGainFactor), about 0.316: the auto-pad target level. */
inline constexpr double padTarget = 0.3162277660168379;

/** exp(10 * dbToGainFactor) squared, about 10: the power ratio of +10 dB, at which a fast power
    starts to count as a transient against a slow one. */
inline constexpr double tenDbPowerRatio = 10.000000000000002;

// Odd knee polynomial of the soft-knee saturation curve: y = m (1 + K1 m^4 + K2 m^6 + K3 m^8 +
// K4 m^10) reaches 1 with zero slope at m = kneeSpan.
inline constexpr double kneeK1 = -0.1885480107003341;
inline constexpr double kneeK2 = 0.08270273922137554;
inline constexpr double kneeK3 = -0.01481264680793888;
inline constexpr double kneeK4 = 0.0009923096247055638;

/** Corner of the engine's 0.3 s level releases (display levels, gain-reduction meters, level
    signals and the broadcast band detectors): 1 / (2 pi 0.3 s). */
inline constexpr double levelReleaseHz = 1.0 / (2.0 * pi * 0.3);

/** Corner of the 0.5 ms level attack smoothers: 1 / (2 pi 0.5 ms), about 1000 / pi. */
inline constexpr double levelAttackHz = 1.0 / (2.0 * pi * 0.0005);

/** Crossovers of the three bands of the peak limiter and the clipper. */
inline constexpr double lowCrossoverHz = 162.0;
inline constexpr double highCrossoverHz = 6410.0;
/** Scale of the mid band, 1 - 162/6410, with which the analog responses of the three bands add
    up to exactly 1. */
inline constexpr double midBandScale = 1.0 - lowCrossoverHz / highCrossoverHz;

/** Length of the knee in units of the knee width (kneeEnd = kneeStart + kneeSpan * width). */
inline constexpr double kneeSpan = 1.8046875;
} // namespace vantel
