#include "dsp/modules/ChannelHfLimiterState.h"

#include "dsp/core/VectorOps.h"
#include "dsp/modules/HfLimiterDesign.h"
#include "dsp/modules/HfLimiterState.h"

#include <algorithm>
#include <cmath>

namespace vantel
{
ChannelHfLimiterState::ChannelHfLimiterState()
{
    grid.build();
}

void ChannelHfLimiterState::prepare (double chainRate)
{
    sampleRate = chainRate;
    hf::prepare (*this, chainRate, 0.0);
    designSplit();
}

void ChannelHfLimiterState::setFrequency (double newFrequency) noexcept
{
    frequency = newFrequency;
    designSplit();
}

void ChannelHfLimiterState::designSplit() noexcept
{
    if (! (frequency > 0.0))
        return;
    const FirstOrderCoefficients split = designFirstOrderHighPass (frequency, sampleRate);
    setCoefficients (bandSplit, split);
    compensation = sectionRmsGain (grid, split, sampleRate);
}

void ChannelHfLimiterState::reset() noexcept
{
    hf::clearSignalState (*this);
    gateSmoother.x1 = 1.0;
    gateSmoother.y1 = hf::settledOpen (gateSmoother);
}

void ChannelHfLimiterState::process (MonoSampleBlock& block, MonoSampleBlock& gains) noexcept
{
    const int32_t n = block.count;
    gains.count = n;

    MonoSampleBlock high = block;
    bandSplit.processInPlace (high.data, n);
    MonoSampleBlock low;
    low.count = n;
    vec::subtract (block.data, high.data, low.data, (std::size_t) n);

    if (mode == HfLimiterState::modeSolo)
    {
        // The low band is not heard, but its delay stays current for a switch back.
        lowDelay.delayBlock (low);
        highDelay.delayBlock (high);
        std::copy (high.data, high.data + n, block.data);
        std::fill (gains.data, gains.data + n, 1.0);
        return;
    }

    if (mode == HfLimiterState::modeRelative)
    {
        MonoSampleBlock widePower = block;
        widebandHighPass.processInPlace (widePower.data, n);
        vec::multiply (widePower.data, widePower.data, widePower.data, (std::size_t) n);
        widebandPowerSmoother.processInPlace (widePower.data, n);

        MonoSampleBlock ratio = high;
        bandHighPass.processInPlace (ratio.data, n);
        vec::multiply (ratio.data, ratio.data, ratio.data, (std::size_t) n);
        bandPowerSmoother.processInPlace (ratio.data, n);

        for (int32_t i = 0; i < n; ++i)
        {
            const double pw = widePower.data[i] + hf::powerFloor;
            const double pb = ratio.data[i] + hf::powerFloor;
            const double r = std::sqrt (std::max (pb / pw, 0.0));
            ratio.data[i] = r * gateSmoother.process (hf::gateValue (gateClosed, pw));
        }
        window.processLevels (ratio, gains, range);
        highDelay.delayBlock (high);
    }
    else
    {
        // The window delays the band itself; the band's own delay stays current for a switch.
        MonoSampleBlock written = high;
        highDelay.delayBlock (written);
        window.processLevels (high, gains, threshold * compensation);
    }

    lowDelay.delayBlock (low);
    vec::multiply (high.data, gains.data, high.data, (std::size_t) n);
    vec::add (low.data, high.data, block.data, (std::size_t) n);
}
} // namespace vantel
