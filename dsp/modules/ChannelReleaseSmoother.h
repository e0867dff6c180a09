#pragma once
#include "dsp/core/SampleBlock.h"
#include "dsp/core/ThirdOrderSection.h"

namespace vantel
{
/** One release path of the per-channel peak limiter: ReleaseSmoother on one lane. */
struct ChannelReleaseSmoother
{
    double b0 = 1.0, b1 = 0.0, c1 = 0.0;  // release low-pass; the identity until designed
    double x1 = 0.0;                       // previous input, dB
    double y1 = 0.0;                       // previous output, dB
    ThirdOrderSection preSmoother;

    /** As ReleaseSmoother::process, on one lane. */
    void process (const MonoSampleBlock& gainDb, MonoSampleBlock& gains) noexcept;

    /** Histories at 0 dB; the coefficients stay. */
    void reset() noexcept;
};

/** processReleasePaths on one lane. */
void processReleasePaths (ChannelReleaseSmoother (&paths)[3], const MonoSampleBlock& gainDb, MonoSampleBlock (&gains)[3]) noexcept;
} // namespace vantel
