#pragma once
#include "dsp/core/SampleBlock.h"

namespace vantel
{
/** One lane's gain-reduction meter value for the editor, normalised: 1.0 means no reduction,
    0.0 a reduction of `range` dB (values below 0 are not clamped). The data interface reports
    (value - 1) x range dB. Gains are smoothed per sample (about 318 Hz) and the block minimum is
    shown at once when the reduction grows and released with a 0.3 s smoother when it shrinks. */
struct GainReductionMeter
{
    // per-sample low-pass, designed at the chain rate
    double b0 = 1.0;
    double b1 = 0.0;
    double a1 = 0.0;
    double x1 = 0.0;  // last input
    double y1 = 0.0;  // last output
    // block-rate release low-pass, one update per 32 frames
    double c0 = 1.0;
    double c1 = 0.0;
    double c2 = 0.0;
    double blockInput = 0.0;   // last normalised block value
    double blockOutput = 0.0;  // the release smoother's state
    double value = 1.0;        // the meter value
    double range = 3.0;        // meter range in dB (2, 3, 4, 6, 9, 12, 18 or 24)

    /** Designs both smoothers for the chain rate; states and value are kept. */
    void prepare (double rate) noexcept;

    /** Clears the smoothers to "no reduction": value 1.0. */
    void reset() noexcept;

    /** One meter update from a block of linear gains (1 to 32 samples). */
    void update (const MonoSampleBlock& gains) noexcept;

    /** One slot's part of a meter update on the stereo road: its pair of meters (lane 0, lane 1),
        the module's linear gains for the block (lane 0 at even places), the dry mix through which
        the meters show them, min(1, g wet + dry), and how many of the meters move (1: the first). */
    struct MixedPair
    {
        GainReductionMeter* meters;
        const SampleBlock* gains;
        double wet;
        double dry;
        int lanes;
    };

    /** One update of `count` slots' meter pairs from gain blocks of one length: each meter ends
        where `update` on its mixed gains leaves it; the smoothers of up to four pairs run side by
        side (two pairs a register where the processor has AVX2). */
    static void updateMixedPairs (const MixedPair* pairs, int count) noexcept;

    /** One slot's part of a meter update on the one-channel road: its meter, the module's linear
        gains for the block and the dry mix through which the meter shows them. */
    struct MixedLane
    {
        GainReductionMeter* meter;
        const MonoSampleBlock* gains;
        double wet;
        double dry;
    };

    /** As updateMixedPairs for single meters: each ends where `update` on its mixed gains leaves
        it; the smoothers of up to four run side by side, two a register. */
    static void updateMixedLanes (const MixedLane* lanes, int count) noexcept;

    /** One step back towards 1.0 while the module is bypassed. */
    void relax() noexcept
    {
        const double y = c0 + c1 * x1 + c2 * y1;
        x1 = 1.0;
        y1 = y;
        value = y;
    }

private:
    /** The per-sample smoothing of `updateMixedPairs` for 1 to 4 pairs, two pairs a register, for
        processors with AVX2: per pair j and lane the smoother's last input, last output and
        smallest output at [2j + lane]. */
    static void smoothPairsAvx2 (const MixedPair* pairs, int count, double* lastIn, double* lastOut,
                                 double* smallest) noexcept;

    /** The end of an update: the per-sample smoother's state after the block, then the
        block-rate step from the block's smallest smoothed gain to the shown value. */
    void finish (double lastInput, double lastOutput, double minimum) noexcept;
};
} // namespace vantel
