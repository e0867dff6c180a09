/*
 * Stereo HF limiter entry points: construction builds the compensation grid, prepare and
 * setFrequency both redesign the band split for the current rate and frequency, reset clears
 * signals and opens the gate, and process forwards to the shared routine.
 */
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
    // Skips design until a positive frequency is set; the negated test also rejects NaN.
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
    // Input 1 and output at the settled open value leave the gate smoother at rest, so it starts
    // open.
    gateSmoother.x1 = { 1.0, 1.0 };
    gateSmoother.y1 = { open, open };
}

void HfLimiterState::process (SampleBlock& block, SampleBlock& gains) noexcept { hf::process (*this, block, gains); }
} // namespace vantel
