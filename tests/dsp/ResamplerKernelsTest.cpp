// The folded dot product of a symmetric kernel: the plain dot product to rounding, the same bits
// on every instruction set and for any number of positions per call.
#include "dsp/core/AlignedMemory.h"
#include "dsp/core/ResamplerHistory.h"
#include "dsp/core/ResamplerKernels.h"

#include "SignalHelpers.h"
#include "SimdLevels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
using namespace testsignals;

struct Case
{
    int lanes;
    uint32_t pairs;   // taps shared by two frames; the kernel has 2·pairs + 1 taps
    int positions;    // outputs per call
    int spacing;      // frames between the positions' newest frames
};

// A symmetric kernel of 2·pairs + 1 taps over a history of frames, evaluated both ways.
struct SymmetricKernel
{
    std::vector<double> kernel;  // the full kernel, zero tail to a multiple of 4
    std::vector<double> folded, pairFolded;
    std::vector<double> frames, reversed;  // the history, newest first, and the same reversed
    uint32_t length;

    explicit SymmetricKernel (const Case& c) : length (2 * c.pairs + 1)
    {
        const auto taps = whiteNoise (c.pairs + 1, 31, 0.1);
        kernel.assign (vantel::roundUpToMultiple (length, 4), 0.0);
        for (uint32_t k = 0; k <= c.pairs; ++k)
            kernel[k] = kernel[length - 1 - k] = taps[k];
        folded.assign (vantel::roundUpToMultiple (c.pairs, 4), 0.0);
        for (uint32_t k = 0; k < c.pairs; ++k)
            folded[k] = taps[k];
        for (double t : folded)
            pairFolded.insert (pairFolded.end(), { t, t });
        const std::size_t span = static_cast<std::size_t> (c.positions * c.spacing) + kernel.size();
        frames = whiteNoise (span * c.lanes, 32);
        for (std::size_t f = span; f-- > 0;)
            reversed.insert (reversed.end(), frames.begin() + static_cast<std::ptrdiff_t> (f * c.lanes),
                             frames.begin() + static_cast<std::ptrdiff_t> ((f + 1) * c.lanes));
    }

    // Outputs of every position, oldest position first in the history (newest at its end).
    std::vector<double> run (const Case& c) const
    {
        std::vector<double> out (static_cast<std::size_t> (c.positions * c.lanes));
        const vantel::resampling::FoldedKernel k { folded.data(), pairFolded.data(), static_cast<uint32_t> (folded.size()),
                                                   kernel[c.pairs] };
        const int first = c.positions - 1;  // position 0 reads from the oldest newest frame
        const double* newest = frames.data() + first * c.spacing * c.lanes;
        // The oldest frame of position 0 lies at newest + length − 1; reversed from there upwards.
        const std::size_t oldestFrame = static_cast<std::size_t> (first * c.spacing) + length - 1;
        const double* oldest = reversed.data() + (frames.size() / c.lanes - 1 - oldestFrame) * c.lanes;
        const double* centre = newest + c.pairs * c.lanes;
        if (c.lanes == 2)
            vantel::resampling::foldedDotProducts<2> (c.positions, k, newest, oldest, c.spacing * 2, centre, c.spacing * 2, out.data());
        else
            vantel::resampling::foldedDotProducts<1> (c.positions, k, newest, oldest, c.spacing, centre, c.spacing, out.data());
        return out;
    }

    // The plain dot product over the full kernel in extended precision, and the sum of the
    // products' magnitudes.
    void plain (const Case& c, std::vector<double>& out, std::vector<double>& scale) const
    {
        const int first = c.positions - 1;
        for (int m = 0; m < c.positions; ++m)
            for (int lane = 0; lane < c.lanes; ++lane)
            {
                const double* x = frames.data() + (first - m) * c.spacing * c.lanes + lane;
                long double sum = 0.0L;
                double size = 0.0;
                for (uint32_t k = 0; k < length; ++k)
                {
                    sum += static_cast<long double> (kernel[k]) * x[k * c.lanes];
                    size += std::fabs (kernel[k] * x[k * c.lanes]);
                }
                out.push_back (static_cast<double> (sum));
                scale.push_back (size);
            }
    }
};

const Case cases[] = {
    { 2, 602, 4, 7 }, { 2, 602, 2, 7 }, { 2, 602, 3, 7 }, { 2, 258, 4, 3 }, { 2, 36, 1, 3 },
    { 1, 602, 4, 7 }, { 1, 602, 8, 7 }, { 1, 258, 8, 3 }, { 1, 258, 5, 3 }, { 1, 36, 4, 4 },
};

std::string name (const Case& c)
{
    return std::to_string (c.lanes) + " lanes, " + std::to_string (c.pairs) + " pairs, " + std::to_string (c.positions)
           + " positions";
}

TEST (ResamplerKernels, FoldedDotProductIsThePlainOneToRounding)
{
    for (const auto& c : cases)
    {
        const SymmetricKernel s (c);
        const auto folded = s.run (c);
        std::vector<double> plain, scale;
        s.plain (c, plain, scale);
        ASSERT_EQ (folded.size(), plain.size());
        for (std::size_t i = 0; i < folded.size(); ++i)
            EXPECT_LE (std::fabs (folded[i] - plain[i]), 1e-15 * scale[i]) << name (c) << ", value " << i;
    }
}

TEST (ResamplerKernels, FoldedDotProductGivesTheBaselineBitsOnEveryInstructionSet)
{
    for (const auto& c : cases)
    {
        const SymmetricKernel s (c);
        std::vector<double> baseline;
        {
            const simdlevels::ScopedLimit limit (vantel::simd::Level::sse2);
            baseline = s.run (c);
        }
        for (auto level : simdlevels::runnable())
        {
            const simdlevels::ScopedLimit limit (level);
            EXPECT_EQ (s.run (c), baseline) << name (c) << ", " << vantel::simd::name (level);
        }
    }
}
} // namespace
