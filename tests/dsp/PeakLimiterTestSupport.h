#pragma once
// Signals and drivers shared by the peak limiter tests.
#include "dsp/core/SampleBlock.h"
#include "tools/common/Programme.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace peak_limiter_test
{
/** Interleaved stereo programme (the shared groove, the seed picking its drums' noise) with a
    peak of exactly `peak`. */
inline std::vector<double> programme (double rate, double seconds, double peak, unsigned seed = 1)
{
    const auto frames = static_cast<std::size_t> (seconds * rate);
    const auto groove = vantel::programme::grooveAtPeak (rate, frames, peak, seed);
    std::vector<double> x (2 * frames);
    for (std::size_t i = 0; i < frames; ++i)
    {
        x[2 * i] = groove.left[i];
        x[2 * i + 1] = groove.right[i];
    }
    return x;
}

/** Feeds interleaved stereo `input` through `process (block, gains)` in blocks of 1 to 32
    frames (a repeating pattern) and returns the interleaved output; `gainsOut`, when given,
    receives the gains. */
template <typename Process>
std::vector<double> runStereo (const std::vector<double>& input, Process process, std::vector<double>* gainsOut = nullptr)
{
    std::vector<double> out;
    out.reserve (input.size());
    const std::size_t frames = input.size() / 2;
    static constexpr int pattern[] = { 32, 7, 32, 1, 19, 32, 32, 5, 26 };
    std::size_t start = 0;
    for (int k = 0; start < frames; ++k)
    {
        const auto n = std::min<std::size_t> (static_cast<std::size_t> (pattern[k % 9]), frames - start);
        vantel::SampleBlock block {}, gains {};
        block.count = gains.count = static_cast<int32_t> (n);
        std::copy (input.begin() + static_cast<std::ptrdiff_t> (2 * start),
                   input.begin() + static_cast<std::ptrdiff_t> (2 * (start + n)), block.data);
        process (block, gains);
        out.insert (out.end(), block.data, block.data + 2 * n);
        if (gainsOut != nullptr)
            gainsOut->insert (gainsOut->end(), gains.data, gains.data + 2 * n);
        start += n;
    }
    return out;
}
} // namespace peak_limiter_test
