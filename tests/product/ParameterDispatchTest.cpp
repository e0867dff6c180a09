// Every parameter of the product, written as the editor, a preset or the host writes it and
// applied through the change path, must reach the engine field it drives with the right
// conversion. The table walks all of them in one instance, in an order where each row moves its
// fields away from their previous values, so a miswired or misconverted parameter shows.
#include "SignalHelpers.h"
#include "VantelProcessorFixture.h"

#include "dsp/modules/FrequencyGrid.h"
#include "dsp/modules/RatioCurve.h"
#include "product/processor/ModuleOrderTable.h"
#include "product/processor/VantelParameterTable.h"

#include <complex>
#include <cstring>
#include <functional>
#include <set>
#include <vector>

namespace
{
using Engine = vantel::DynamicsEngine;

/** One engine field and the value a row must leave in it. */
struct Probe
{
    // Text printed in failure messages to name the field; the check itself reads the field through
    // the lambda below, not by this name.
    const char* field;
    // Reads one field of a const engine and casts it to double, so bool, integer and floating
    // fields all compare through the same relative tolerance in near.
    std::function<double (const Engine&)> read;
    // The value the field must hold after the row's write. The test also requires that the field
    // held something else before the write, so each expected value must differ from what earlier
    // rows left.
    double expected;
};

/** One parameter write and the fields it must set. */
struct Row
{
    // A parameter index. Besides selecting the parameter to write, it is collected after the walk
    // to prove that every parameter with an engine setting has at least one row.
    int index;
    // Written in the parameter's own units, as the rows show: dB for levels, ms for times, percent
    // for dry/wet, Hz for frequency, and choice numbers for switches.
    double value;
    // Every probe is checked after the single write. A row may probe only some of the fields its
    // parameter drives, chosen so that each one actually moves.
    std::vector<Probe> probes;
};

using testsignals::pi;
/** Host rate of the table, and the chain rate of "Precise" there (factor 4). */
constexpr double hostRate = 44100.0;
// 176400 Hz. The release and high-pass designs below are computed at this rate. That holds only
// while the default quality runs factor 4 at hostRate, which is why the quality row comes last in
// the table.
constexpr double preciseChainRate = 4.0 * hostRate;
/** The output ceiling for "Off" or a chosen ceiling of exactly 0 dB: -0.01 dB. */
constexpr double defaultCeiling = 0.9988493699365052;

/** A release low-pass designed for x = hz / rate: K / (1 + K) and (1 - K) / (1 + K), K = tan(pi x). */
struct OnePoleDesign
{
    // b0 scales the input and c1 is the feedback coefficient. For small x, K is close to pi x, so
    // b0 is about pi x and c1 is about 1 - 2 pi x.
    double b0, c1;
};

// A bilinear one-pole design with a prewarped K. Example: x = 0.25 gives K = tan(pi / 4) = 1, so
// b0 = 0.5 and c1 = 0.
OnePoleDesign lowPass (double x)
{
    const double k = std::tan (pi * x);
    return { k / (1.0 + k), (1.0 - k) / (1.0 + k) };
}

/** The peak limiter's release paths for a release time: x = phi / 10, phi / 2.5, phi. */
std::vector<Probe> releaseProbes (double releaseMs)
{
    // The reciprocal of the release length in chain samples. At 100 ms it is 1 / (0.1 * 176400) =
    // 1 / 17640, about 5.67e-5.
    const double phi = 1.0 / (releaseMs / 1000.0 * preciseChainRate);
    // Path 0 gets the lowest cutoff (phi / 10), path 2 the highest (phi itself).
    const double divisors[] = { 10.0, 2.5, 1.0 };
    std::vector<Probe> probes;
    // Each of the three paths adds five probes, a b0 or a c1 of the stereo and per-channel
    // limiters' band and wideband filters, fifteen probes in all. This samples the coefficients
    // rather than probing every one of them.
    for (int k = 0; k < 3; ++k)
    {
        const auto d = lowPass (phi / divisors[k]);
        probes.push_back ({ "peakLimiter.bandRelease.b0", [k] (const Engine& e) { return e.chain.peakLimiter.bandRelease[k].b0; }, d.b0 });
        probes.push_back ({ "peakLimiter.bandRelease.c1", [k] (const Engine& e) { return e.chain.peakLimiter.bandRelease[k].c1; }, d.c1 });
        probes.push_back ({ "peakLimiter.widebandRelease.b0", [k] (const Engine& e) { return e.chain.peakLimiter.widebandRelease[k].b0; }, d.b0 });
        probes.push_back ({ "channelPeakLimiter.bandRelease.c1", [k] (const Engine& e) { return e.chain.channelPeakLimiter.bandRelease[k].c1; }, d.c1 });
        probes.push_back ({ "channelPeakLimiter.widebandRelease.b0", [k] (const Engine& e) { return e.chain.channelPeakLimiter.widebandRelease[k].b0; }, d.b0 });
    }
    return probes;
}

/** The HF limiter's pink-weighted compensation of a first-order high-pass, from its response
    H = (b0 + b1 e^jw) / (1 - c1 e^jw), w = -2 pi f / fs, over the core's grid. */
double compensationOf (const vantel::FrequencyGrid& grid, double b0, double b1, double c1, double fs)
{
    // One magnitude per grid frequency, in grid order, so the weighted reduction below sees them
    // the way the engine's grid lays them out.
    std::vector<double> magnitudes;
    for (int i = 0; i < grid.count; ++i)
    {
        // The sign of w does not change the result: with real coefficients, |H| at -w equals |H|
        // at w.
        const double w = -2.0 * pi * grid.frequencies[(size_t) i] / fs;
        const std::complex<double> z (std::cos (w), std::sin (w));
        // For the high-pass, b1 = -b0. At w = 0 the numerator vanishes, so the gain is 0. Near w =
        // pi the gain tends to (b0 - b1) / (1 + c1) = (2 / (1 + K)) / (2 / (1 + K)) = 1.
        magnitudes.push_back (std::abs ((b0 + b1 * z) / (1.0 - c1 * z)));
    }
    // The reduction to one gain uses the grid passed in, the very grid the engine holds, so
    // expected and actual values are weighted alike.
    return vantel::weightedRmsGain (grid, magnitudes.data());
}

/** The module order as one number, the module numbers as its four digits. */
double orderCode (const uint32_t* order)
{
    // The ordering 0 2 3 1 gives 231, the leading zero dropping out. The result is unique only
    // because each module number is a single digit from 0 to 3.
    return order[0] * 1000.0 + order[1] * 100.0 + order[2] * 10.0 + order[3];
}

// An overload for the table's orderings, so the engine's array and a table entry reduce to the
// same kind of number for near.
double orderCode (const ModuleOrdering& order)
{
    return order[0] * 1000.0 + order[1] * 100.0 + order[2] * 10.0 + order[3];
}

// Expands to the stringified member path and a lambda that reads it, filling Probe's first two
// members. Each row then supplies only the expected value.
#define FIELD(expr) #expr, [] (const Engine& e) { return (double) (e.expr); }

/** The four modules' two meter scales and the output limiters' meter scales. */
std::vector<Probe> meterScaleProbes (int slot, double db)
{
    // Both gain-reduction meters of the module in this slot get the same range. In the rows, scale
    // choice 0 gives 2 dB, 4 gives 9, 5 gives 12, 6 gives 18 and 7 gives 24.
    return { { "gainReductionMeters[0].range", [slot] (const Engine& e) { return e.chain.modules[slot].gainReductionMeters[0].range; }, db },
             { "gainReductionMeters[1].range", [slot] (const Engine& e) { return e.chain.modules[slot].gainReductionMeters[1].range; }, db } };
}

/** A module record's W and D. */
std::vector<Probe> dryMixProbes (int slot, double wet, double dry)
{
    // Wet/dry percent p gives W = 1 - p/100 and D = p/100; 25 % gives 0.75 and 0.25. Mode 1 with
    // no percent yet gives 0 and 1. Mode 0 gives W = 1 and D = the dry-mix level, gainOf (-60)
    // until the dry-mix row moves it.
    return { { "modules.wetGain", [slot] (const Engine& e) { return e.chain.modules[slot].wetGain; }, wet },
             { "modules.dryGain", [slot] (const Engine& e) { return e.chain.modules[slot].dryGain; }, dry } };
}

// The engine is used only for the two HF limiter grids. It must already hold the defaults, which
// is why it is called after applyPending.
std::vector<Row> dispatchTable (const Engine& engine)
{
    // Expected gains for the thresholds the rows write: -12, -3, -10 and -1.5 dB. The peak
    // limiter's value is the dB gain divided by 1.006, the form the peak threshold probes expect.
    const double t = gainOf (-12.0);
    const double pt = gainOf (-3.0) / 1.006;
    const double hfThreshold = gainOf (-10.0);
    const double clip = gainOf (-1.5);

    // The high-pass of an 8 kHz HF frequency at the chain rate: 1 / (1 + K), -1 / (1 + K), (1 - K) / (1 + K).
    const double k = std::tan (pi * 8000.0 / preciseChainRate);
    // At 8 kHz, K = tan(pi * 8000 / 176400), about 0.1435, so b0 is about 0.8745 and c1 about
    // 0.749. b1 is -b0, which makes the DC gain zero.
    const double hpB0 = 1.0 / (1.0 + k), hpB1 = -1.0 / (1.0 + k), hpC1 = (1.0 - k) / (1.0 + k);
    // The stereo and per-channel HF limiters each hold their own grid, so their compensations are
    // computed apart even though the filter is the same.
    const double stereoCompensation = compensationOf (engine.chain.hfLimiter.grid, hpB0, hpB1, hpC1, preciseChainRate);
    const double channelCompensation = compensationOf (engine.chain.channelHfLimiter.grid, hpB0, hpB1, hpC1, preciseChainRate);

    // Built through the same setup call as the compressor's curve, so the exponent is compared
    // without re-deriving the curve's formula here.
    vantel::RatioCurve ratio4;
    ratio4.setup (t, vantel::CompressorState::normalisedRatio (4.0), 4.0);

    // Rows run in order on one engine, and many expectations depend on earlier rows. compWidthGain
    // expects gainOf (6) * gainOf (-3) only because compGain was set to 6 after compMSEnabled 2
    // separated the side. Moving a row can break its expectation or trip the "already held" check.
    std::vector<Row> rows = {
        // Compressor.
        { compEnabled, 1, { { FIELD (chain.modules[0].enabled), 1 } } },
        { compVisible, 0, { { FIELD (chain.modules[0].enabled), 0 } } },
        { compVisible, 1, { { FIELD (chain.modules[0].enabled), 1 } } },
        { compMSEnabled, 1, { { FIELD (chain.compressorLinked), 0 } } },
        { compMSEnabled, 2, { { FIELD (chain.modules[0].midSide), 1 } } },
        { compGain, 6, { { FIELD (chain.modules[0].gain), gainOf (6) }, { FIELD (chain.modules[0].midGain), gainOf (6) },
                         { FIELD (chain.modules[0].sideGain), gainOf (6) } } },
        { compWidthGain, -3, { { FIELD (chain.modules[0].sideGain), gainOf (6) * gainOf (-3) } } },
        // In "Zirra" (the default mode) the threshold is kept as its inverse.
        { compThresh, -12, { { FIELD (chain.compressors[0].zirra.inverseThreshold), 1.0 / t },
                             { FIELD (chain.compressors[1].zirra.inverseThreshold), 1.0 / t } } },
        // A mode change applies the threshold and the times again for the new mode.
        { compMode, 0, { { FIELD (chain.compressors[0].mode), 0 }, { FIELD (chain.compressors[1].mode), 0 },
                         { FIELD (chain.compressors[0].alphaSigma.ratioCurve.threshold), t } } },
        { compWidthThresh, -6, { { FIELD (chain.compressors[1].alphaSigma.ratioCurve.threshold), t * gainOf (-6) } } },
        { compRatio, 4, { { FIELD (chain.compressors[0].alphaSigma.ratioCurve.exponent), ratio4.exponent },
                          { FIELD (chain.compressors[1].alphaSigma.ratioCurve.exponent), ratio4.exponent } } },
        { compAttack, 20, { { FIELD (chain.compressors[0].attackTime), 0.02 }, { FIELD (chain.compressors[1].attackTime), 0.02 } } },
        { compRelease, 300, { { FIELD (chain.compressors[0].releaseTime), 0.3 }, { FIELD (chain.compressors[1].releaseTime), 0.3 } } },
        // The compressor mixes its dry signal itself: gains' = gains * W + D.
        { compDryMixMode, 1, { { FIELD (chain.compressors[0].outputScale), 0.0 }, { FIELD (chain.compressors[1].outputOffset), 1.0 } } },
        { compDryWet, 30, { { FIELD (chain.compressors[0].outputScale), 0.7 }, { FIELD (chain.compressors[1].outputOffset), 0.3 } } },
        { compDryMixMode, 0, { { FIELD (chain.compressors[1].outputScale), 1.0 }, { FIELD (chain.compressors[0].outputOffset), gainOf (-60) } } },
        { compDryMix, -6, { { FIELD (chain.compressors[0].outputOffset), gainOf (-6) }, { FIELD (chain.compressors[1].outputOffset), gainOf (-6) } } },
        { compMeterScale, 0, meterScaleProbes (0, 2.0) },

        // Peak limiter.
        { peakLimiterEnabled, 1, { { FIELD (chain.modules[1].enabled), 1 } } },
        { peakLimiterVisible, 0, { { FIELD (chain.modules[1].enabled), 0 } } },
        { peakLimiterVisible, 1, { { FIELD (chain.modules[1].enabled), 1 } } },
        { peakLimiterMSEnabled, 1, { { FIELD (chain.peakLimiter.linked), 0 } } },
        { peakLimiterMSEnabled, 2, { { FIELD (chain.modules[1].midSide), 1 } } },
        { peakLimiterGain, 3, { { FIELD (chain.modules[1].gain), gainOf (3) }, { FIELD (chain.modules[1].midGain), gainOf (3) },
                                { FIELD (chain.modules[1].sideGain), gainOf (3) } } },
        { peakLimiterWidthGain, -6, { { FIELD (chain.modules[1].sideGain), gainOf (3) * gainOf (-6) } } },
        { peakLimiterThreshold, -3, { { FIELD (chain.peakLimiter.threshold.left), pt }, { FIELD (chain.peakLimiter.threshold.right), pt },
                                      { FIELD (chain.channelPeakLimiter.threshold), pt } } },
        { peakLimiterWidthThreshold, -2, { { FIELD (chain.peakLimiter.threshold.right), gainOf (-3) * gainOf (-2) / 1.006 } } },
        { peakLimiterBrickwall, 0, { { FIELD (chain.peakLimiter.brickwall), 0 }, { FIELD (chain.channelPeakLimiter.brickwall), 0 } } },
        { peakLimiterMultiband, 0, { { FIELD (chain.peakLimiter.multiband), 0 }, { FIELD (chain.peakLimiter.widebandTarget), 1 },
                                     { FIELD (chain.channelPeakLimiter.multiband), 0 }, { FIELD (chain.channelPeakLimiter.widebandTarget), 1 } } },
        { peakLimiterLookahead, 2, { { FIELD (chain.lookaheadChange.requestedLookahead), 3.0 },
                                     { FIELD (chain.channelLookaheadChange.requestedLookahead), 3.0 } } },
        { peakLimiterFocus, 4, { { FIELD (chain.peakLimiter.focus), gainOf (4) }, { FIELD (chain.peakLimiter.inverseFocus), 1.0 / gainOf (4) },
                                 { FIELD (chain.channelPeakLimiter.focus), gainOf (4) },
                                 { FIELD (chain.channelPeakLimiter.inverseFocus), 1.0 / gainOf (4) } } },
        { peakLimiterRelease, 100, releaseProbes (100) },
        { peakLimiterRelease, 1, { { FIELD (chain.peakLimiter.releaseActive), 0 }, { FIELD (chain.channelPeakLimiter.releaseActive), 0 } } },
        // Anything above the 1 ms minimum keeps the release paths, also where the value reads 1 ms.
        { peakLimiterRelease, 1.004, { { FIELD (chain.peakLimiter.releaseActive), 1 }, { FIELD (chain.channelPeakLimiter.releaseActive), 1 } } },
        { peakLimiterDryMixMode, 1, dryMixProbes (1, 0.0, 1.0) },
        { peakLimiterDryWet, 25, dryMixProbes (1, 0.75, 0.25) },
        { peakLimiterDryMixMode, 0, dryMixProbes (1, 1.0, gainOf (-60)) },
        { peakLimiterDryMix, -12, { { FIELD (chain.modules[1].dryGain), gainOf (-12) } } },
        { peakLimiterMeterScale, 7, meterScaleProbes (1, 24.0) },

        // HF limiter.
        { hfLimiterEnabled, 1, { { FIELD (chain.modules[2].enabled), 1 } } },
        { hfLimiterVisible, 0, { { FIELD (chain.modules[2].enabled), 0 } } },
        { hfLimiterVisible, 1, { { FIELD (chain.modules[2].enabled), 1 } } },
        { hfLimiterMSEnabled, 1, { { FIELD (chain.modules[2].midSide), 1 }, { FIELD (chain.hfLimiter.linked), 0 } } },
        { hfLimiterThreshold, -10, { { FIELD (chain.hfLimiter.threshold[0]), hfThreshold }, { FIELD (chain.hfLimiter.threshold[1]), hfThreshold },
                                     { FIELD (chain.channelHfLimiter.threshold), hfThreshold } } },
        { hfLimiterWidthThreshold, 4, { { FIELD (chain.hfLimiter.threshold[1]), hfThreshold * gainOf (4) } } },
        { hfLimiterRange, -9, { { FIELD (chain.hfLimiter.range[0]), gainOf (-9) }, { FIELD (chain.channelHfLimiter.range), gainOf (-9) } } },
        // With M/S on the side range is the width range itself, not an offset of the range.
        { hfLimiterWidthRange, -6, { { FIELD (chain.hfLimiter.range[1]), gainOf (-6) } } },
        { hfLimiterFrequency, 8000, { { FIELD (chain.hfLimiter.bandSplit.b0), hpB0 }, { FIELD (chain.hfLimiter.bandSplit.b1), hpB1 },
                                      { FIELD (chain.hfLimiter.bandSplit.c1), hpC1 },
                                      { FIELD (chain.hfLimiter.compensation[0]), stereoCompensation },
                                      { FIELD (chain.hfLimiter.compensation[1]), stereoCompensation },
                                      { FIELD (chain.channelHfLimiter.bandSplit.b0), hpB0 },
                                      { FIELD (chain.channelHfLimiter.bandSplit.c1), hpC1 },
                                      { FIELD (chain.channelHfLimiter.compensation), channelCompensation } } },
        { hfLimiterType, 1, { { FIELD (chain.hfLimiter.mode), 1 }, { FIELD (chain.channelHfLimiter.mode), 1 } } },
        { hfLimiterSolo, 1, { { FIELD (chain.hfLimiter.mode), 2 }, { FIELD (chain.channelHfLimiter.mode), 2 } } },
        { hfLimiterSolo, 0, { { FIELD (chain.hfLimiter.mode), 1 }, { FIELD (chain.channelHfLimiter.mode), 1 } } },
        { hfLimiterDryMixMode, 1, dryMixProbes (2, 0.0, 1.0) },
        { hfLimiterDryWet, 40, dryMixProbes (2, 0.6, 0.4) },
        { hfLimiterDryMixMode, 0, dryMixProbes (2, 1.0, gainOf (-60)) },
        { hfLimiterDryMix, -20, { { FIELD (chain.modules[2].dryGain), gainOf (-20) } } },
        { hfLimiterMeterScale, 4, meterScaleProbes (2, 9.0) },

        // Clipper.
        { clipperEnabled, 1, { { FIELD (chain.modules[3].enabled), 1 } } },
        { clippervisible, 0, { { FIELD (chain.modules[3].enabled), 0 } } },
        { clippervisible, 1, { { FIELD (chain.modules[3].enabled), 1 } } },
        { clipperMSEnabled, 1, { { FIELD (chain.modules[3].midSide), 1 }, { FIELD (chain.clipperPlain.linked), 0 },
                                 { FIELD (chain.clipperOversampled.linked), 0 } } },
        { clipperGain, 2, { { FIELD (chain.modules[3].gain), gainOf (2) }, { FIELD (chain.modules[3].midGain), gainOf (2) },
                            { FIELD (chain.modules[3].sideGain), gainOf (2) } } },
        { clipperWidthGain, -4, { { FIELD (chain.modules[3].sideGain), gainOf (2) * gainOf (-4) } } },
        { clipperThreshold, -1.5, { { FIELD (chain.clipperPlain.threshold[0]), clip }, { FIELD (chain.clipperPlain.threshold[1]), clip },
                                    { FIELD (chain.clipperOversampled.threshold[0]), clip },
                                    { FIELD (chain.channelClipperPlain.threshold), clip },
                                    { FIELD (chain.channelClipperOversampled.threshold), clip } } },
        { clipperWidthThreshold, 3, { { FIELD (chain.clipperPlain.threshold[1]), clip * gainOf (3) },
                                      { FIELD (chain.clipperOversampled.threshold[1]), clip * gainOf (3) } } },
        // The knee inverse g = 1 / knee gain.
        { clipperKnee, 3, { { FIELD (chain.clipperPlain.curve.kneeRatio), 1.0 / gainOf (3) },
                            { FIELD (chain.clipperOversampled.curve.kneeRatio), 1.0 / gainOf (3) },
                            { FIELD (chain.channelClipperPlain.curve.kneeRatio), 1.0 / gainOf (3) },
                            { FIELD (chain.channelClipperOversampled.curve.kneeRatio), 1.0 / gainOf (3) } } },
        { clipperMode, 2, { { FIELD (chain.clipperPlain.mode), 2 }, { FIELD (chain.clipperOversampled.mode), 2 },
                            { FIELD (chain.channelClipperPlain.mode), 2 }, { FIELD (chain.channelClipperOversampled.mode), 2 } } },
        { clipperSeparation, 35, { { FIELD (chain.clipperPlain.separation), 0.35 }, { FIELD (chain.clipperOversampled.separation), 0.35 },
                                   { FIELD (chain.channelClipperPlain.separation), 0.35 },
                                   { FIELD (chain.channelClipperOversampled.separation), 0.35 } } },
        { clipperDryMixMode, 1, dryMixProbes (3, 0.0, 1.0) },
        { clipperDryWet, 10, dryMixProbes (3, 0.9, 0.1) },
        { clipperDryMixMode, 0, dryMixProbes (3, 1.0, gainOf (-60)) },
        { clipperDryMix, -3, { { FIELD (chain.modules[3].dryGain), gainOf (-3) } } },
        { clipperMeterScale, 5, meterScaleProbes (3, 12.0) },

        // Output stage.
        { outputDrive, 5, { { FIELD (outputDriveGain), gainOf (5) } } },
        { outputCeilingPCM, -1, { { FIELD (outputLimiters[0].ceiling), gainOf (-1) }, { FIELD (outputLimiters[1].ceiling), gainOf (-1) } } },
        { outputLimit, 1, { { FIELD (outputLimiters[0].limitMode), 1 }, { FIELD (outputLimiters[1].limitMode), 1 },
                            { FIELD (outputLimiters[0].ceiling), gainOf (-0.2) } } },
        { outputCeilingTP, 0, { { FIELD (outputLimiters[0].ceiling), defaultCeiling }, { FIELD (outputLimiters[1].ceiling), defaultCeiling } } },
        { outputCeilingTP, 0.1, { { FIELD (outputLimiters[1].ceiling), gainOf (0.1) } } },
        { outputLimit, 2, { { FIELD (outputLimiters[0].limitMode), 2 }, { FIELD (outputLimiters[1].ceiling), defaultCeiling } } },
        { outputMeterScale, 6, { { FIELD (outputLimiters[0].meterRange), 18.0 }, { FIELD (outputLimiters[1].meterRange), 18.0 } } },
        { meterEnabled, 1, { { FIELD (meterActive), 1 } } },
        { meterVisible, 0, { { FIELD (meterActive), 0 } } },
        { moduleOrder, 5, { { "chain.moduleOrder", [] (const Engine& e) { return orderCode (e.chain.moduleOrder); }, orderCode (ModuleOrderTable[5]) } } },
        { moduleOrder, 24, { { "chain.moduleOrder", [] (const Engine& e) { return orderCode (e.chain.moduleOrder); }, orderCode (ModuleOrderTable[0]) } } },
        { delta, 1, { { FIELD (outputStage.deltaEnabled), 1 } } },
        { bypass, 1, { { FIELD (bypassParam), 1 } } },
        { channels, 0, { { FIELD (channels), 0 } } },
        { dithering, 1, { { FIELD (outputStage.ditherEnabled), 1 } } },
        // Switched on after silence: -10 dB at once, and ten seconds of 44100 samples of measuring.
        { autoPad, 1, { { FIELD (outputStage.autoPadEnabled), 1 }, { FIELD (outputStage.padRamp.off), 0 },
                        { FIELD (outputStage.padSignalPeak), 1.0 }, { FIELD (outputStage.padMeasureRemaining), 441000 } } },
        // A quality change re-prepares the engine for its factor.
        { quality, 2, { { FIELD (quality), 2 }, { FIELD (oversampling), 8 } } },
    };
    // Returned by value; the probes' lambdas capture only slot and path numbers, not the engine.
    return rows;
}
#undef FIELD

bool near (double actual, double expected)
{
    // The tolerance is relative for |expected| above 1 and an absolute 1e-12 below. gainOf (-60) =
    // 0.001 must therefore match to within 1e-12 outright.
    return std::abs (actual - expected) <= 1e-12 * std::max (1.0, std::abs (expected));
}
} // namespace

