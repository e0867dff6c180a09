#include "dsp/modules/ChannelHfLevelWindow.h"

#include <algorithm>
#include <cmath>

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

void ChannelHfLevelWindow::processLevels (MonoSampleBlock& input, MonoSampleBlock& output, double t) noexcept
{
    const int32_t n = input.count;
    lane.process (input.data, { t }, output.data, n);
    for (int32_t i = 0; i < n; ++i)
        output.data[i] = levelCurve.gain (std::sqrt (std::max (output.data[i], 0.0)));
    signalDelay.delayBlock (input);
}
} // namespace vantel
