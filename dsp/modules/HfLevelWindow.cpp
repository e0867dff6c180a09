#include "dsp/modules/HfLevelWindow.h"

#include <algorithm>
#include <cmath>

namespace vantel
{
HfLevelWindow::HfLevelWindow() : levelCurve (hfLevelCurve()) {}

void HfLevelWindow::prepare (double chainRate)
{
    const HfWindowLengths lengths = HfWindowLengths::forRate (chainRate);
    lanes[0].setLengths (lengths);
    lanes[1].setLengths (lengths);
    signalDelay.resize (lengths.length, 0.0, 0.0);
    length = lengths.length;
}

void HfLevelWindow::reset() noexcept
{
    lanes[0].reset();
    lanes[1].reset();
    signalDelay.reset();
}

void HfLevelWindow::processLevels (SampleBlock& input, SampleBlock& output, double t0, double t1) noexcept
{
    const int32_t n = input.count;
    for (int32_t i = 0; i < n; ++i)
    {
        output.data[2 * i] = lanes[0].level (input.data[2 * i], t0);
        output.data[2 * i + 1] = lanes[1].level (input.data[2 * i + 1], t1);
    }
    for (int32_t k = 0; k < 2 * n; ++k)
        output.data[k] = std::sqrt (std::max (output.data[k], 0.0));
    signalDelay.delayBlock (input);
}
} // namespace vantel