using ParameterDispatch = VantelProcessorFixture;

TEST_F (ParameterDispatch, EveryParameterReachesItsEngineFieldWithItsConversion)
{
    // The engine is prepared at 44100 Hz, the rate every design in the table assumes.
    prepare (hostRate);
    // The rows start from the parameters' own defaults, not from the factory preset loaded at
    // construction.
    for (int i = 0; i < numVantelParams; ++i)
        param (i).setPlainValue (true, param (i).getInitialDefault());
    // Pushes the defaults into the engine, so the grids and the first "before" readings reflect
    // them rather than the factory preset.
    applyPending();
    // Built once, after the defaults are applied. The compensation values depend on the grids
    // present at this point.
    const auto rows = dispatchTable (engine());

    // Each row runs on the same instance with no reset in between, so state left by one row is the
    // starting point of the next.
    for (const auto& row : rows)
    {
        // A label for failure messages only, such as a parameter's name followed by " = 8000".
        const auto name = param (row.index).getName() + " = " + juce::String (row.value);
        // Read before the write, so the check below can reject rows that would leave their field
        // unchanged.
        std::vector<double> before;
        for (const auto& probe : row.probes)
            before.push_back (probe.read (engine()));

        // The fixture writes and applies the value; the engine is read straight afterwards, with
        // no audio processed in between.
        set (row.index, row.value);

        for (size_t i = 0; i < row.probes.size(); ++i)
        {
            const auto& probe = row.probes[i];
            // A row that would leave its field where it was proves nothing about the wiring.
            EXPECT_FALSE (near (before[i], probe.expected)) << name << ": " << probe.field << " already held the value";
            // The field is read a second time only to print its value when the comparison fails.
            EXPECT_TRUE (near (probe.read (engine()), probe.expected))
                << name << ": " << probe.field << " is " << probe.read (engine()) << ", expected " << probe.expected;
        }
    }

    // Every parameter that drives the engine has a row.
    std::set<int> covered;
    // Only membership is recorded, so a parameter with several rows, such as compVisible, still
    // counts once.
    for (const auto& row : rows)
        covered.insert (row.index);
    // Table entries whose engine setting is none need no row; the next test checks that those are
    // exactly its untouching set.
    for (const auto& parameter : vantelParameters::table)
        if (parameter.engine != vantelParameters::EngineSetting::none)
        {
            // count on a set is 0 or 1, so this fails only for a parameter with no row at all.
            EXPECT_EQ (covered.count (parameter.index), 1u) << "no row for " << parameter.name;
        }
}

