/*
 * Runs both compressor lanes for one block. The outputs are sized to the block, the pair of states
 * fills them, the gains are averaged across the lanes when linked, and each lane is then scaled in
 * place by its own output.
 */
#include "dsp/modules/CompressorLanes.h"

#include "dsp/core/VectorOps.h"

#include <algorithm>
#include <cstddef>

namespace vantel
{
namespace
{
constexpr double half = 0.5;

void linkBlocks (MonoSampleBlock& a, MonoSampleBlock& b, int n) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        // Both lanes get the same mean. A gain of 0.5 on one lane and 0.9 on the other becomes 0.7
        // on both.
        const double mean = (a.data[i] + b.data[i]) * half;
        a.data[i] = mean;
        b.data[i] = mean;
    }
}
} // namespace

void compressLanes (CompressorState (&states)[2], CompressorOutput (&outputs)[2], MonoSampleBlock& lane0,
                    MonoSampleBlock& lane1, bool linked) noexcept
{
    // The block length is taken from lane0 only. Linking and multiplying use this n for lane1 too,
    // so lane1 must hold at least n samples.
    const int n = lane0.count;
    MonoSampleBlock* lanes[2] = { &lane0, &lane1 };
    // prepare puts the selector back to 0, so an output whose mode never sets it reads as a single
    // gain block.
    outputs[0].prepare (n);
    outputs[1].prepare (n);
    CompressorState::processPair (states, lane0, lane1, outputs);

    if (linked)
    {
        if (outputs[0].isMultiband == 0)
            linkBlocks (outputs[0].gain, outputs[1].gain, n);
        else if (outputs[0].isMultiband == 1)
        {
            linkBlocks (outputs[0].bandLowGain, outputs[1].bandLowGain, n);
            linkBlocks (outputs[0].bandMidGain, outputs[1].bandMidGain, n);
        }
    }

    for (int k = 0; k < 2; ++k)
    {
        // Each lane's own mode decides how its gain is applied, so linked lanes in different modes
        // are still applied separately.
        if (states[k].mode == CompressorState::modeBroadcast)
            states[k].applyGain (outputs[k], *lanes[k]);
        else
            vec::multiply (lanes[k]->data, outputs[k].gain.data, lanes[k]->data, static_cast<std::size_t> (n));
    }
}

double laneGain (const CompressorOutput& output, int i) noexcept
{
    if (output.isMultiband == 0)
        return output.gain.data[i];
    if (output.isMultiband == 1)
        return std::min ({ output.bandLowGain.data[i], output.bandMidGain.data[i], output.bandHighGain.data[i] });
    return 0.0;
}
} // namespace vantel
