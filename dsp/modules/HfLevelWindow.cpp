/*
 * Sizes the two-lane detector and the signal delay from one set of window lengths; each block is
 * measured first and only then delayed.
 */
#include "dsp/modules/HfLevelWindow.h"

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

double HfLevelWindow::processLevels (SampleBlock& input, SampleBlock& output, double t0, double t1) noexcept
{
    const double largest = lanes.process (input.data, { t0, t1 }, levelCurve, output.data, input.count);
    // The delay rewrites the input in place, so the detector has to read the block before this
    // line.
    signalDelay.delayBlock (input);
    return largest;
}
} // namespace vantel