// Writing any of these must leave every byte of the engine as it was.
TEST_F (ParameterDispatch, MeterDisplayParametersAndTheHostBypassLeaveTheEngineAlone)
{
    prepare (hostRate);
    // A bytewise snapshot: any change anywhere in the engine, whether a probe names that field or
    // not, makes memcmp non-zero.
    std::vector<unsigned char> snapshot (sizeof (Engine));
    std::memcpy (snapshot.data(), &engine(), sizeof (Engine));

    const std::set<int> untouching = { meterConfigEnabled, meterPeakRange, meterEbuRange, meterEbuScale,
                                       meterEbuZero, meterPeakBoxMode, meterLoudnessBoxMode, MasterBypass };
    // The writes accumulate and the snapshot is never retaken, so a change by one parameter would
    // also be reported under each one after it.
    for (int index : untouching)
    {
        // Each parameter is set to its top value through the same path as the other tests.
        set (index, param (index).getMax());
        // The name printed is the one whose write first shows a difference, given the cumulative
        // writes.
        EXPECT_EQ (std::memcmp (snapshot.data(), &engine(), sizeof (Engine)), 0) << param (index).getName();
    }

    // These, and only these, are the table's parameters without an engine setting.
    for (const auto& parameter : vantelParameters::table)
        EXPECT_EQ (parameter.engine == vantelParameters::EngineSetting::none, untouching.count (parameter.index) == 1)
            << parameter.name;
}

