#include "dsp/output/TruePeakInterpolator.h"

#include "dsp/output/OutputKernels.h"

#include <algorithm>
#include <cmath>

namespace vantel
{
namespace
{
    // The kernel runs at four times the input rate: gain 4 restores the level of the three
    // zeros stuffed between inputs.
    constexpr double interpolationGain = 4.0;
} // namespace

template <typename Sample>
void TruePeakInterpolator<Sample>::build (const Sample* kernel, uint32_t kernelLength)
{
    for (auto& taps : phase)
        taps.fill (Sample (0));

    for (uint32_t p = 0; p < phaseCount; ++p)
    {
        uint32_t count = kernelLength / phaseCount + (p < kernelLength % phaseCount ? 1u : 0u);
        count = std::min (count, historyLength); // the limiter's kernels fit; longer ones are cut
        for (uint32_t k = 0; k < count; ++k)
            phase[p][k] = kernel[p + phaseCount * k] * Sample (interpolationGain);
        if (count % 2 == 1 && phase[p][count - 1] == Sample (0))
            --count;
        tapCount[p] = count;
    }

    // Phase 0 of a kernel with zero crossings every four taps only picks the centre tap.
    const uint32_t middle = tapCount[0] / 2;
    phaseZeroIsDelay = true;
    for (uint32_t k = 0; k < tapCount[0]; ++k)
        if (k != middle && std::fabs (static_cast<double> (phase[0][k])) > pureDelayTolerance)
            phaseZeroIsDelay = false;
    if (phaseZeroIsDelay)
    {
        for (uint32_t k = 0; k < tapCount[0]; ++k)
            if (std::fabs (static_cast<double> (phase[0][k])) < pureDelayTolerance)
                phase[0][k] = Sample (0);
        centreGain = phase[0][middle];
    }
    reset();
}

template <typename Sample>
void TruePeakInterpolator<Sample>::reset()
{
    std::fill (history.begin(), history.end(), Sample (0));
    position = historyLength;
}

template <typename Sample>
void TruePeakInterpolator<Sample>::makeRoom (uint32_t count)
{
    if (position >= count)
        return;
    // The live half moves to the top (the ranges overlap unless the position is 0).
    std::copy_backward (history.begin() + position, history.begin() + position + historyLength,
                        history.begin() + 2 * historyLength);
    position = historyLength;
}

template <typename Sample>
void TruePeakInterpolator<Sample>::push (Sample x)
{
    makeRoom (1);
    --position;
    history[position] = x;
}

template <typename Sample>
void TruePeakInterpolator<Sample>::push (const double* x, uint32_t stride, uint32_t count)
{
    // Room for the whole run first, so that no copy moves the histories of its earlier inputs.
    makeRoom (count);
    for (uint32_t i = 0; i < count; ++i)
        history[--position] = static_cast<Sample> (x[i * stride]);
}

namespace
{
    // Four running sums of h[i] * k[i] over groups of four, one per vector lane, as the wide
    // kernels keep them for phases 1 to 3.
    template <typename Sample>
    struct LaneSums
    {
        Sample lane[4] = { 0, 0, 0, 0 };

        void add (const Sample* h, const Sample* k) noexcept
        {
            for (std::size_t j = 0; j < 4; ++j)
                lane[j] += h[j] * k[j];
        }

        Sample total() const noexcept { return (lane[0] + lane[1]) + (lane[2] + lane[3]); }
    };
} // namespace

template <typename Sample>
void TruePeakInterpolator<Sample>::phaseValues (uint32_t count, double (*out)[phaseCount]) const noexcept
{
    // Phases 1 to 3 in one pass over each history, so that each group of four history values is
    // read once; the zero padding makes every pass a whole number of groups.
    const Sample* newest = history.data() + position;
    const uint32_t groups = (std::max ({ tapCount[1], tapCount[2], tapCount[3] }) + 3) / 4;
    const Sample* const taps[3] = { phase[1].data(), phase[2].data(), phase[3].data() };
    output_kernels::threePhaseSums (newest, count, taps, groups, out);

    for (uint32_t i = 0; i < count; ++i)
    {
        const Sample* h = newest + (count - 1 - i);
        if (phaseZeroIsDelay)
        {
            out[i][0] = static_cast<double> (h[tapCount[0] / 2] * centreGain);
            continue;
        }
        LaneSums<Sample> s0;
        for (std::size_t g = 0; g < tapCount[0]; g += 4)
            s0.add (h + g, phase[0].data() + g);
        out[i][0] = static_cast<double> (s0.total());
    }
}

template struct TruePeakInterpolator<double>;
template struct TruePeakInterpolator<float>;

} // namespace vantel
