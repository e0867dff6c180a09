/*
 * Turns each sample of a stereo or one-channel block into a weighted RMS. prepare designs the
 * shelf, high-pass and smoothing sections for the rate. Each processBlock or processPair call then
 * unpacks the followers' filters into one-channel lanes, runs output_kernels::followLanes over the
 * block, and writes the filter states back so the next block continues from them. A stereo
 * follower splits each StereoBiquad into a left and a right lane that share its coefficients,
 * while a one-channel follower's filters are copied in and out whole.
 */
#include "dsp/output/WeightedRmsFollower.h"

#include "dsp/core/EngineConstants.h"
#include "dsp/core/FilterDesign.h"
#include "dsp/output/OutputKernels.h"

#include <algorithm>
#include <cmath>

namespace vantel
{
namespace
{
    // RMS smoothing: second-order Butterworth low-pass.
    constexpr double rmsLowPassHz = 20.0;
    // Presence weighting: high shelf of +4 dB, slope 1.
    constexpr double shelfHz = 1500.0;
    constexpr double shelfGainDb = 4.0;
    // Rumble cut: high-pass with Q 0.5.
    constexpr double highPassHz = 45.0;

    constexpr double sqrt2 = 1.4142135623730951;

    template <typename Section>
    void designHighShelf (Section& f, double frequency, double gainDb, double rate) noexcept
    {
        // At or above half the rate the shelf passes the signal unchanged, unlike the high-pass
        // below, which then outputs silence.
        if (! belowHalfRate (frequency, rate))
            return f.setPassThrough();
        const double a = std::sqrt (std::exp (gainDb * dbToGainFactor));
        // w is the shelf frequency in radians per sample: 1500 Hz at 48 kHz gives 2π · 1500 /
        // 48000 ≈ 0.196, so cos w ≈ 0.981.
        const double w = 2.0 * pi * frequency / rate;
        const double cw = std::cos (w);
        const double alpha = std::sin (w) / sqrt2;
        const double s = 2.0 * std::sqrt (a) * alpha;
        const double a0 = (a + 1.0) - (a - 1.0) * cw + s;
        f.b0 = a * ((a + 1.0) + (a - 1.0) * cw + s) / a0;
        f.b1 = -2.0 * a * ((a - 1.0) + (a + 1.0) * cw) / a0;
        f.b2 = a * ((a + 1.0) + (a - 1.0) * cw - s) / a0;
        f.a0 = 1.0;
        // Every term is divided by a0, which is then stored as 1; c1 and c2 hold the two feedback
        // terms with their signs flipped.
        f.c1 = -2.0 * ((a - 1.0) - (a + 1.0) * cw) / a0;
        f.c2 = -((a + 1.0) - (a - 1.0) * cw - s) / a0;
    }

    // A high-pass at or above half the rate passes nothing, as every design of the engine.
    template <typename Section>
    void designHighPass (Section& f, double frequency, double rate) noexcept
    {
        if (! belowHalfRate (frequency, rate))
            return setCoefficients (f, BiquadCoefficients { 0.0, 0.0, 0.0, 0.0, 0.0 });
        const double w = 2.0 * pi * frequency / rate;
        const double cw = std::cos (w);
        const double sw = std::sin (w);
        // With Q 0.5 the bandwidth term equals sin w, so 1 + sin w is the normalising denominator;
        // b2 equals b0 and b1 is -2 b0.
        f.b0 = (1.0 + cw) / (2.0 * (1.0 + sw));
        f.b1 = -(1.0 + cw) / (1.0 + sw);
        f.b2 = f.b0;
        f.a0 = 1.0;
        f.c1 = 2.0 * cw / (1.0 + sw);
        f.c2 = -(1.0 - sw) / (1.0 + sw);
    }

    template <typename Follower>
    void designFollower (Follower& follower, double rate) noexcept
    {
        setCoefficients (follower.rmsLowPass, designSecondOrderLowPass (rmsLowPassHz, rate, butterworthInverseQ));
        designHighShelf (follower.shelf, shelfHz, shelfGainDb, rate);
        designHighPass (follower.highPass, highPassHz, rate);
    }

    using output_kernels::FollowerLane;

    // Member pointers that select the left or the right value of each StereoPair state, indexed by
    // lane.
    constexpr double StereoPair::*sides[2] = { &StereoPair::left, &StereoPair::right };

    // Builds a one-channel filter from one side's four state values and the coefficients both
    // sides share.
    BiquadFilter laneOf (const StereoBiquad& f, double StereoPair::*side) noexcept
    {
        BiquadFilter s;
        s.x1 = f.x1.*side;
        s.x2 = f.x2.*side;
        s.y1 = f.y1.*side;
        s.y2 = f.y2.*side;
        setCoefficients (s, BiquadCoefficients { f.b0, f.b1, f.b2, f.c1, f.c2 });
        return s;
    }

