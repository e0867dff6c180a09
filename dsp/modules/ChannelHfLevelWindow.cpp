/*
 * Holds the one-lane HF level detector and a signal delay of the same length, so the delayed
 * signal lines up with the levels computed from it.
 */
#include "dsp/modules/ChannelHfLevelWindow.h"

namespace vantel
{
ChannelHfLevelWindow::ChannelHfLevelWindow() : levelCurve (hfLevelCurve()) {}

void ChannelHfLevelWindow::prepare (double chainRate)
{
    const HfWindowLengths lengths = HfWindowLengths::forRate (chainRate);
    lane.setLengths (lengths);
    signalDelay.resize (lengths.length, 0.0);
    length = lengths.length;
}

void ChannelHfLevelWindow::reset() noexcept
{
    lane.reset();
    signalDelay.reset();
}

double ChannelHfLevelWindow::processLevels (MonoSampleBlock& input, MonoSampleBlock& output, double t) noexcept
{
    // The detector reads the block before delayBlock overwrites it in place.
    const double largest = lane.process (input.data, { t }, levelCurve, output.data, input.count);
    signalDelay.delayBlock (input);
    return largest;
}
} // namespace vantel
