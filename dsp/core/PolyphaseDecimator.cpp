#include "dsp/core/PolyphaseDecimator.h"

#include "dsp/core/AlignedMemory.h"
#include "dsp/core/FirDesign.h"
#include "dsp/core/ResamplerKernels.h"
#include "dsp/core/SimdLevel.h"

#include <algorithm>
#include <memory>

namespace vantel
{
PolyphaseDecimator::~PolyphaseDecimator() { freeAlignedBlock (skipped); }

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

void PolyphaseDecimator::build (const double* kernel, uint32_t length, uint32_t decimationFactor, int lanes)
{
    tapCount = (length % 2 == 1 && kernel[length - 1] == 0.0) ? length - 1 : length;
    historyLength = length;
    factor = decimationFactor;
    channels = lanes;

    const bool odd = length % 2 == 1;
    const uint32_t half = length / 2;
    centreTap = odd ? kernel[half] : 0.0;
    centreAge = odd ? half : 0;

    // The phase of the centre (age mod L) may hold exact zeros alone but for the centre: then
    // its frames add nothing to the folded sum (the input guard keeps them finite), and the
    // mirror of such a frame lies in the same phase.
    const uint32_t zeroPhase = half % factor;
    bool skip = odd;
    for (uint32_t k = zeroPhase; skip && k < length; k += factor)
        skip = k == half || kernel[k] == 0.0;
    // Frame i of a group lies at age −i (mod L) from the outputs' newest frames.
    skippedFrame = skip ? (factor - zeroPhase) % factor : factor;
    const auto isKept = [&] (uint32_t age) { return ! skip || age % factor != zeroPhase; };

    keptSpan = 0;
    uint32_t pairs = 0;
    for (uint32_t age = 0; age < length; ++age)
        if (isKept (age))
        {
            ++keptSpan;
            pairs += age < half ? 1 : 0;
        }
    // The designed taps agree with their mirrors to a few units in the last place (the window
    // is evaluated at u and 1 − u): each pair takes their mean, the symmetric kernel nearest.
    foldedCount = static_cast<uint32_t> (roundUpToMultiple (pairs, 4));
    foldedTaps.allocate (foldedCount);
    for (uint32_t age = 0, j = 0; age < half; ++age)
        if (isKept (age))
            foldedTaps.taps[j++] = 0.5 * (kernel[age] + kernel[length - 1 - age]);
    pairFoldedTaps = TapList();
    if (lanes == 2 && simd::detected() != simd::Level::sse2)
        pairFoldedTaps.allocateDoubled (foldedTaps.taps, foldedCount);

    kept.allocate (keptSpan, lanes);
    keptWriteIndex = static_cast<int32_t> (keptSpan);
    // The centre lies in the skipped phase: (centre + skipped frame) / L groups before each
    // output's own.
    skippedLength = skip ? (half + skippedFrame) / factor + 1 : 0;
    freeAlignedBlock (skipped);
    skipped = nullptr;
    if (skip)
        skipped = resampling::allocateHistory (skippedLength, lanes);
    skippedWriteIndex = static_cast<int32_t> (skippedLength);
}

template <int Lanes>
void PolyphaseDecimator::downsample (const double* in, double* out, int count) noexcept
{
    using namespace resampling;
    const int step = static_cast<int> (factor);
    const bool skip = skippedFrame < factor;
    const int perGroup = skip ? step - 1 : step;
    // Kept frames up to each output's newest frame (the first of its group): none when that
    // one is skipped, the output then starting at the previous group's last.
    const int leading = skippedFrame != 0 ? 1 : 0;
    const int span = static_cast<int> (keptSpan);
    double* skippedLive = skip ? liveArea (skipped, Lanes) : nullptr;
    // As many outputs per pass as the wide kernels keep in flight and the spare frames hold.
    const int positions = widePositions<Lanes> (spareFrames / step);
    const FoldedKernel kernel { foldedTaps.taps, pairFoldedTaps.taps, foldedCount, centreTap };
    for (int n = 0; n < count;)
    {
        const int outputs = std::min (count - n, positions);
        const int keptStart = keptWriteIndex;
        const int skippedStart = skippedWriteIndex;
        const double* frames = in + n * step * Lanes;
        int pushed = 0;
        for (int g = 0; g < outputs; ++g)
            for (int i = 0; i < step; ++i)
            {
                const double* frame = frames + (g * step + i) * Lanes;
                if (i != static_cast<int> (skippedFrame))
                    kept.store<Lanes> (keptStart - 1 - pushed++, frame);
                else
                    for (int lane = 0; lane < Lanes; ++lane)
                        skippedLive[(skippedStart - 1 - g) * Lanes + lane] = frame[lane];
            }

        const int newestKept = keptStart - leading;
        const double* centre = skip ? skippedLive + (skippedStart - 2 + static_cast<int> (skippedLength)) * Lanes
                                    : kept.newestAt (newestKept + static_cast<int> (centreAge));
        foldedDotProducts<Lanes> (outputs, kernel, kept.newestAt (newestKept), kept.oldestAt (newestKept + span - 1),
                                  perGroup * Lanes, centre, (skip ? 1 : step) * Lanes, out + n * Lanes);
        keptWriteIndex = kept.finish (keptStart, pushed);
        if (skip)
            skippedWriteIndex = finishPushes (skippedLive, skippedStart, outputs, skippedLength, Lanes);
        n += outputs;
    }
}

void PolyphaseDecimator::downsampleStereo (const double* in, double* out, int count) noexcept { downsample<2> (in, out, count); }

void PolyphaseDecimator::downsampleMono (const double* in, double* out, int count) noexcept { downsample<1> (in, out, count); }

void PolyphaseDecimator::reset() noexcept
{
    resampling::clearHistory (skipped, skippedLength, channels);
    skippedWriteIndex = static_cast<int32_t> (skippedLength);
    kept.clear();
    keptWriteIndex = static_cast<int32_t> (keptSpan);
}
} // namespace vantel
