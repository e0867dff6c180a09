/*
 * Passes one release path, or three paths sharing one gain demand, to the limiter's common release
 * step, and clears a path's filter histories.
 */
#include "dsp/modules/ReleaseSmoother.h"

#include "dsp/modules/PeakLimiterSteps.h"

namespace vantel
{
void ReleaseSmoother::process (const SampleBlock& gainDb, SampleBlock& gains, bool linked) noexcept
{
    peak_limiter_steps::runReleasePaths<2, 1> (this, gainDb, &gains, linked);
}

void processReleasePaths (ReleaseSmoother (&paths)[3], const SampleBlock& gainDb, SampleBlock (&gains)[3], bool linked) noexcept
{
    // One call runs all three paths over the same demand in a single pass.
    peak_limiter_steps::runReleasePaths<2, 3> (paths, gainDb, gains, linked);
}

void ReleaseSmoother::reset() noexcept
{
    x1 = y1 = { 0.0, 0.0 };
    preSmoother.reset();
}
} // namespace vantel