// Mode 0 is set first so the thresholds land in the alphaSigma curve that the checks read.
TEST_F (ParameterDispatch, MidSideOffLinksTheCompressorAndOffUnlinkedGivesTheSideTheMidThreshold)
{
    // The same 44100 Hz preparation as the table test.
    prepare (hostRate);
    set (compMode, 0);
    set (compThresh, -20);
    set (compWidthThresh, -6);

    // Case 1: unlinked, with the side taking the plain -20 dB threshold. Case 0: linked, side
    // threshold also -20. Case 2: the width threshold applies, giving -20 - 6 = -26 dB.
    struct Case { int midSide; bool linked; double sideThreshold; };
    for (const auto& c : { Case { 1, false, gainOf (-20) }, Case { 0, true, gainOf (-20) }, Case { 2, false, gainOf (-26) } })
    {
        set (compMSEnabled, c.midSide);
        // The linked flag alone separates case 0 from case 1; their thresholds are the same.
        EXPECT_EQ (engine().chain.compressorLinked, c.linked) << c.midSide;
        EXPECT_TRUE (near (engine().chain.compressors[1].alphaSigma.ratioCurve.threshold, c.sideThreshold)) << c.midSide;
        // The mid threshold stays at -20 dB in every case; only the side's threshold varies.
        EXPECT_TRUE (near (engine().chain.compressors[0].alphaSigma.ratioCurve.threshold, gainOf (-20))) << c.midSide;
    }
}

