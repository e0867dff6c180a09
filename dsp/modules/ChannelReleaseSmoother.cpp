/*
 * Runs one or three one-lane release paths through the shared runReleasePaths code.
 */
#include "dsp/modules/ChannelReleaseSmoother.h"

#include "dsp/modules/PeakLimiterSteps.h"

namespace vantel
{
void ChannelReleaseSmoother::process (const MonoSampleBlock& gainDb, MonoSampleBlock& gains) noexcept
{
    peak_limiter_steps::runReleasePaths<1, 1> (this, gainDb, &gains, false);
}

void processReleasePaths (ChannelReleaseSmoother (&paths)[3], const MonoSampleBlock& gainDb, MonoSampleBlock (&gains)[3]) noexcept
{
    // All three paths read the same gainDb block, and each writes its own gains block.
    peak_limiter_steps::runReleasePaths<1, 3> (paths, gainDb, gains, false);
}

void ChannelReleaseSmoother::reset() noexcept
{
    x1 = y1 = 0.0;
    preSmoother.reset();
}
} // namespace vantel
