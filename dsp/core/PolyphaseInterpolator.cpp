/*
 * Builds L branch tap lists from a designed low-pass kernel, each tap scaled by the gain L, and
 * then turns each low-rate input frame into L outputs: one dot product per branch over a history
 * of ceil(K / L) frames. build also prepares the 4x interleaved table, the doubled tables for the
 * wide stereo kernels and the history block, so an init call must come before any upsample call.
 * upsample pushes up to 32 input frames into the history and evaluates each frame's group of L
 * outputs with the widest path that fits. It then copies the newest frames back up with
 * finishPushes. reset zeroes only the history; the taps stay.
 */
#include "dsp/core/PolyphaseInterpolator.h"

#include "dsp/core/AlignedMemory.h"
#include "dsp/core/ResamplerHistory.h"
#include "dsp/core/ResamplerKernels.h"
#include "dsp/core/SimdLevel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace vantel
{
namespace
{
// Branch taps at most this large, other than branch 0's middle tap, make branch 0 a delay.
constexpr double negligibleTap = 1e-10;
constexpr uint32_t factor4 = 4;
constexpr uint32_t factor8 = 8;

// The builders design kernels whose length is one more than a multiple of 8.
uint32_t fourTimesKernelLength (uint32_t requested) { return (requested + 6) / 8 * 8 + 1; }

/** Branches 1..3 of the 4x form from the interleaved table (per group of four history frames,
    four taps of each branch in turn): per branch and lane, the same four partial sums added
    pairwise as dotProduct, so the results equal three separate dot products. `rounded` is the
    branch length rounded up to 4; the three results go to out[0 .. 3·Lanes). */
template <int Lanes>
void threeBranchDotProduct (const double* entry, const double* frames, uint32_t rounded, double* out) noexcept
{
    // Partial sums per branch, per tap position within a group of four, and per lane, all starting
    // at zero.
    double acc[3][4][Lanes] = {};
    // Each group of four history frames uses 12 table entries (four taps for each of the three
    // branches), so `rounded` must be a multiple of 4.
    for (uint32_t k = 0; k < rounded; k += 4, entry += 12)
        for (int j = 0; j < 4; ++j)
            for (int lane = 0; lane < Lanes; ++lane)
            {
                // Each frame value is loaded once and feeds all three branches.
                const double x = frames[(k + j) * Lanes + lane];
                for (int b = 0; b < 3; ++b)
                    acc[b][j][lane] += entry[4 * b + j] * x;
            }
    // The pairwise order is the one dotProduct uses, which is why the results match three separate
    // dot products exactly.
    for (int b = 0; b < 3; ++b)
        for (int lane = 0; lane < Lanes; ++lane)
            out[b * Lanes + lane] = (acc[b][0][lane] + acc[b][1][lane]) + (acc[b][2][lane] + acc[b][3][lane]);
}

#if defined(__GNUC__)
/** Stereo form on pairs of doubles, the partial sums kept in registers. */
template <>
void threeBranchDotProduct<2> (const double* entry, const double* frames, uint32_t rounded, double* out) noexcept
{
    DoublePair a0 = {}, a1 = {}, a2 = {}, a3 = {};  // branch 1, tap positions 0..3
    DoublePair b0 = {}, b1 = {}, b2 = {}, b3 = {};  // branch 2
    DoublePair c0 = {}, c1 = {}, c2 = {}, c3 = {};  // branch 3
    // Broadcasts one tap to both lanes of a stereo frame.
    const auto both = [] (double t) { return DoublePair { t, t }; };
    for (std::size_t k = 0; k < rounded; k += 4, entry += 12)
    {
        // A stereo frame is two doubles, so group k starts at value 2k.
        const double* x = frames + 2 * k;
        const DoublePair x0 = loadPair (x), x1 = loadPair (x + 2), x2 = loadPair (x + 4), x3 = loadPair (x + 6);
        a0 += both (entry[0]) * x0;
        a1 += both (entry[1]) * x1;
        a2 += both (entry[2]) * x2;
        a3 += both (entry[3]) * x3;
        b0 += both (entry[4]) * x0;
        b1 += both (entry[5]) * x1;
        b2 += both (entry[6]) * x2;
        b3 += both (entry[7]) * x3;
        c0 += both (entry[8]) * x0;
        c1 += both (entry[9]) * x1;
        c2 += both (entry[10]) * x2;
        c3 += both (entry[11]) * x3;
    }
    // Branch 1, 2 and 3 results in that order, each a pair of lanes, matching out[b · 2 + lane] of
    // the generic form.
    const DoublePair sums[3] = { (a0 + a1) + (a2 + a3), (b0 + b1) + (b2 + b3), (c0 + c1) + (c2 + c3) };
    std::memcpy (out, sums, sizeof (sums));
}

/** Mono form with the partial sums for tap positions 0, 1 and 2, 3 of each branch in pairs. */
template <>
void threeBranchDotProduct<1> (const double* entry, const double* frames, uint32_t rounded, double* out) noexcept
{
    // The table stores four consecutive taps per branch, so taps 0, 1 and taps 2, 3 load as pairs.
    DoublePair a01 = {}, a23 = {}, b01 = {}, b23 = {}, c01 = {}, c23 = {};
    for (std::size_t k = 0; k < rounded; k += 4, entry += 12)
    {
        const DoublePair x01 = loadPair (frames + k), x23 = loadPair (frames + k + 2);
        a01 += loadPair (entry) * x01;
        a23 += loadPair (entry + 2) * x23;
        b01 += loadPair (entry + 4) * x01;
        b23 += loadPair (entry + 6) * x23;
        c01 += loadPair (entry + 8) * x01;
        c23 += loadPair (entry + 10) * x23;
    }
    // Lane 0 plus lane 1 of a01 is the sum for positions 0 and 1, which gives the generic pairwise
    // order.
    out[0] = (a01[0] + a01[1]) + (a23[0] + a23[1]);
    out[1] = (b01[0] + b01[1]) + (b23[0] + b23[1]);
    out[2] = (c01[0] + c01[1]) + (c23[0] + c23[1]);
}
#endif
} // namespace

PolyphaseInterpolator::~PolyphaseInterpolator() { freeAlignedBlock (history); }

void PolyphaseInterpolator::initStereo4x (uint32_t requestedLength)
{
    // Example: a requested 32 gives (38 / 8) · 8 + 1 = 33 taps, and a requested 34 gives 41.
    const uint32_t length = fourTimesKernelLength (requestedLength);
    const std::unique_ptr<double[]> kernel (designBlackmanHarrisSincKernel (length, 2.0 * factor4));
    build (kernel.get(), length, factor4, true, 2);
}

void PolyphaseInterpolator::initMono4x (uint32_t requestedLength, SincWindow window, uint32_t trim)
{
    // The trim is taken off both ends before rounding. Example: a requested 40 with trim 2 gives K
    // = 41 and a designed kernel of 45 taps; build reads K taps from the returned array.
    const uint32_t length = fourTimesKernelLength (requestedLength - 2 * trim);
    const std::unique_ptr<double[]> kernel (designWindowedSincKernel (length + 2 * trim, window, trim, 2.0 * factor4));
    build (kernel.get(), length, factor4, true, 1);
}

// The 8x forms use `length` unchanged and build no interleaved table.
void PolyphaseInterpolator::initStereo8x (uint32_t length)
{
    const std::unique_ptr<double[]> kernel (designBlackmanHarrisSincKernel (length, 2.0 * factor8));
    build (kernel.get(), length, factor8, false, 2);
}

void PolyphaseInterpolator::initMono8x (uint32_t length)
{
    const std::unique_ptr<double[]> kernel (
        designWindowedSincKernel (length, SincWindow::BlackmanHarris7, 0, 2.0 * factor8));
    build (kernel.get(), length, factor8, false, 1);
}

void PolyphaseInterpolator::build (const double* kernel, uint32_t length, uint32_t factor, bool withInterleaved, int lanes)
{
    // Each branch sees only every L-th tap, so the taps are multiplied by L to keep a passband
    // gain of 1.
    const double gain = static_cast<double> (factor);
    branches.clear();
    // Clearing first discards the tap lists of any earlier init.
    branches.resize (factor);
    for (uint32_t p = 0; p < factor; ++p)
    {
        // Branch p takes taps p, p + L, p + 2L and so on. Example: with K = 33 and L = 4, branch 0
        // gets 9 taps and branches 1 to 3 get 8 each.
        uint32_t count = length / factor + (p < length % factor ? 1 : 0);
        // A trailing exact zero of an odd-length branch is the kernel's zero end tap.
        if (count % 2 == 1 && kernel[p + factor * (count - 1)] == 0.0)
            --count;
        TapList& branch = branches[p];
        branch.allocate (count);
        for (uint32_t k = 0; k < count; ++k)
            branch.taps[k] = kernel[p + factor * k] * gain;
    }

    TapList& zero = branches[0];
    // Branch 0 counts as a delay only if every tap except its middle one is at most 1e-10 in
    // magnitude.
    const uint32_t middle = zero.count / 2;
    branchZeroIsDelay = true;
    for (uint32_t k = 0; k < zero.count; ++k)
        if (k != middle && std::abs (zero.taps[k]) > negligibleTap)
            branchZeroIsDelay = false;
    if (branchZeroIsDelay)
    {
        // In the delay case upsample uses this tap alone, times the frame delayOffset steps older
        // than the newest.
        centreGain = zero.taps[middle];
        // Tiny taps are set to exact zero so the stored branch agrees with the single-tap delay
        // used in its place.
        for (uint32_t k = 0; k < zero.count; ++k)
            if (std::abs (zero.taps[k]) < negligibleTap)
                zero.taps[k] = 0.0;
    }
    kernelLength = length;

    interleaved = TapList();
    if (withInterleaved)
    {
        // A 4x kernel has 8m + 1 taps, so branches 1 to 3 each hold 2m taps and none is trimmed.
        // Example: K = 33 gives 8 taps per branch and a 24-entry table.
        const uint32_t rounded = static_cast<uint32_t> (roundUpToMultiple (branches[1].count, 4));
        interleaved.allocate (3 * rounded);
        double* entry = interleaved.taps;
        // For each group of four history frames the table holds four taps of branch 1, then four
        // of branch 2, then four of branch 3. Places past a branch's count are filled with zero.
        for (uint32_t k = 0; k < rounded; k += 4)
            for (uint32_t b = 1; b <= 3; ++b)
                for (uint32_t j = 0; j < 4; ++j)
                    *entry++ = k + j < branches[b].count ? branches[b].taps[k + j] : 0.0;
    }

    pairInterleaved = TapList();
    pairBranches.clear();
    // The doubled tables are built only for the stereo form, and only when the detected SIMD level
    // is not SSE2.
    if (lanes == 2 && simd::detected() != simd::Level::sse2)
    {
        if (withInterleaved)
            pairInterleaved.allocateDoubled (interleaved.taps, interleaved.count);
        else
        {
            // Entry 0 stays empty because branch 0 is always evaluated on its own.
            pairBranches.resize (factor);
            for (uint32_t p = 1; p < factor; ++p)
                pairBranches[p].allocateDoubled (branches[p].taps, branches[p].count);
        }
    }

    // The longest branch sets the frames each output reaches. Example: K = 33 and L = 4 give 9.
    historyLength = (length + factor - 1) / factor;
    // The first pushed frame lands at index historyLength − 1 of the zeroed live area.
    writeIndex = historyLength;
    // The old block is freed first so that a repeated init replaces it rather than keeping both.
    freeAlignedBlock (history);
    history = nullptr;
    history = resampling::allocateHistory (historyLength, lanes);
    channels = lanes;
}

// Each input frame produces the L-frame output group i; frames already in the history are the
// older ones the branches read.
template <int Lanes>
void PolyphaseInterpolator::upsample (const double* in, double* out, int count) noexcept
{
    using namespace resampling;
    double* live = liveArea (history, Lanes);
    // The factor is taken from the branch count.
    const int factor = static_cast<int> (branches.size());
    const TapList& zero = branches[0];
    // The index of branch 0's middle tap, which is also the delay in frames used when branch 0 is
    // a delay.
    const int delayOffset = static_cast<int> (zero.count / 2);
#if defined(VANTEL_HAVE_AVX2_KERNELS)
    const bool wide = simd::active() == simd::Level::avx2;
    const int positions = widePositions<Lanes> (spareFrames);
#endif
    while (count > 0)
    {
        // Blocks hold at most 32 frames, because pushes may go that far below the live area.
        // Example: a count of 100 runs as blocks of 32, 32, 32 and 4.
        const int n = std::min (count, spareFrames);
        const int start = static_cast<int> (writeIndex);
        // A whole block is pushed before any output, so every frame of a window is already in
        // place when it is read.
        pushFrames<Lanes> (live, start, in, n);
        const auto branchZero = [&] (const double* newest, double* group) {
            if (branchZeroIsDelay)
                for (int lane = 0; lane < Lanes; ++lane)
                    group[lane] = centreGain * newest[delayOffset * Lanes + lane];
            else
                dotProduct<Lanes> (zero.taps, newest, zero.count, group);
        };
        for (int i = 0; i < n; ++i)
        {
            // The frame for input i sits at start − 1 − i; reading upwards from it reaches older
            // frames.
            const double* newest = live + (start - 1 - i) * Lanes;
            // Output L · i + p is written at group + p · Lanes.
            double* group = out + i * factor * Lanes;
            branchZero (newest, group);
#if defined(VANTEL_HAVE_AVX2_KERNELS)
            if (Lanes == 1 && wide && interleaved.taps != nullptr && i + 1 < n)
            {
                // Mono: two input frames per pass, the same three dot products each, six in flight.
                double* nextGroup = group + factor * Lanes;
                branchZero (newest - Lanes, nextGroup);
                avx2::threeBranchTwiceMono (interleaved.taps, newest, interleaved.count / 3, group + Lanes,
                                            nextGroup + Lanes);
                // Together with the loop's own increment, this skips the frame just done.
                ++i;
                continue;
            }
#endif
            // Only the 4x form has an interleaved table, so this branch covers branches 1 to 3
            // there.
            if (interleaved.taps != nullptr)
            {
                // Branches 1..3 at once: the same partial sums as three separate dot products.
#if defined(VANTEL_HAVE_AVX2_KERNELS)
                if (wide && pairInterleaved.taps != nullptr)
                    avx2::threeBranchStereo (pairInterleaved.taps, newest, interleaved.count / 3, group + Lanes);
                else
#endif
                    threeBranchDotProduct<Lanes> (interleaved.taps, newest, interleaved.count / 3, group + Lanes);
            }
#if defined(VANTEL_HAVE_AVX2_KERNELS)
            else if (wide && (Lanes == 1 || ! pairBranches.empty()) && i + positions <= n)
            {
                // Four input frames per pass (eight mono): the same dot products, all in flight.
                for (int f = 1; f < positions; ++f)
                    branchZero (newest - f * Lanes, group + f * factor * Lanes);
                // Each branch runs once over all `positions` windows, with output groups factor ·
                // Lanes values apart.
                for (int p = 1; p < factor; ++p)
                    wideDotProducts<Lanes> (positions, branches[p].taps, Lanes == 2 ? pairBranches[p].taps : nullptr,
                                            newest, branches[p].count, group + p * Lanes, factor * Lanes);
                // Steps over the frames this pass has already produced.
                i += positions - 1;
            }
#endif
            else if (i + 1 < n)
            {
                // Two input frames per pass: the same dot products, sharing the taps' loads.
                const double* next = newest - Lanes;
                // The next input's newest frame is one step below the current one, and its outputs
                // follow this group.
                double* nextGroup = group + factor * Lanes;
                branchZero (next, nextGroup);
                for (int p = 1; p < factor; ++p)
                {
#if defined(VANTEL_HAVE_AVX2_KERNELS)
                    if (Lanes == 2 && wide && ! pairBranches.empty())
                    {
                        wideDotProducts<Lanes> (2, branches[p].taps, pairBranches[p].taps, newest, branches[p].count,
                                                group + p * Lanes, factor * Lanes);
                        continue;
                    }
#endif
                    dotProductTwice<Lanes> (branches[p].taps, newest, next, branches[p].count, group + p * Lanes,
                                            nextGroup + p * Lanes);
                }
                // Skips the paired frame.
                ++i;
            }
            else
            {
                // Last frame of an odd block: each branch runs alone.
                for (int p = 1; p < factor; ++p)
                    dotProduct<Lanes> (branches[p].taps, newest, branches[p].count, group + p * Lanes);
            }
        }
        // Example: with historyLength 9, writeIndex 9 and n = 32, the newest frame is at −23.
        // Frames −23 to −15 are copied to 9 to 17 and the index returns to 9.
        writeIndex = static_cast<uint32_t> (finishPushes (live, start, n, historyLength, Lanes));
        in += n * Lanes;
        // Each input frame gives L output frames.
        out += n * factor * Lanes;
        count -= n;
    }
}

void PolyphaseInterpolator::upsampleStereo (const double* in, double* out, int count) noexcept { upsample<2> (in, out, count); }

void PolyphaseInterpolator::upsampleMono (const double* in, double* out, int count) noexcept { upsample<1> (in, out, count); }

void PolyphaseInterpolator::reset() noexcept
{
    // Keeps the taps and zeroes the history, so the next outputs start from silence.
    resampling::clearHistory (history, historyLength, channels);
    writeIndex = historyLength;
}
} // namespace vantel
