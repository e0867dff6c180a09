#include "dsp/output/WeightedRmsFollower.h"

#include "dsp/core/EngineConstants.h"
#include "dsp/core/FilterDesign.h"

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
        if (! belowHalfRate (frequency, rate))
            return f.setPassThrough();
        const double a = std::sqrt (std::exp (gainDb * dbToGainFactor));
        const double w = 2.0 * pi * frequency / rate;
        const double cw = std::cos (w);
        const double alpha = std::sin (w) / sqrt2;
        const double s = 2.0 * std::sqrt (a) * alpha;
        const double a0 = (a + 1.0) - (a - 1.0) * cw + s;
        f.b0 = a * ((a + 1.0) + (a - 1.0) * cw + s) / a0;
        f.b1 = -2.0 * a * ((a - 1.0) + (a + 1.0) * cw) / a0;
        f.b2 = a * ((a + 1.0) + (a - 1.0) * cw - s) / a0;
        f.a0 = 1.0;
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

    double finiteOrSilence (double x) noexcept { return std::isfinite (x) ? x : 0.0; }
} // namespace

void WeightedRmsFollower::prepare (double rate) noexcept { designFollower (*this, rate); }

void WeightedRmsFollower::processBlock (SampleBlock& block) noexcept
{
    double* frame = block.data;
    for (int32_t i = 0; i < block.count; ++i, frame += 2)
    {
        StereoPair v = shelf.process (finiteOrSilence (frame[0]), finiteOrSilence (frame[1]));
        v = highPass.process (v.left, v.right);
        v = rmsLowPass.process (v.left * v.left, v.right * v.right);
        frame[0] = std::sqrt (std::max (v.left, 0.0));
        frame[1] = std::sqrt (std::max (v.right, 0.0));
    }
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
    for (int32_t i = 0; i < block.count; ++i)
    {
        const double v = highPass.process (shelf.process (finiteOrSilence (block.data[i])));
        block.data[i] = std::sqrt (std::max (rmsLowPass.process (v * v), 0.0));
    }
}

void WeightedRmsFollowerMono::reset() noexcept
{
    rmsLowPass.reset();
    shelf.reset();
    highPass.reset();
}

} // namespace vantel
