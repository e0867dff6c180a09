#pragma once

#include "dsp/core/SampleBlock.h"

#include <cstdint>
#include <initializer_list>

namespace vantel
{
/** What one compressor lane hands back to the chain for a block: either one gain per sample
    (`gain`, `isMultiband` 0) or, in "Broadcast", the three band signals with a gain per band and
    sample (`isMultiband` 1). The chain sets all counts to the block's frame count before the call. */
struct CompressorOutput
{
    MonoSampleBlock gain;
    MonoSampleBlock bandLow;
    MonoSampleBlock bandMid;
    MonoSampleBlock bandHigh;
    MonoSampleBlock bandLowGain;
    MonoSampleBlock bandMidGain;
    MonoSampleBlock bandHighGain;
    int32_t isMultiband;

    /** Sets every count to n and the selector to 0, as the chain does before each call. */
    void prepare (int32_t n) noexcept
    {
        for (MonoSampleBlock* b : { &gain, &bandLow, &bandMid, &bandHigh, &bandLowGain, &bandMidGain, &bandHighGain })
            b->count = n;
        isMultiband = 0;
    }
};
} // namespace vantel
