#include "dsp/modules/ReleaseSmoother.h"

#include "dsp/modules/PeakLimiterSteps.h"

namespace vantel
{
void ReleaseSmoother::process (const SampleBlock& gainDb, SampleBlock& gains, bool linked) noexcept
{
    peak_limiter_steps::runReleasePath<2> (*this, gainDb, gains, linked);
}

void ReleaseSmoother::reset() noexcept
{
    x1 = y1 = { 0.0, 0.0 };
    preSmoother.reset();
}
} // namespace vantel
