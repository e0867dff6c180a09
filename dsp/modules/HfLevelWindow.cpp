#include "dsp/modules/HfLevelWindow.h"

#include <algorithm>
#include <cmath>

namespace vantel
{
HfLevelWindow::HfLevelWindow() : levelCurve (hfLevelCurve()) {}

void HfLevelWindow::prepare (double chainRate)
{
    const HfWindowLengths lengths = HfWindowLengths::forRate (chainRate);
    lanes.setLengths (lengths);
    signalDelay.resize (lengths.length, 0.0, 0.0);
    length = lengths.length;
}

void HfLevelWindow::reset() noexcept
{
    lanes.reset();
    signalDelay.reset();
}

void HfLevelWindow::processLevels (SampleBlock& input, SampleBlock& output, double t0, double t1) noexcept
{
    const int32_t n = input.count;
    lanes.process (input.data, { t0, t1 }, output.data, n);
    for (int32_t k = 0; k < 2 * n; ++k)
        output.data[k] = std::sqrt (std::max (output.data[k], 0.0));
    signalDelay.delayBlock (input);
}
} // namespace vantel
