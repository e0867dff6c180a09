#pragma once

#include "dsp/core/BiquadFilter.h"
#include "dsp/core/HalfbandResampler.h"
#include "dsp/core/SampleBlock.h"
#include "dsp/core/VectorOps.h"
#include "dsp/modules/ClipperDesign.h"
#include "dsp/modules/ClipperKernels.h"
#include "dsp/modules/ClipperStage.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

// The clipper's processing, written once for its stereo record (ClipperStage on SampleBlocks)
// and its one-channel record (ClipperChannelStage on MonoSampleBlocks). Both records carry the
// same field names; what differs (lanes, per-lane thresholds, lane linking, the resampler calls)
// is chosen by the overloads below. Included only by the clipper's sources.
namespace vantel::clipper
{
inline constexpr int32_t modeBrickWall = ClipperStage::modeBrickWall;
inline constexpr int32_t modeOpen = ClipperStage::modeOpen;
inline constexpr int32_t modeLfClipper = ClipperStage::modeLfClipper;

inline constexpr int lanesOf (const SampleBlock&) noexcept { return 2; }
inline constexpr int lanesOf (const MonoSampleBlock&) noexcept { return 1; }

/** Value k of an interleaved block belongs to lane k mod 2: its per-lane setting. */
inline double laneValue (const double (&perLane)[2], std::size_t k) noexcept { return perLane[k & 1]; }
inline double laneValue (double value, std::size_t) noexcept { return value; }

/** The full-band clip over a run of values starting on lane 0, with the stage's thresholds. */
inline void clipFullBand (FullBand form, const SoftKneeCurve& curve, const double (&threshold)[2], const double* x, double* out,
                          double* gains, std::size_t count) noexcept
{
    clipFullBand (form, curve, threshold[0], threshold[1], x, out, gains, count);
}
inline void clipFullBand (FullBand form, const SoftKneeCurve& curve, double threshold, const double* x, double* out,
                          double* gains, std::size_t count) noexcept
{
    clipFullBand (form, curve, threshold, threshold, x, out, gains, count);
}

/** Runs a section over a block in place. */
template <typename Section>
void filter (Section& section, SampleBlock& block) noexcept { section.processInPlace (block); }
template <typename Section>
void filter (Section& section, MonoSampleBlock& block) noexcept { section.processInPlace (block.data, block.count); }

/** With linked lanes, each frame's two values become their mean; one lane has nothing to link. */
template <typename Stage>
void linkLanes (const Stage& stage, SampleBlock& block) noexcept
{
    if (! stage.linked)
        return;
    for (int32_t i = 0; i < block.count; ++i)
        block.data[2 * i] = block.data[2 * i + 1] = (block.data[2 * i] + block.data[2 * i + 1]) / 2.0;
}
template <typename Stage>
void linkLanes (const Stage&, MonoSampleBlock&) noexcept {}

inline void upsample (HalfbandResampler& r, const SampleBlock& in, double* out) noexcept { r.upsampleStereo (in.data, out, in.count); }
inline void upsample (HalfbandResampler& r, const MonoSampleBlock& in, double* out) noexcept { r.upsampleMono (in.data, out, in.count); }
inline void downsample (HalfbandResampler& r, const double* in, SampleBlock& out) noexcept { r.downsampleStereo (in, out.data, out.count); }
inline void downsample (HalfbandResampler& r, const double* in, MonoSampleBlock& out) noexcept { r.downsampleMono (in, out.data, out.count); }

/** Sets the lfGainSmoother's state to that of a constant gain of 1 fed for ever. */
inline void settleAtUnity (StereoBiquad& s) noexcept
{
    const double y = (s.b0 + s.b1 + s.b2) / (1.0 - s.c1 - s.c2);
    s.x1 = s.x2 = { 1.0, 1.0 };
    s.y1 = s.y2 = { y, y };
}
inline void settleAtUnity (BiquadFilter& s) noexcept
{
    s.x1 = s.x2 = 1.0;
    s.y1 = s.y2 = (s.b0 + s.b1 + s.b2) / (1.0 - s.c1 - s.c2);
}

/** Construction: pass-through filters, own resamplers, a knee gain of 2 (6 dB). */
template <typename Stage>
void construct (Stage& s, void (HalfbandResampler::*init) (uint32_t, double))
{
    constexpr uint32_t kernelLength = 31;
    (s.upsampler.*init) (kernelLength, 2.0);
    (s.downsampler.*init) (kernelLength, 1.0);
    s.downsampler.setUpDecimator();
    s.curve.set (1.0, 0.5);
    s.lfCurve = s.curve;
    for (auto* section : { &s.lfSplit, &s.bandLow, &s.bandHigh, &s.envelopeOnePole[0], &s.envelopeOnePole[1], &s.envelopeOnePole[2] })
        section->b0 = 1.0;
    for (auto* section : { &s.lfGainSmoother, &s.bandMid, &s.emphasis, &s.deemphasis })
        section->setPassThrough();
}

/** Designs the filters for the chain rate; the envelope smoothers of the set not chosen by the
    quality keep their coefficients. No state is touched. */
template <typename Stage>
void design (Stage& s, double chainRate, bool ecoQuality) noexcept
{
    const double fs = s.ownOversampling ? 2.0 * chainRate : chainRate;
    setCoefficients (s.bandLow, bandLow (fs));
    setCoefficients (s.bandMid, bandMid (fs));
    setCoefficients (s.bandHigh, bandHigh (fs));
    setCoefficients (s.lfSplit, lfSplit (fs));
    setCoefficients (s.lfGainSmoother, lfGainSmoother (fs));
    const BiquadCoefficients e = emphasis (fs);
    setCoefficients (s.emphasis, e);
    setCoefficients (s.deemphasis, deemphasis (e));
    s.ecoQuality = ecoQuality;
    for (int b = 0; b < 3; ++b)
    {
        if (ecoQuality)
            setCoefficients (s.envelopeOnePole[b], envelopeOnePole (fs));
        else
            setCoefficients (s.envelopeSmoother[b], envelopeSmoother (fs));
    }
}

/** Clears every filter and resampler state; the LF gain smoother starts settled at unity. */
template <typename Stage>
void reset (Stage& s) noexcept
{
    s.upsampler.reset();
    s.downsampler.reset();
    s.lfSplit.reset();
    s.bandLow.reset();
    s.bandMid.reset();
    s.bandHigh.reset();
    s.emphasis.reset();
    s.deemphasis.reset();
    for (int b = 0; b < 3; ++b)
    {
        s.envelopeSmoother[b].reset();
        s.envelopeOnePole[b].reset();
    }
    settleAtUnity (s.lfGainSmoother);
}

/** "B. Wall" band path: the three bands reduced together by the solver. `bandGains` holds the
    rectified bands on entry and the gain of each band on return; `gains` receives the reported
    gain. */
template <typename Stage, typename Block>
void solveBrickWall (Stage& s, Block (&bandGains)[3], Block& gains) noexcept
{
    const auto values = (std::size_t) (lanesOf (gains) * gains.count);
    const double weights[3] { lowEnvelopeWeight, 1.0, highEnvelopeWeight };
    Block envelopes[3];
    for (int b = 0; b < 3; ++b)
    {
        envelopes[b].count = gains.count;
        vec::multiplyScalar (bandGains[b].data, weights[b], envelopes[b].data, values);
        if (s.ecoQuality)
            filter (s.envelopeOnePole[b], envelopes[b]);
        else
            filter (s.envelopeSmoother[b], envelopes[b]);
        linkLanes (s, envelopes[b]);
    }
    for (std::size_t k = 0; k < values; ++k)
    {
        const double a1 = bandGains[0].data[k], a2 = bandGains[1].data[k], a3 = bandGains[2].data[k];
        const double gT = s.curve.gain ((a1 + a2 + a3) / laneValue (s.threshold, k));
        const BandGains g = solveBandGains (a1, a2, a3, envelopes[0].data[k], envelopes[1].data[k], envelopes[2].data[k], gT);
        gains.data[k] = g.reported;
        bandGains[0].data[k] = g.g1;
        bandGains[1].data[k] = g.g2;
        bandGains[2].data[k] = g.g3;
    }
}

/** The clipper's core at its processing rate: block in place, gains written (count set). */
template <typename Stage, typename Block>
void clipBlock (Stage& s, Block& block, Block& gains) noexcept
{
    const int32_t n = block.count;
    const auto values = (std::size_t) (lanesOf (block) * n);
    const double separation = s.separation;
    gains.count = n;

    if (s.mode == modeOpen)
        filter (s.emphasis, block);

    if (separation == 0.0 && s.mode != modeLfClipper)
    {
        // The full-band clip alone, in one pass: the mix below weights it by exactly 1 and adds
        // the silent band path (0 x 0) and its gains (1 x 0), which turns a -0 into +0.
        clipFullBand (FullBand::alone, s.curve, s.threshold, block.data, block.data, gains.data, values);
        if (s.mode == modeOpen)
            filter (s.deemphasis, block);
        return;
    }
    const Block& x = block;  // read by both paths; overwritten only by the mix

    // Full-band path.
    Block full, fullGains;
    full.count = fullGains.count = n;
    if (s.mode == modeLfClipper)
    {
        clipFullBand (FullBand::ofValue, s.lfCurve, s.lfThreshold, x.data, full.data, fullGains.data, values);
        // The clip's part below the split is divided by the smoothed gain: the low end keeps its
        // level while the clip's distortion above the split stays.
        Block smoothed = fullGains;
        filter (s.lfGainSmoother, smoothed);
        linkLanes (s, smoothed);
        Block lowPart = full;
        filter (s.lfSplit, lowPart);
        for (std::size_t k = 0; k < values; ++k)
            full.data[k] = (full.data[k] - lowPart.data[k]) + lowPart.data[k] / std::max (smoothed.data[k], lfGainFloor);
    }
    else if (separation != 1.0)
    {
        clipFullBand (FullBand::ofMagnitude, s.curve, s.threshold, x.data, full.data, fullGains.data, values);
    }
    else
    {
        std::fill (full.data, full.data + values, 0.0);
        std::fill (fullGains.data, fullGains.data + values, 1.0);
    }

    // Band path.
    Block band, bandGains;
    band.count = bandGains.count = n;
    if (separation == 0.0)
    {
        std::fill (band.data, band.data + values, 0.0);
        std::fill (bandGains.data, bandGains.data + values, 1.0);
    }
    else
    {
        Block bands[3] { x, x, x };
        filter (s.bandLow, bands[0]);
        filter (s.bandMid, bands[1]);
        filter (s.bandHigh, bands[2]);
        Block gainsOfBands[3];  // rectified bands in, band gains out
        for (int b = 0; b < 3; ++b)
        {
            gainsOfBands[b].count = n;
            for (std::size_t k = 0; k < values; ++k)
                gainsOfBands[b].data[k] = std::fabs (bands[b].data[k]);
        }
        if (s.mode == modeBrickWall)
            solveBrickWall (s, gainsOfBands, bandGains);
        else
            for (std::size_t k = 0; k < values; ++k)
            {
                const double t = laneValue (s.threshold, k) * bandThresholdScale;
                double sum = 0.0;
                for (int b = 0; b < 3; ++b)
                {
                    gainsOfBands[b].data[k] = s.curve.gain (gainsOfBands[b].data[k] / t);
                    sum += gainsOfBands[b].data[k];
                }
                bandGains.data[k] = sum / 3.0;  // reported only
            }
        for (std::size_t k = 0; k < values; ++k)
            band.data[k] = gainsOfBands[0].data[k] * bands[0].data[k] + gainsOfBands[1].data[k] * bands[1].data[k]
                         + gainsOfBands[2].data[k] * bands[2].data[k];
    }

    // Mix of the two paths.
    vec::multiplyScalar (full.data, 1.0 - separation, full.data, values);
    vec::multiplyScalar (band.data, separation, band.data, values);
    vec::add (full.data, band.data, block.data, values);
    vec::multiplyScalar (fullGains.data, 1.0 - separation, fullGains.data, values);
    vec::multiplyScalar (bandGains.data, separation, bandGains.data, values);
    vec::add (fullGains.data, bandGains.data, gains.data, values);

    if (s.mode == modeOpen)
        filter (s.deemphasis, block);
}

/** Steps the stage's detector level with the block's largest magnitude relative to its lane's
    threshold, placed on lane 0's threshold (the one the editor's ring sits on). */
template <typename Stage, typename Block>
void measureInput (Stage& s, const Block& block) noexcept
{
    // Each lane's peak divided once: dividing by a positive threshold keeps the order, so this
    // is the largest of the values' own quotients, without a division per value.
    const auto lanes = (std::size_t) lanesOf (block);
    const auto values = lanes * (std::size_t) block.count;
    double peak[2] = { 0.0, 0.0 };
    for (std::size_t k = 0; k < values; ++k)
        peak[k % lanes] = std::max (peak[k % lanes], std::fabs (block.data[k]));
    double largest = 0.0;
    for (std::size_t lane = 0; lane < lanes; ++lane)
        largest = std::max (largest, peak[lane] / laneValue (s.threshold, lane));
    s.detectorLevel.step (largest * laneValue (s.threshold, 0));
}

/** One block at the chain rate: the core alone, or around it the stage's own 2x resampling,
    run as two core calls of n frames. Each reported gain is the larger of its two sub-samples'. */
template <typename Stage, typename Block>
void process (Stage& s, Block& block, Block& gains) noexcept
{
    measureInput (s, block);
    if (! s.ownOversampling)
    {
        clipBlock (s, block, gains);
        return;
    }
    const int32_t n = block.count;
    const int lanes = lanesOf (block);
    const auto values = (std::size_t) (lanes * n);
    double upsampled[4 * maxChunkFrames];
    double subGains[4 * maxChunkFrames];
    upsample (s.upsampler, block, upsampled);
    if (s.separation == 0.0 && s.mode == modeBrickWall)
        // The full-band clip alone keeps no state: both halves in one run, in place.
        clipFullBand (FullBand::alone, s.curve, s.threshold, upsampled, upsampled, subGains, 2 * values);
    else
        for (int half = 0; half < 2; ++half)
        {
            Block part, partGains;
            part.count = partGains.count = n;
            double* values0 = upsampled + half * values;
            std::copy (values0, values0 + values, part.data);
            clipBlock (s, part, partGains);
            std::copy (part.data, part.data + values, values0);
            std::copy (partGains.data, partGains.data + values, subGains + half * values);
        }
    downsample (s.downsampler, upsampled, block);
    gains.count = n;
    for (int32_t i = 0; i < n; ++i)
        for (int lane = 0; lane < lanes; ++lane)
            gains.data[lanes * i + lane] = std::max (subGains[lanes * 2 * i + lane], subGains[lanes * (2 * i + 1) + lane]);
}
} // namespace vantel::clipper
