#include "dsp/core/PolyphaseDecimator.h"

#include "dsp/core/AlignedMemory.h"
#include "dsp/core/FirDesign.h"
#include "dsp/core/ResamplerHistory.h"
#include "dsp/core/ResamplerKernels.h"
#include "dsp/core/SimdLevel.h"

#include <memory>

namespace vantel
{
namespace
{
// Tap storage is rounded up to this many entries, zero-filled.
constexpr std::size_t tapMultiple = 8;
} // namespace

PolyphaseDecimator::~PolyphaseDecimator()
{
    freeAlignedBlock (history);
    freeAlignedBlock (taps);
}

void PolyphaseDecimator::initStereo (uint32_t length, uint32_t decimationFactor)
{
    std::unique_ptr<double[]> kernel (designBlackmanHarrisSincKernel (length, 2.0 * decimationFactor));
    build (kernel.get(), length, decimationFactor, 2);
}

void PolyphaseDecimator::initMono (uint32_t length, uint32_t decimationFactor)
{
    std::unique_ptr<double[]> kernel (
        designWindowedSincKernel (length, SincWindow::BlackmanHarris7, 0, 2.0 * decimationFactor));
    build (kernel.get(), length, decimationFactor, 1);
}

void PolyphaseDecimator::build (double* kernel, uint32_t length, uint32_t decimationFactor, int lanes)
{
    tapCount = (length % 2 == 1 && kernel[length - 1] == 0.0) ? length - 1 : length;
    freeAlignedBlock (taps);
    taps = nullptr;
    taps = allocateAligned<double> (roundUpToMultiple (tapCount, tapMultiple));
    for (uint32_t i = 0; i < tapCount; ++i)
        taps[i] = kernel[i];

    historyLength = length;
    writeIndex = historyLength;
    freeAlignedBlock (history);
    history = nullptr;
    history = resampling::allocateHistory (historyLength, lanes);
    factor = decimationFactor;
    channels = lanes;
    pairTaps = TapList();
    zeroPhaseRows = TapList();
    if (simd::detected() != simd::Level::sse2)
    {
        if (lanes == 2)
            pairTaps.allocateDoubled (taps, tapCount);
        buildZeroPhaseRows();
    }
}

void PolyphaseDecimator::buildZeroPhaseRows()
{
    // The 4x kernel is zero at every multiple of 4 from its centre: find that phase and check
    // that it holds no other nonzero tap (the kernel lets the skipped products be exact zeros).
    constexpr int group = 4;
    if (factor != group)
        return;
    int nonzero = -1;
    for (uint32_t phase = 0; phase < group && nonzero < 0; ++phase)
    {
        int found = -1, count = 0;
        for (uint32_t k = phase; k < tapCount; k += group)
            if (taps[k] != 0.0)
            {
                found = static_cast<int> (k);
                ++count;
            }
        if (count == 1)
        {
            zeroPhase = phase;
            nonzero = found;
        }
    }
    if (nonzero < 0)
        return;
    centreTap = static_cast<uint32_t> (nonzero);

    // Frames from the last output's newest (seven groups newer than output 0's mono, three
    // stereo) to output 0's last tap, in groups of four that start just after a zero-phase frame
    // and end on the last tap, so that no read leaves the frames the plain loop reads.
    const int step = group;
    const int outputs = 8 / channels;
    const int perRegister = outputs / 2;
    const int lowest = -(outputs - 1) * step;
    const auto phaseOf = [] (int f) { return ((f % group) + group) % group; };
    const int z = static_cast<int> (zeroPhase);
    firstFrame = phaseOf (lowest) == z ? lowest + 1 : lowest - phaseOf (lowest - z - 1);
    const int span = static_cast<int> (tapCount) - firstFrame;
    if (span % group != group - 1)
        return;
    rowGroups = static_cast<uint32_t> ((span + 1) / group);
    const auto tap = [this] (int k) { return k >= 0 && k < static_cast<int> (tapCount) ? taps[k] : 0.0; };
    // More groups for the rows of the second register's outputs, perRegister groups on.
    const uint32_t rowCount = 3 * (rowGroups + static_cast<uint32_t> (perRegister));
    zeroPhaseRows.allocate (4 * rowCount);
    double* row = zeroPhaseRows.taps;
    for (uint32_t g = 0; g < rowGroups + static_cast<uint32_t> (perRegister); ++g)
        for (int i = 0; i < 3; ++i, row += 4)
        {
            const int f = firstFrame + group * static_cast<int> (g) + i;
            for (int j = 0; j < 4; ++j)
                row[j] = tap (f + step * (j / channels));
        }
}

template <int Lanes>
void PolyphaseDecimator::downsample (const double* in, double* out, int count) noexcept
{
    using namespace resampling;
    double* live = liveArea (history, Lanes);
    const int step = static_cast<int> (factor);
    int n = 0;
    // Two outputs per pass where two groups fit the spare frames: the same dot products, sharing
    // the taps' loads.
    const bool twoAtOnce = 2 * step <= spareFrames;
#if defined(VANTEL_HAVE_AVX2_KERNELS)
    const bool wide = simd::active() == simd::Level::avx2 && (Lanes == 1 || pairTaps.taps != nullptr);
    // As many outputs per pass as the wide kernel keeps in flight and the spare frames hold.
    const int positions = widePositions<Lanes> (spareFrames / step);
    for (; wide && positions * step <= spareFrames && n + positions <= count; n += positions)
    {
        const int start = static_cast<int> (writeIndex);
        pushFrames<Lanes> (live, start, in + n * step * Lanes, positions * step);
        const double* newest = live + (start - 1) * Lanes;
        if (zeroPhaseRows.taps != nullptr && positions == 8 / Lanes)
            avx2::zeroPhaseOutputs<Lanes> (zeroPhaseRows.taps, rowGroups, newest + firstFrame * Lanes, zeroPhase,
                                           taps[centreTap], newest + static_cast<int> (centreTap) * Lanes, out + n * Lanes);
        else
            wideDotProducts<Lanes> (positions, taps, pairTaps.taps, newest, step * Lanes, tapCount, out + n * Lanes, Lanes);
        writeIndex = static_cast<uint32_t> (finishPushes (live, start, positions * step, historyLength, Lanes));
    }
#endif
    for (; twoAtOnce && n + 1 < count; n += 2)
    {
        const int start = static_cast<int> (writeIndex);
        pushFrames<Lanes> (live, start, in + n * step * Lanes, 2 * step);
        const double* newestA = live + (start - 1) * Lanes;
        const double* newestB = live + (start - 1 - step) * Lanes;
#if defined(VANTEL_HAVE_AVX2_KERNELS)
        if (wide && Lanes == 2)
            wideDotProducts<Lanes> (2, taps, pairTaps.taps, newestA, step * Lanes, tapCount, out + n * Lanes, Lanes);
        else
#endif
            dotProductTwice<Lanes> (taps, newestA, newestB, tapCount, out + n * Lanes, out + (n + 1) * Lanes);
        writeIndex = static_cast<uint32_t> (finishPushes (live, start, 2 * step, historyLength, Lanes));
    }
    for (; n < count; ++n)
    {
        const int start = static_cast<int> (writeIndex);
        pushFrames<Lanes> (live, start, in + n * step * Lanes, step);
        // The newest frame used is the first of the group, at start − 1.
        dotProduct<Lanes> (taps, live + (start - 1) * Lanes, tapCount, out + n * Lanes);
        writeIndex = static_cast<uint32_t> (finishPushes (live, start, step, historyLength, Lanes));
    }
}

void PolyphaseDecimator::downsampleStereo (const double* in, double* out, int count) noexcept { downsample<2> (in, out, count); }

void PolyphaseDecimator::downsampleMono (const double* in, double* out, int count) noexcept { downsample<1> (in, out, count); }

void PolyphaseDecimator::reset() noexcept
{
    resampling::clearHistory (history, historyLength, channels);
    writeIndex = historyLength;
}
} // namespace vantel
