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
    if (lanes == 2 && simd::detected() != simd::Level::sse2)
        pairTaps.allocateDoubled (taps, tapCount);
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
    const bool wide = Lanes == 2 && pairTaps.taps != nullptr && simd::active() == simd::Level::avx2;
    // Four outputs per pass where four groups fit the spare frames: twice the additions in flight.
    for (; wide && 4 * step <= spareFrames && n + 3 < count; n += 4)
    {
        const int start = static_cast<int> (writeIndex);
        pushFrames<Lanes> (live, start, in + n * step * Lanes, 4 * step);
        avx2::dotProductsStereo<4> (pairTaps.taps, live + (start - 1) * Lanes, step * Lanes, tapCount, out + n * Lanes, Lanes);
        writeIndex = static_cast<uint32_t> (finishPushes (live, start, 4 * step, historyLength, Lanes));
    }
#endif
    for (; twoAtOnce && n + 1 < count; n += 2)
    {
        const int start = static_cast<int> (writeIndex);
        pushFrames<Lanes> (live, start, in + n * step * Lanes, 2 * step);
        const double* newestA = live + (start - 1) * Lanes;
        const double* newestB = live + (start - 1 - step) * Lanes;
#if defined(VANTEL_HAVE_AVX2_KERNELS)
        if (wide)
            avx2::dotProductsStereo<2> (pairTaps.taps, newestA, step * Lanes, tapCount, out + n * Lanes, Lanes);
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
