#include "dsp/modules/ReleaseSmoother.h"

#include "dsp/modules/PeakLimiterSteps.h"

namespace vantel
{
void ReleaseSmoother::process (const SampleBlock& gainDb, SampleBlock& gains) noexcept
{
    double previousInput[2] = { x1.left, x1.right };
    double previousOutput[2] = { y1.left, y1.right };
    peak_limiter_steps::runReleasePath<2> (*this, gainDb, gains, previousInput, previousOutput);
    x1 = { previousInput[0], previousInput[1] };
    y1 = { previousOutput[0], previousOutput[1] };
}

void ReleaseSmoother::reset() noexcept
{
    x1 = y1 = { 0.0, 0.0 };
    preSmoother.reset();
}
} // namespace vantel
