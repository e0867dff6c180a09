/*
 * Builds and runs a 2x half-band interpolator or decimator. build designs the kernel, keeps the
 * off-centre taps of the branch that is not all zeros, and sizes the history; setUpDecimator then
 * readies the even-sample delay. Both directions push input frames into the history in chunks and
 * move writeIndex downwards, so for frame i the pointer newest sees older frames at higher
 * offsets. The centre tap acts as a scaled delayed copy and the other branch as a dot product, on
 * the wide AVX2 kernel when it is active.
 */
#include "dsp/core/HalfbandResampler.h"

#include "dsp/core/AlignedMemory.h"
#include "dsp/core/FirDesign.h"
#include "dsp/core/ResamplerHistory.h"
#include "dsp/core/ResamplerKernels.h"
#include "dsp/core/SimdLevel.h"

#include <algorithm>

namespace vantel
{
namespace
{
// A half-band kernel: cut-off at a quarter of the high rate.
constexpr double halfbandDivisor = 4.0;
// Tap storage is rounded up to this many entries, zero-filled.
constexpr std::size_t tapMultiple = 8;

// A zero-length ring passes the sample straight through; setUpDecimator gives length 0 when
// tapCount is 1 or 2, since ((2 + 1) / 2) − 1 = 0.
StereoPair delayPair (StereoDelayRing& ring, double left, double right) noexcept
{
    return ring.length > 0 ? ring.delay (left, right) : StereoPair { left, right };
}

double delayOne (DelayRing& ring, double x) noexcept { return ring.length > 0 ? ring.delay (x) : x; }
} // namespace

// The kernel comes from new[] in the designer and the taps and history from the aligned allocator,
// so each is freed the matching way.
HalfbandResampler::~HalfbandResampler()
{
    freeAlignedBlock (history);
    freeAlignedBlock (taps);
    delete[] kernel;
}

void HalfbandResampler::initStereo (uint32_t kernelLength, double gain) { build (kernelLength, gain, 2); }

void HalfbandResampler::initMono (uint32_t kernelLength, double gain) { build (kernelLength, gain, 1); }

void HalfbandResampler::build (uint32_t kernelLength, double gain, int lanes)
{
    // Each owned block is freed and nulled before it is replaced, so if the next allocation
    // throws, the destructor does not free it a second time.
    delete[] kernel;
    kernel = nullptr;
    kernel = designWindowedSincKernel (kernelLength, SincWindow::BlackmanHarris7, 0, halfbandDivisor);

    // For odd N, c is the centre index, and divisor 4 puts sinc zeros at every even distance from
    // it. N = 7 gives c = 3, keeping indices 0, 2, 4, 6; N = 9 gives c = 4, keeping 1, 3, 5, 7.
    // Either way, i / 2 maps them to taps[0..3].
    const uint32_t c = kernelLength / 2;
    const bool centreOdd = (c % 2) == 1;
    tapCount = centreOdd ? c + 1 : c;

    freeAlignedBlock (taps);
    taps = nullptr;
    taps = allocateAligned<double> (roundUpToMultiple (tapCount, tapMultiple));
    // The kernel is exactly zero at every even distance from the centre: keep the other branch.
    for (uint32_t i = 0; i < kernelLength; ++i)
        if (i != c && ((centreOdd && i % 2 == 0) || (! centreOdd && i % 2 == 1)))
            taps[i / 2] = kernel[i] * gain;

    // Any doubled copy from an earlier build is discarded; one is made again only for the stereo
    // form.
    pairTaps = TapList();
    if (lanes == 2 && simd::detected() != simd::Level::sse2)
        pairTaps.allocateDoubled (taps, tapCount);

    centreGain = kernel[c] * gain;
    // The centre copy reads centreOffset = historyLength / 2 frames back: N = 7 gives
    // historyLength 4, so the copy is two frames late.
    historyLength = c + 1;
    writeIndex = static_cast<int32_t> (historyLength);
    freeAlignedBlock (history);
    history = nullptr;
    history = resampling::allocateHistory (historyLength, lanes);
    channels = lanes;
}

void HalfbandResampler::setUpDecimator()
{
    evenCentreGain = centreGain;
    // Example: tapCount 4 gives ((4 + 1) / 2) − 1 = 1 frame of delay, tapCount 8 gives 3.
    const uint32_t delayFrames = ((tapCount + 1) / 2) - 1;
    if (channels == 2)
    {
        evenDelay.resize (0, 0.0, 0.0);
        evenDelay.resize (delayFrames, 0.0, 0.0);
    }
    else
    {
        evenDelayMono.resize (0, 0.0);
        evenDelayMono.resize (delayFrames, 0.0);
    }
}

template <int Lanes>
void HalfbandResampler::upsample (const double* in, double* out, int count) noexcept
{
    using namespace resampling;
    double* live = liveArea (history, Lanes);
    const int centreOffset = static_cast<int> (historyLength / 2);
#if defined(VANTEL_HAVE_AVX2_KERNELS)
    // The stereo form needs the doubled taps from build to use the wide kernel; the mono form uses
    // taps directly.
    const bool wide = simd::active() == simd::Level::avx2 && (Lanes == 1 || pairTaps.taps != nullptr);
    const int positions = widePositions<Lanes> (spareFrames);
#endif
    while (count > 0)
    {
        // Chunks are capped at spareFrames frames, and finishPushes settles writeIndex after each
        // chunk before the next is pushed.
        const int n = std::min (count, spareFrames);
        pushFrames<Lanes> (live, writeIndex, in, n);
        int i = 0;
#if defined(VANTEL_HAVE_AVX2_KERNELS)
        // Four input frames per pass (eight mono): the same dot products, all in flight.
        for (; wide && i + positions <= n; i += positions)
        {
            const double* newest = live + (writeIndex - 1 - i) * Lanes;
            double* pairs = out + 2 * i * Lanes;
            for (int f = 0; f < positions; ++f)
                for (int lane = 0; lane < Lanes; ++lane)
                    pairs[2 * f * Lanes + lane] = centreGain * newest[(centreOffset - f) * Lanes + lane];
            // Odd outputs start one frame after their even partner and lie 2 × Lanes apart,
            // matching the interleaved output pairs.
            wideDotProducts<Lanes> (positions, taps, pairTaps.taps, newest, tapCount, pairs + Lanes, 2 * Lanes);
        }
#endif
        for (; i < n; i += 2)
        {
            // Two input frames per pass where two remain: the same dot products, sharing the
            // taps' loads.
            const double* newest = live + (writeIndex - 1 - i) * Lanes;
            double* pair = out + 2 * i * Lanes;
            const double* next = newest - Lanes;
            double* nextPair = pair + 2 * Lanes;
            // A chunk with an odd count leaves its last frame unpaired, and that frame takes a
            // single dot product.
            const bool two = i + 1 < n;
            for (int lane = 0; lane < Lanes; ++lane)
                pair[lane] = centreGain * newest[centreOffset * Lanes + lane];
            if (! two)
            {
                dotProduct<Lanes> (taps, newest, tapCount, pair + Lanes);
                continue;
            }
            for (int lane = 0; lane < Lanes; ++lane)
                nextPair[lane] = centreGain * next[centreOffset * Lanes + lane];
            dotProductTwice<Lanes> (taps, newest, next, tapCount, pair + Lanes, nextPair + Lanes);
        }
        writeIndex = finishPushes (live, writeIndex, n, historyLength, Lanes);
        in += n * Lanes;
        out += 2 * n * Lanes;
        count -= n;
    }
}

template <int Lanes, typename Ring>
void HalfbandResampler::downsample (Ring& delay, const double* in, double* out, int count) noexcept
{
    using namespace resampling;
    double* live = liveArea (history, Lanes);
#if defined(VANTEL_HAVE_AVX2_KERNELS)
    const bool wide = simd::active() == simd::Level::avx2 && (Lanes == 1 || pairTaps.taps != nullptr);
    const int positions = widePositions<Lanes> (spareFrames);
#endif
    while (count > 0)
    {
        const int n = std::min (count, spareFrames);
        // Only the second sample of each high-rate pair enters the history. All n are written
        // before any sum, since the sum for frame i reads only frame i and older ones.
        for (int i = 0; i < n; ++i)
        {
            const double* pair = in + 2 * i * Lanes;
            double* b = live + (writeIndex - 1 - i) * Lanes;
            for (int lane = 0; lane < Lanes; ++lane)
                b[lane] = pair[Lanes + lane];
        }
        for (int i = 0; i < n;)
        {
            // The odd-phase sums of four outputs per pass on the wide kernel (eight mono), else of
            // two where two remain, sharing the taps' loads.
            const double* newest = live + (writeIndex - 1 - i) * Lanes;
            double sums[8][Lanes];
            int outputs = std::min (2, n - i);
#if defined(VANTEL_HAVE_AVX2_KERNELS)
            if (wide && i + positions <= n)
            {
                outputs = positions;
                wideDotProducts<Lanes> (positions, taps, pairTaps.taps, newest, tapCount, sums[0], Lanes);
            }
            else
#endif
            if (outputs == 2)
                dotProductTwice<Lanes> (taps, newest, newest - Lanes, tapCount, sums[0], sums[1]);
            else
                dotProduct<Lanes> (taps, newest, tapCount, sums[0]);
            for (int o = 0; o < outputs; ++o)
            {
                const int frame = i + o;
                const double* pair = in + 2 * frame * Lanes;
                double even[Lanes];
                if constexpr (Lanes == 2)
                {
                    // Outputs are taken in frame order, so the delay ring receives the even
                    // samples in the order they arrived.
                    const StereoPair a = delayPair (delay, pair[0], pair[1]);
                    even[0] = a.left;
                    even[1] = a.right;
                }
                else
                {
                    even[0] = delayOne (delay, pair[0]);
                }
                for (int lane = 0; lane < Lanes; ++lane)
                    out[frame * Lanes + lane] = evenCentreGain * even[lane] + sums[o][lane];
            }
            i += outputs;
        }
        writeIndex = finishPushes (live, writeIndex, n, historyLength, Lanes);
        in += 2 * n * Lanes;
        out += n * Lanes;
        count -= n;
    }
}

void HalfbandResampler::upsampleStereo (const double* in, double* out, int count) noexcept { upsample<2> (in, out, count); }

void HalfbandResampler::upsampleMono (const double* in, double* out, int count) noexcept { upsample<1> (in, out, count); }

void HalfbandResampler::downsampleStereo (const double* in, double* out, int count) noexcept
{
    downsample<2> (evenDelay, in, out, count);
}

void HalfbandResampler::downsampleMono (const double* in, double* out, int count) noexcept
{
    downsample<1> (evenDelayMono, in, out, count);
}

void HalfbandResampler::reset() noexcept
{
    // Both rings are cleared, whichever form this record was built as.
    resampling::clearHistory (history, historyLength, channels);
    writeIndex = static_cast<int32_t> (historyLength);
    evenDelay.reset();
    evenDelayMono.reset();
}
} // namespace vantel
