#include "dsp/metering/FftConvolver.h"

#include "dsp/core/FirDesign.h"
#include "dsp/metering/RealFft.h"

#include <memory>
#include <utility>

namespace vantel
{
namespace
{
constexpr uint32_t meterPhaseCount = 4;        // outputs per input frame: four times the rate
constexpr uint32_t kernelCentre = 512;         // centre tap of the 1025-tap kernel
constexpr double kernelDivisor = 8.0;          // cut-off at 1/8 of the 4x rate: the input's Nyquist
constexpr float phaseGain = 4.0f;              // restores what the three inserted zeros take away
constexpr uint32_t initialBlockBound = 2048;
} // namespace

uint32_t FftConvolver::chooseBlockLength (uint32_t taps) noexcept
{
    uint32_t best = initialBlockBound;
    for (uint32_t a = 5; a <= 10; ++a)
        for (uint32_t b = 0; b <= 6; ++b)
            for (uint32_t c = 0; c <= 4; ++c)
            {
                uint32_t candidate = 1u << a;
                for (uint32_t i = 0; i < b; ++i)
                    candidate *= 3;
                for (uint32_t i = 0; i < c; ++i)
                    candidate *= 5;
                if (candidate > taps && candidate < best)
                    best = candidate;
            }
    return best;
}

FftConvolver::FftConvolver()
{
    blockLength = chooseBlockLength (kernelLength);
    fftLength = 2 * blockLength;
    fft = RealFft::create (int32_t (fftLength));

    inputBlock = AlignedFloatBlock (fftLength);
    outputBlocks[0] = AlignedFloatBlock (fftLength);
    outputBlocks[1] = AlignedFloatBlock (fftLength);
    kernelSpectrum = AlignedFloatBlock (fftLength);
    inputSpectrum = AlignedFloatBlock (fftLength);
    productSpectrum = AlignedFloatBlock (fftLength);
    workBlock = AlignedFloatBlock (fftLength);
    currentOutput = 0;
    previousOutput = 1;
    phaseCount = meterPhaseCount;
    kernelDelay = kernelCentre;

    const std::unique_ptr<float[]> kernel (designWindowedSincFir (kernelLength, SincWindow::BlackmanHarris4, 0, kernelDivisor));
    AlignedFloatBlock extended (fftLength);
    for (uint32_t i = 0; i < kernelLength; ++i)
        extended.data[i] = kernel[i] * phaseGain;
    fft->transform (extended.data, kernelSpectrum.data, workBlock.data, RealFft::forward);
}

FftConvolver::~FftConvolver()
{
    RealFft::destroy (fft);
}

void FftConvolver::restart() noexcept
{
    writeIndex = 0;
    framesOnly = true;
    outputBlocks[0].clear();
    outputBlocks[1].clear();
}

bool FftConvolver::pushFrame (float x, float (&y)[4]) noexcept
{
    const uint32_t w = uint32_t (writeIndex);
    const float* current = outputBlocks[currentOutput].data + w + blockLength;
    const float* previous = outputBlocks[previousOutput].data + w;
    for (uint32_t k = 0; k < 4; ++k)
        y[k] = current[k] + previous[k];
    float* in = inputBlock.data + w;
    in[0] = x;
    in[1] = in[2] = in[3] = 0.0f;
    writeIndex += 4;
    return uint32_t (writeIndex) == blockLength;
}

void FftConvolver::processFrame (float x, float (&y)[4]) noexcept
{
    if (pushFrame (x, y))
        completeBlock();
}

void FftConvolver::processFrames (FftConvolver& a, FftConvolver& b, float xa, float xb, float (&ya)[4],
                                  float (&yb)[4]) noexcept
{
    a.pushFrame (xa, ya);
    b.pushFrame (xb, yb);
    completeFullBlocks (a, b);
}

void FftConvolver::completeFullBlocks (FftConvolver& a, FftConvolver& b) noexcept
{
    const bool fullA = uint32_t (a.writeIndex) == a.blockLength;
    const bool fullB = uint32_t (b.writeIndex) == b.blockLength;
    if (fullA && fullB && a.framesOnly && b.framesOnly)
    {
        // b's frames go beside a's, in the samples 4t + 1 that a's zeros leave free, for the
        // one transform; then a's block is as it was.
        float* in = a.inputBlock.data;
        const float* other = b.inputBlock.data;
        for (uint32_t t = 0; t < a.blockLength; t += 4)
            in[t + 1] = other[t];
        a.fft->transformLanePair (in, a.inputSpectrum.data, b.inputSpectrum.data, a.workBlock.data);
        for (uint32_t t = 0; t < a.blockLength; t += 4)
            in[t + 1] = 0.0f;
        a.convolveSpectrum();
        b.convolveSpectrum();
        return;
    }
    if (fullA)
        a.completeBlock();
    if (fullB)
        b.completeBlock();
}

void FftConvolver::completeBlock() noexcept
{
    // The block followed by B zeros: its linear convolution with the kernel (B + 1024 samples)
    // fits the 2B-point transform without wrapping round. A block of frames holds its signal
    // in one lane of the transform, which needs neither the other lanes nor the merge's products.
    if (framesOnly)
        fft->transformLanePair (inputBlock.data, inputSpectrum.data, nullptr, workBlock.data);
    else
        fft->transform (inputBlock.data, inputSpectrum.data, workBlock.data, RealFft::forward);
    convolveSpectrum();
}

void FftConvolver::convolveSpectrum() noexcept
{
    fft->multiplySpectra (inputSpectrum.data, kernelSpectrum.data, productSpectrum.data, 1.0f / float (fftLength));
    fft->transform (productSpectrum.data, outputBlocks[currentOutput].data, workBlock.data, RealFft::backward);
    std::swap (currentOutput, previousOutput);
    writeIndex = 0;
    framesOnly = true;
}
} // namespace vantel