    // Only the four state values go back; the stereo section's coefficients stay as prepare set
    // them.
    void keepState (StereoBiquad& f, double StereoPair::*side, const BiquadFilter& s) noexcept
    {
        f.x1.*side = s.x1;
        f.x2.*side = s.x2;
        f.y1.*side = s.y1;
        f.y2.*side = s.y2;
    }

    // The output kernels' lanes of a follower: two for the stereo follower (left, right), one
    // for the one-channel follower, as many as its block's frames hold.
    uint32_t lanesOf (const WeightedRmsFollower& f, FollowerLane* lanes) noexcept
    {
        for (uint32_t k = 0; k < 2; ++k)
            lanes[k] = { laneOf (f.shelf, sides[k]), laneOf (f.highPass, sides[k]), laneOf (f.rmsLowPass, sides[k]) };
        return 2;
    }

    void keepLanes (WeightedRmsFollower& f, const FollowerLane* lanes) noexcept
    {
        for (uint32_t k = 0; k < 2; ++k)
        {
            keepState (f.shelf, sides[k], lanes[k].shelf);
            keepState (f.highPass, sides[k], lanes[k].highPass);
            keepState (f.rmsLowPass, sides[k], lanes[k].rmsLowPass);
        }
    }

    uint32_t lanesOf (const WeightedRmsFollowerMono& f, FollowerLane* lanes) noexcept
    {
        // The one-channel filters are copied whole, coefficients and states alike.
        lanes[0] = { f.shelf, f.highPass, f.rmsLowPass };
        return 1;
    }

    void keepLanes (WeightedRmsFollowerMono& f, const FollowerLane* lanes) noexcept
    {
        f.shelf = lanes[0].shelf;
        f.highPass = lanes[0].highPass;
        f.rmsLowPass = lanes[0].rmsLowPass;
    }

    // One follower, or two side by side (`b` not null), each on its block; the blocks are of the
    // same length.
    template <typename Follower, typename Block>
    void follow (Follower& a, Block& blockA, Follower* b, Block* blockB) noexcept
    {
        // Four slots: at most two followers of two lanes each, the second follower's lanes placed
        // after the first's.
        FollowerLane lanes[4];
        const uint32_t lanesEach = lanesOf (a, lanes);
        if (b != nullptr)
            lanesOf (*b, lanes + lanesEach);
        // A negative block count is taken as no frames.
        const uint32_t frames = blockA.count > 0 ? static_cast<uint32_t> (blockA.count) : 0u;
        output_kernels::followLanes (lanes, blockA.data, b != nullptr ? blockB->data : nullptr, lanesEach, frames);
        // States are written back only after the whole block, so nothing in the followers changes
        // until the kernel returns.
        keepLanes (a, lanes);
        if (b != nullptr)
            keepLanes (*b, lanes + lanesEach);
    }
} // namespace

void WeightedRmsFollower::prepare (double rate) noexcept { designFollower (*this, rate); }

void WeightedRmsFollower::processBlock (SampleBlock& block) noexcept
{
    // The template arguments are spelled out because the null pointers give nothing to deduce
    // Follower and Block from.
    follow<WeightedRmsFollower, SampleBlock> (*this, block, nullptr, nullptr);
}

void WeightedRmsFollower::processPair (WeightedRmsFollower& a, SampleBlock& blockA, WeightedRmsFollower& b,
                                       SampleBlock& blockB) noexcept
{
    follow (a, blockA, &b, &blockB);
}

void WeightedRmsFollower::reset() noexcept
{
    rmsLowPass.reset();
    shelf.reset();
    highPass.reset();
}

void WeightedRmsFollowerMono::prepare (double rate) noexcept { designFollower (*this, rate); }

void WeightedRmsFollowerMono::processBlock (MonoSampleBlock& block) noexcept
{
    follow<WeightedRmsFollowerMono, MonoSampleBlock> (*this, block, nullptr, nullptr);
}

void WeightedRmsFollowerMono::processPair (WeightedRmsFollowerMono& a, MonoSampleBlock& blockA,
                                           WeightedRmsFollowerMono& b, MonoSampleBlock& blockB) noexcept
{
    follow (a, blockA, &b, &blockB);
}

void WeightedRmsFollowerMono::reset() noexcept
{
    rmsLowPass.reset();
    shelf.reset();
    highPass.reset();
}

} // namespace vantel
