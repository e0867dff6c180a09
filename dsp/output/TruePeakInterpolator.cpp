#include "dsp/output/TruePeakInterpolator.h"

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
        count = std::min (count, historyLength);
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
void TruePeakInterpolator<Sample>::push (Sample x)
{
    if (position == 0)
    {
        std::copy (history.begin(), history.begin() + historyLength, history.begin() + historyLength);
        position = historyLength;
    }
    --position;
    history[position] = x;
}

template <typename Sample>
Sample TruePeakInterpolator<Sample>::phaseValue (uint32_t p) const
{
    if (p == 0 && phaseZeroIsDelay)
        return at (tapCount[0] / 2) * centreGain;

    // Four running sums, so the compiler can keep them in vector lanes.
    const Sample* h = history.data() + position;
    const Sample* k = phase[p].data();
    const uint32_t count = tapCount[p];
    Sample acc[4] = { 0, 0, 0, 0 };
    uint32_t i = 0;
    for (; i + 4 <= count; i += 4)
        for (uint32_t lane = 0; lane < 4; ++lane)
            acc[lane] += h[i + lane] * k[i + lane];
    for (; i < count; ++i)
        acc[0] += h[i] * k[i];
    return (acc[0] + acc[1]) + (acc[2] + acc[3]);
}

template struct TruePeakInterpolator<double>;
template struct TruePeakInterpolator<float>;

} // namespace vantel
