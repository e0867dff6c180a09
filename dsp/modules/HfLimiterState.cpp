#include "dsp/modules/HfLimiterState.h"

#include "dsp/core/VectorOps.h"
#include "dsp/modules/HfLimiterDesign.h"

#include <algorithm>
#include <cmath>

namespace vantel
{
HfLimiterState::HfLimiterState()
{
    grid.build();
}

void HfLimiterState::prepare (double chainRate)
{
    sampleRate = chainRate;
    hf::prepare (*this, chainRate, 0.0, 0.0);
    designSplit();
}

void HfLimiterState::setFrequency (double newFrequency) noexcept
{
    frequency = newFrequency;
    designSplit();
}

void HfLimiterState::designSplit() noexcept
{
    if (! (frequency > 0.0))
        return;
    const FirstOrderCoefficients split = designFirstOrderHighPass (frequency, sampleRate);
    setCoefficients (bandSplit, split);
    compensation[0] = compensation[1] = sectionRmsGain (grid, split, sampleRate);
}

void HfLimiterState::reset() noexcept
{
    hf::clearSignalState (*this);
    const double open = hf::settledOpen (gateSmoother);
    gateSmoother.x1 = { 1.0, 1.0 };
    gateSmoother.y1 = { open, open };
}

void HfLimiterState::process (SampleBlock& block, SampleBlock& gains) noexcept
{
    const int32_t n = block.count;
    gains.count = n;

    SampleBlock high = block;
    bandSplit.processInPlace (high);
    SampleBlock low;
    low.count = n;
    vec::subtract (block.data, high.data, low.data, (std::size_t) (2 * n));

    if (mode == modeRelative)
    {
        processRelative (block, low, high, gains);
        vec::add (low.data, high.data, block.data, (std::size_t) (2 * n));
    }
    else if (mode == modeSolo)
    {
        if (lowDelay.length > 0)
            for (int32_t i = 0; i < n; ++i)
                lowDelay.delay (low.data[2 * i], low.data[2 * i + 1]);
        highDelay.delayBlock (high);
        std::copy (high.data, high.data + 2 * n, block.data);
        std::fill (gains.data, gains.data + 2 * n, 1.0);
    }
    else
    {
        processAbsolute (low, high, gains);
        vec::add (low.data, high.data, block.data, (std::size_t) (2 * n));
    }
}

void HfLimiterState::processAbsolute (SampleBlock& low, SampleBlock& high, SampleBlock& gains) noexcept
{
    const int32_t n = high.count;
    // Keeps the high-band delay current, so that a switch to "Rel." or solo continues the band.
    if (highDelay.length > 0)
        for (int32_t i = 0; i < n; ++i)
            highDelay.delay (high.data[2 * i], high.data[2 * i + 1]);

    SampleBlock detector;
    detector.count = n;
    window.processLevels (high, detector, threshold[0] * compensation[0], threshold[1] * compensation[1]);
    for (int32_t i = 0; i < n; ++i)
    {
        const auto g = window.levelCurve.gains (detector.data[2 * i], detector.data[2 * i + 1]);
        gains.data[2 * i] = g.first;
        gains.data[2 * i + 1] = g.second;
    }
    vec::multiply (high.data, gains.data, high.data, (std::size_t) (2 * n));
    lowDelay.delayBlock (low);
}

void HfLimiterState::processRelative (const SampleBlock& wideband, SampleBlock& low, SampleBlock& high,
                                      SampleBlock& gains) noexcept
{
    const int32_t n = high.count;
    const auto values = (std::size_t) (2 * n);

    SampleBlock widePower = wideband;
    widebandHighPass.processInPlace (widePower);
    vec::multiply (widePower.data, widePower.data, widePower.data, values);
    widebandPowerSmoother.processInPlace (widePower);

    SampleBlock bandPower = high;
    bandHighPass.processInPlace (bandPower);
    vec::multiply (bandPower.data, bandPower.data, bandPower.data, values);
    bandPowerSmoother.processInPlace (bandPower);

    SampleBlock ratio;
    ratio.count = n;
    for (int32_t i = 0; i < n; ++i)
    {
        double r[2];
        for (int lane = 0; lane < 2; ++lane)
        {
            const double pw = widePower.data[2 * i + lane] + hf::powerFloor;
            const double pb = bandPower.data[2 * i + lane] + hf::powerFloor;
            widePower.data[2 * i + lane] = pw;
            r[lane] = std::sqrt (std::max (pb / pw, 0.0));
        }
        const double meanPower = 0.5 * (widePower.data[2 * i] + widePower.data[2 * i + 1]);
        const double gate = hf::gateValue (gateClosed, meanPower);
        const StereoPair s = gateSmoother.process (gate, gate);
        r[0] *= s.left;
        r[1] *= s.right;
        if (linked)
            r[0] = r[1] = (r[0] + r[1]) * 0.5;
        ratio.data[2 * i] = r[0];
        ratio.data[2 * i + 1] = r[1];
    }

    SampleBlock detector;
    detector.count = n;
    window.processLevels (ratio, detector, range[0], range[1]);
    for (int32_t i = 0; i < n; ++i)
    {
        const auto g = window.levelCurve.gains (detector.data[2 * i], detector.data[2 * i + 1]);
        gains.data[2 * i] = g.first;
        gains.data[2 * i + 1] = g.second;
    }
    lowDelay.delayBlock (low);
    highDelay.delayBlock (high);
    vec::multiply (high.data, gains.data, high.data, values);
}
} // namespace vantel
