/*
 * Sends one compressor lane to the detector of its current mode and post-processes the result. The
 * setters store parameters and design only the detector that the mode selects at that moment.
 * process runs that detector and then finish, which fixes the output selector and applies the dry
 * mix as a linear map on the gains. processPair diverts to the paired Zirra detector only when
 * both lanes are in that mode with equal block lengths.
 */
#include "dsp/modules/CompressorState.h"

#include "dsp/core/VectorOps.h"

#include <algorithm>
#include <cmath>

namespace vantel
{
namespace
{
// ln 1.1 and ln 10.9, the ends of the ratio range.
constexpr double logSmallestRatio = 0.09531017980432493;
constexpr double logLargestRatio = 2.388762789235098;
// The "Broadcast" display reads the band peaks this much higher.
constexpr double broadcastDisplayOffsetDb = 3.08;
constexpr double percent = 100.0;

void applyDryMix (MonoSampleBlock& gains, int n, double scale, double offset) noexcept
{
    for (int i = 0; i < n; ++i)
        gains.data[i] = gains.data[i] * scale + offset;
}
} // namespace

CompressorState::CompressorState()
{
    mode = modeAlpha;
    sampleRate = 44100.0;
    attackTime = releaseTime = 0.1;
    outputOffset = 0.0;
    outputScale = 1.0;
}

void CompressorState::prepare (double rate)
{
    // The comparison must come before sampleRate is overwritten. Done after it, a rate change
    // would never be seen and the time constants would stay designed for the old rate.
    const bool newRate = rate != sampleRate;
    sampleRate = rate;
    // The rate-dependent detectors are prepared whatever the mode, so a later mode switch finds
    // their filters designed for this rate.
    leveler.prepare (rate);
    zirra.prepare (rate);
    broadcast.prepare (rate);
    // The time constants are designed for the rate: a new one redesigns them.
    if (newRate)
        setTimeConstants (attackTime, releaseTime);
}

void CompressorState::setTimeConstants (double attackSeconds, double releaseSeconds) noexcept
{
    attackTime = attackSeconds;
    releaseTime = releaseSeconds;
    // Only the current mode's detector is redesigned. The stored times let prepare design it again
    // on a new rate.
    switch (mode)
    {
        case modeAlpha:
        case modeSigma:
            alphaSigma.setTimeConstants (attackSeconds, releaseSeconds, mode == modeAlpha, sampleRate);
            break;
        case modeLeveler: leveler.setTimeConstants (attackSeconds, releaseSeconds, sampleRate); break;
        case modeZirra: zirra.setTimeConstants (attackSeconds, releaseSeconds, sampleRate); break;
        case modeBroadcast: broadcast.setTimeConstants (attackSeconds, releaseSeconds, sampleRate); break;
        default: break;
    }
}

double CompressorState::normalisedRatio (double ratio) noexcept
{
    // Worked example, ratio 2: (0.6931 - 0.0953) / 2.2935 ≈ 0.261. A ratio at or below 1.1 gives a
    // negative value, which is clamped to 0.
    const double r = (std::log (ratio) - logSmallestRatio) / (logLargestRatio - logSmallestRatio);
    return std::clamp (r, 0.0, 1.0);
}

void CompressorState::setThresholdRatio (double threshold, double ratio) noexcept
{
    const double r = normalisedRatio (ratio);
    switch (mode)
    {
        case modeAlpha:
        case modeSigma: alphaSigma.ratioCurve.setup (threshold, r, ratio); break;
        case modeLeveler: leveler.setThresholdRatio (threshold, r, ratio); break;
        // Zirra and Broadcast receive only the raw ratio. Alpha, Sigma and Leveler also get the
        // normalised one.
        case modeZirra: zirra.setThresholdRatio (threshold, ratio); break;
        case modeBroadcast: broadcast.setThresholdRatio (threshold, ratio); break;
        default: break;
    }
}

void CompressorState::setDryMix (bool amountMode, double amountPercent, double dryLevel) noexcept
{
    if (amountMode)
    {
        // At 25 %, scale is 0.75 and offset 0.25, so a gain of 0.4 becomes 0.55. At 100 % every
        // gain becomes 1.
        outputScale = 1.0 - amountPercent / percent;
        outputOffset = amountPercent / percent;
    }
    else
    {
        outputScale = 1.0;
        // The scale stays 1 and dryLevel is added, so with dryLevel 0.5 a gain of 0.4 becomes 0.9.
        outputOffset = dryLevel;
    }
}

void CompressorState::process (const MonoSampleBlock& input, CompressorOutput& out) noexcept
{
    const int n = input.count;
    switch (mode)
    {
        case modeAlpha:
        case modeSigma: alphaSigma.process (input.data, out.gain.data, n); break;
        case modeLeveler: leveler.process (input.data, out.gain.data, n); break;
        case modeZirra: zirra.process (input.data, out.gain.data, n); break;
        case modeBroadcast: broadcast.process (input, out); break;
        // An unknown mode yields unity gain, and finish still applies the dry mix on top of it.
        default: std::fill (out.gain.data, out.gain.data + n, 1.0); break;
    }
    finish (out, n);
}

void CompressorState::processPair (CompressorState (&states)[2], const MonoSampleBlock& input0,
                                   const MonoSampleBlock& input1, CompressorOutput (&outs)[2]) noexcept
{
    // Any mismatch falls back to two separate process calls.
    if (states[0].mode != modeZirra || states[1].mode != modeZirra || input0.count != input1.count)
    {
        states[0].process (input0, outs[0]);
        states[1].process (input1, outs[1]);
        return;
    }
    const int n = input0.count;
    ZirraDetector::processPair (states[0].zirra, states[1].zirra, input0.data, input1.data, outs[0].gain.data,
                                outs[1].gain.data, n);
    // finish runs per lane because each state carries its own dry mix.
    states[0].finish (outs[0], n);
    states[1].finish (outs[1], n);
}

void CompressorState::finish (CompressorOutput& out, int n) noexcept
{
    // Modes other than Broadcast force the single-gain selector. Broadcast keeps whatever its
    // process set, which picks the per-band branch below.
    if (mode != modeBroadcast)
        out.isMultiband = 0;

    // With the construction-time identity mix (scale 1, offset 0) the gains are left untouched.
    if (outputScale == 1.0 && outputOffset == 0.0)
        return;
    if (out.isMultiband == 0)
        applyDryMix (out.gain, n, outputScale, outputOffset);
    else
    {
        // In Broadcast each band's gain is mixed on its own; the single gain block is not touched.
        applyDryMix (out.bandLowGain, n, outputScale, outputOffset);
        applyDryMix (out.bandMidGain, n, outputScale, outputOffset);
        applyDryMix (out.bandHighGain, n, outputScale, outputOffset);
    }
}

void CompressorState::applyGain (const CompressorOutput& out, MonoSampleBlock& lane) noexcept
{
    // Forwards to the Broadcast bands whatever the mode; compressLanes calls this only for lanes
    // in Broadcast.
    broadcast.applyGain (out, lane);
}

void CompressorState::reset() noexcept
{
    // Every mode's detector is cleared, not just the current one, so a later mode switch also
    // starts from rest.
    alphaSigma.reset();
    leveler.reset();
    zirra.reset();
    broadcast.reset();
}

double CompressorState::displayLevelDb() const noexcept
{
    switch (mode)
    {
        case modeLeveler: return leveler.displayLevelDb;
        case modeZirra: return zirra.displayLevelDb;
        // Broadcast reads its detector's raw level plus the display offset. The other modes return
        // a display level kept by their detector.
        case modeBroadcast: return broadcast.detector.levelDb + broadcastDisplayOffsetDb;
        // Alpha, Sigma and any unknown mode share the Alpha/Sigma detector's level.
        default: return alphaSigma.displayLevelDb;
    }
}
} // namespace vantel
