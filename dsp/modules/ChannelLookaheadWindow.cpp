/*
 * Forwards each step of the one-lane lookahead window to the lookahead_steps routines, which work
 * on this record's fields; prepare sizes the rings and filters before processGains, padDelay or
 * delayOnly run.
 */
#include "dsp/modules/ChannelLookaheadWindow.h"

#include "dsp/modules/LookaheadWindowSteps.h"

namespace vantel
{
ChannelLookaheadWindow::ChannelLookaheadWindow()
{
    lookahead_steps::setKneeCurve (curve);
    // Until the first configuration the window passes its gains unchanged.
    releaseFilter.setPassThrough();
}

void ChannelLookaheadWindow::prepare (bool lowLatency, double rate, double lookahead)
{
    // lowLatency, rate and lookahead pass through unchanged, and the step code derives the lengths
    // from them.
    lookahead_steps::prepare (*this, lowLatency, rate, lookahead);
}

void ChannelLookaheadWindow::processGains (MonoSampleBlock& signal, MonoSampleBlock& gains) noexcept
{
    lookahead_steps::processGains (*this, signal, gains);
}

void ChannelLookaheadWindow::padDelay (MonoSampleBlock& signal, MonoSampleBlock& gains) noexcept
{
    lookahead_steps::padDelay (*this, signal, gains);
}

void ChannelLookaheadWindow::delayOnly (MonoSampleBlock& signal, MonoSampleBlock& gains) noexcept
{
    lookahead_steps::delayOnly (*this, signal, gains);
}

void ChannelLookaheadWindow::reset() noexcept { lookahead_steps::reset (*this); }
} // namespace vantel
