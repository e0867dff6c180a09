/*
 * Builds the FFT setup (radix plan and twiddle tables) and sends each transform, lane-pair
 * transform and spectral product to the AVX2, SSE or portable form of the shared passes. AVX2 is
 * taken only when its kernels are built and the processor reports AVX2 at run time. That choice is
 * made again on every call. The twiddle layout written here is the one the passes and merge read
 * back through finalTwiddles and passTwiddles.
 */
#include "dsp/metering/RealFft.h"

#include "dsp/core/EngineConstants.h"
#include "dsp/core/SimdLevel.h"
#include "dsp/metering/RealFftPasses.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <new>

namespace vantel
{
namespace
{
constexpr double twoPi = 2.0 * pi;

using RunFunction = void (*) (const RealFft&, const float*, float*, float*, bool) noexcept;

void runWithScratch (RunFunction run, const RealFft& s, const float* input, float* output, float* work,
                     int32_t direction) noexcept
{
    // The alloca space lives until this function returns, after run, so it serves the whole
    // transform. The 16 spare bytes keep the rounded-up pointer inside it.
    if (work == nullptr)
    {
        // N floats of stack, 16-byte aligned.
        auto* raw = static_cast<char*> (__builtin_alloca (sizeof (float) * std::size_t (s.length) + 16));
        work = reinterpret_cast<float*> ((reinterpret_cast<std::uintptr_t> (raw) + 15) & ~std::uintptr_t (15));
    }
    run (s, input, output, work, direction == RealFft::forward);
}

#if VANTEL_FFT_USE_SSE && defined(VANTEL_HAVE_AVX2_KERNELS)
bool wide() noexcept { return simd::active() == simd::Level::avx2; }
#endif
} // namespace

RealFft* RealFft::create (int32_t length)
{
    // The merge works on 32-float blocks of four lanes. For example, 96 passes this test and gives
    // n = 24.
    if (length <= 0 || length % 32 != 0)
        return nullptr;

    const int32_t n = length / 4;
    int32_t radices[maxRadices] = {};
    int32_t count = 0;
    int32_t rest = n;
    // Fours are taken first, so at most one 2 remains and is moved to the front. For n = 24: 4,
    // then 2 gives [2, 4], then 3 gives [2, 4, 3], and rest is 1.
    for (int32_t radix : { 4, 2, 3, 5 })
    {
        while (rest % radix == 0)
        {
            // More factors than `factors` can hold: no setup.
            if (count == maxRadices)
                return nullptr;
            rest /= radix;
            radices[count++] = radix;
            // A radix 2 found after fours runs first.
            if (radix == 2 && count > 1)
            {
                for (int32_t i = count - 1; i > 0; --i)
                    radices[i] = radices[i - 1];
                radices[0] = 2;
            }
        }
    }
    if (rest != 1)
        return nullptr;

    auto* setup = new RealFft();
    try
    {
        // The allocation may throw; the setup is deleted before rethrowing, so nothing leaks.
        setup->twiddleBlock = AlignedFloatBlock (static_cast<uint32_t> (length));
    }
    catch (...)
    {
        delete setup;
        throw;
    }
    setup->length = length;
    setup->vectorCount = length / 8;
    setup->factors[0] = n;
    setup->factors[1] = count;
    for (int32_t i = 0; i < count; ++i)
        setup->factors[2 + i] = radices[i];
    setup->mode = 0;

    // Merge twiddles: for four consecutive bins k at a time, cos and sin of -(m + 1) 2 pi k / N.
    float* finalTw = setup->twiddleBlock.data;
    // One 24-float group per merge block (N/32 groups, 3N/4 floats). Multiple m takes 8 floats:
    // four lanes' cosines, then four sines.
    for (int32_t k = 0; k < setup->vectorCount; ++k)
    {
        const int32_t group = k / 4, lane = k % 4;
        for (int32_t m = 0; m < 3; ++m)
        {
            // The angle is rounded to float before its cosine and sine are taken in double.
            // Changing either rounding changes the table's bits.
            const auto angle = static_cast<float> (-twoPi * double (m + 1) * double (k) / double (length));
            finalTw[floatsPerTwiddleGroup * group + 8 * m + lane] = static_cast<float> (std::cos (double (angle)));
            finalTw[floatsPerTwiddleGroup * group + 8 * m + 4 + lane] = static_cast<float> (std::sin (double (angle)));
        }
    }

    // Pass twiddles of the lane length n; the last radix needs none.
    float* passTw = setup->twiddleBlock.data + 3 * n;
    const auto angleStep = static_cast<float> (twoPi / double (n));
    int32_t offset = 0, l1 = 1;
    // Each stage but the last reserves ido floats for each j from 1 to ip - 1, the layout
    // twiddleOffset reads. With n = 24 and [2, 4, 3], stage 0 (ido 12) fills floats 0..9 and the
    // next stage starts at 12. Stage 1 (ido 3) puts one pair at each of 12, 15 and 18.
    for (int32_t stage = 0; stage + 1 < count; ++stage)
    {
        const int32_t ip = radices[stage];
        const int32_t l2 = l1 * ip;
        const int32_t ido = n / l2;
        for (int32_t j = 1; j < ip; ++j)
        {
            const float stageAngle = static_cast<float> (j * l1) * angleStep;
            float multiple = 0.0f;
            for (int32_t i = 2; i < ido; i += 2)
            {
                multiple += 1.0f;
                // The multiple grows by 1.0f per column pair, so the angle is the multiple times
                // the stage angle, both in float.
                const float angle = multiple * stageAngle;
                passTw[offset + i - 2] = static_cast<float> (std::cos (double (angle)));
                passTw[offset + i - 1] = static_cast<float> (std::sin (double (angle)));
            }
            offset += ido;
        }
        l1 = l2;
    }
    return setup;
}

void RealFft::destroy (RealFft* setup) noexcept
{
    delete setup;
}

// With SSE built, AVX2 is chosen per call when present and SSE otherwise. Without SSE, the
// portable form runs.
void RealFft::transform (const float* input, float* output, float* work, int32_t direction) const noexcept
{
#if VANTEL_FFT_USE_SSE
 #if defined(VANTEL_HAVE_AVX2_KERNELS)
    if (wide())
        return runWithScratch (fft_avx2::transform, *this, input, output, work, direction);
 #endif
    runWithScratch (Transform<SseLanes, SseLanes>::run, *this, input, output, work, direction);
#else
    transformPortable (input, output, work, direction);
#endif
}

void RealFft::transformPortable (const float* input, float* output, float* work, int32_t direction) const noexcept
{
    runWithScratch (Transform<PortableLanes, PortableLanes>::run, *this, input, output, work, direction);
}

// Unlike transform, `work` goes straight to the kernels with no stack fallback.
void RealFft::transformLanePair (const float* input, float* spectrumA, float* spectrumB, float* work) const noexcept
{
#if VANTEL_FFT_USE_SSE
 #if defined(VANTEL_HAVE_AVX2_KERNELS)
    if (wide())
        return fft_avx2::transformLanePair (*this, input, spectrumA, spectrumB, work);
 #endif
    Transform<SseLanes, SseLanes>::forwardLanePair (*this, input, spectrumA, spectrumB, work);
#else
    transformLanePairPortable (input, spectrumA, spectrumB, work);
#endif
}

void RealFft::transformLanePairPortable (const float* input, float* spectrumA, float* spectrumB, float* work) const noexcept
{
    Transform<PortableLanes, PortableLanes>::forwardLanePair (*this, input, spectrumA, spectrumB, work);
}

// Needs no scratch; output may alias either input.
void RealFft::multiplySpectra (const float* a, const float* b, float* output, float scale) const noexcept
{
#if VANTEL_FFT_USE_SSE
 #if defined(VANTEL_HAVE_AVX2_KERNELS)
    if (wide())
        return fft_avx2::multiplySpectra (*this, a, b, output, scale);
 #endif
    Transform<SseLanes, SseLanes>::multiply (*this, a, b, output, scale);
#else
    multiplySpectraPortable (a, b, output, scale);
#endif
}

void RealFft::multiplySpectraPortable (const float* a, const float* b, float* output, float scale) const noexcept
{
    Transform<PortableLanes, PortableLanes>::multiply (*this, a, b, output, scale);
}
} // namespace vantel
