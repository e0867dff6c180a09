#pragma once

#include "dsp/core/SampleBlock.h"
#include "dsp/modules/CompressorOutput.h"
#include "dsp/modules/CompressorState.h"

namespace vantel
{
/** The compressor's core on the two lanes of a block: runs each lane's state, links the gains
    when `linked` (the mean of the two lanes; in "Broadcast" only the low and mid bands, the high
    band stays per lane; only the first output's selector is read), and applies them to the
    lanes in place (in "Broadcast" by rebuilding each lane from its bands). `outputs` are
    prepared here and keep the gains for the meters. */
void compressLanes (CompressorState (&states)[2], CompressorOutput (&outputs)[2], MonoSampleBlock& lane0,
                    MonoSampleBlock& lane1, bool linked) noexcept;

/** Per-lane meter gain of a lane's output at sample i: the gain, the smallest of the three band
    gains in "Broadcast", or 0 for an unknown selector. */
double laneGain (const CompressorOutput& output, int i) noexcept;
} // namespace vantel
