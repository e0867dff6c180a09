#pragma once
#include "dsp/core/BiquadFilter.h"
#include "dsp/core/SampleBlock.h"

namespace vantel
{
/** Short-term loudness estimate of the output stage's level matching: a +4 dB high shelf at
    1500 Hz and a 45 Hz high-pass weight the signal, which is squared, smoothed by a 20 Hz
    low-pass and square-rooted: per sample, a weighted RMS. Two-lane form for the stereo road. */
struct WeightedRmsFollower
{
    StereoBiquad rmsLowPass;
    StereoBiquad shelf;
    StereoBiquad highPass;

    /** Designs the three sections for the host rate; the filter states are kept. */
    void prepare (double rate) noexcept;

    /** Replaces every sample of the block by the weighted RMS at that sample. A sample that is not
        finite is taken as silence, so that one bad value cannot stick in the filters. */
    void processBlock (SampleBlock& block) noexcept;

    /** processBlock of two followers on blocks of the same length, side by side. */
    static void processPair (WeightedRmsFollower& a, SampleBlock& blockA, WeightedRmsFollower& b,
                             SampleBlock& blockB) noexcept;

    /** Clears the filter states; the coefficients stay. */
    void reset() noexcept;
};

/** The one-channel form of WeightedRmsFollower, for the per-channel road. */
struct WeightedRmsFollowerMono
{
    BiquadFilter rmsLowPass;
    BiquadFilter shelf;
    BiquadFilter highPass;

    /** Designs the three sections for the host rate; the filter states are kept. */
    void prepare (double rate) noexcept;

    /** As WeightedRmsFollower::processBlock, for one channel. */
    void processBlock (MonoSampleBlock& block) noexcept;

    /** processBlock of two followers on blocks of the same length, side by side. */
    static void processPair (WeightedRmsFollowerMono& a, MonoSampleBlock& blockA, WeightedRmsFollowerMono& b,
                             MonoSampleBlock& blockB) noexcept;

    /** Clears the filter states; the coefficients stay. */
    void reset() noexcept;
};

} // namespace vantel
