/*
 * Wires the one-lane HF limiter record to the shared hf routines, and keeps its band split and
 * compensation gain in step with the frequency and the rate.
 */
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
    // Stored first, because designSplit reads sampleRate.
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
    // A zero, negative or NaN frequency leaves the split and the compensation as they were.
    if (! (frequency > 0.0))
        return;
    const FirstOrderCoefficients split = designFirstOrderHighPass (frequency, sampleRate);
    setCoefficients (bandSplit, split);
    compensation = sectionRmsGain (grid, split, sampleRate);
}

void ChannelHfLimiterState::reset() noexcept
{
    hf::clearSignalState (*this);
    // The gate smoother starts settled at an input of 1 rather than at zero.
    gateSmoother.x1 = 1.0;
    gateSmoother.y1 = hf::settledOpen (gateSmoother);
}

void ChannelHfLimiterState::process (MonoSampleBlock& block, MonoSampleBlock& gains) noexcept { hf::process (*this, block, gains); }
} // namespace vantel