// After a quality or host-rate change, prepare must redesign the release and high-pass filters for
// the new chain rate.
TEST_F (ParameterDispatch, RateDependentSettingsAreDesignedAgainForANewChainRate)
{
    prepare (hostRate);
    // Fixed once; each case checks that the same settings are redesigned at its own rate.
    set (peakLimiterRelease, 100);
    set (hfLimiterFrequency, 8000);

    // "Insane" at 48 kHz runs the chain at 8 x 48000, "Eco" at 96 kHz at 96000.
    struct Case { int quality; double rate; double chainRate; };
    // Chain rates 352800, 384000 and 96000 Hz: quality 2 uses factor 8 and quality 0 factor 1.
    for (const auto& c : { Case { 2, hostRate, 8 * hostRate }, Case { 2, 48000.0, 8 * 48000.0 }, Case { 0, 96000.0, 96000.0 } })
    {
        // Quality is set before prepare, so the preparation uses the new factor.
        set (quality, c.quality);
        prepare (c.rate);
        // Exact equality holds because these products are integers representable exactly as
        // doubles. ASSERT stops the test, since every design below depends on this rate.
        ASSERT_EQ (engine().oversampling * c.rate, c.chainRate);

        // phi for 100 ms at this chain rate. Path 2 uses divisor 1, so x is phi itself.
        const auto release = lowPass (1.0 / (0.1 * c.chainRate));
        EXPECT_TRUE (near (engine().chain.peakLimiter.widebandRelease[2].b0, release.b0)) << c.chainRate;
        EXPECT_TRUE (near (engine().chain.channelPeakLimiter.bandRelease[2].c1, release.c1)) << c.chainRate;

        // The same 8 kHz high-pass as in the table, prewarped for the new chain rate.
        const double k = std::tan (pi * 8000.0 / c.chainRate);
        EXPECT_TRUE (near (engine().chain.hfLimiter.bandSplit.c1, (1.0 - k) / (1.0 + k))) << c.chainRate;
        EXPECT_TRUE (near (engine().chain.channelHfLimiter.bandSplit.b0, 1.0 / (1.0 + k))) << c.chainRate;
    }
}
