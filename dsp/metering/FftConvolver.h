#pragma once
#include "dsp/metering/AlignedFloatBlock.h"

#include <cstddef>
#include <cstdint>

namespace vantel
{
struct RealFft;

/** Single-precision FIR filter of the true-peak meter: one sample in, one sample out per call,
    convolved with a fixed 1025-tap interpolation kernel (times 4) by block convolution, one
    forward and one backward real FFT per block of `blockLength` samples.

    Fed each input frame followed by three zeros, it runs at four times the input rate and its
    four outputs per frame are the signal's four interpolation phases. Output lags the input by
    exactly `blockLength` samples plus the kernel: y(t) = sum 4 kernel[i] x(t - B - i).

    Owns its transform and eight aligned blocks; allocates only in construction. */
struct FftConvolver
{
    uint32_t blockLength = 0;          // B input samples per FFT block
    AlignedFloatBlock inputBlock;      // 2B floats: the current block, then B zeros
    int32_t writeIndex = 0;            // next position in the current block, 0 .. B - 1
    AlignedFloatBlock outputBlocks[2]; // full 2B-sample convolution results of the last two blocks
    uint32_t currentOutput = 0;
    uint32_t previousOutput = 1;
    AlignedFloatBlock kernelSpectrum;  // forward transform of the zero-extended kernel
    AlignedFloatBlock inputSpectrum;
    AlignedFloatBlock productSpectrum;
    AlignedFloatBlock workBlock;       // transform scratch
    RealFft* fft = nullptr;            // length 2B, owned
    uint32_t fftLength = 0;            // 2B
    uint32_t phaseCount = 0;           // outputs the meter takes per input frame
    uint32_t kernelDelay = 0;          // the kernel's centre tap
    bool framesOnly = true;            // the current block came in frames: each sample 4t + 1 .. 4t + 3 is 0

    /** Builds the convolver completely: block length, transform, buffers and kernel spectrum. */
    FftConvolver();
    ~FftConvolver();
    FftConvolver (const FftConvolver&) = delete;
    FftConvolver& operator= (const FftConvolver&) = delete;

    /** Pushes one sample and returns one output sample. The call that completes a block returns
        a value of the old history; the new block's result shows from the next call on. */
    float processSample (float x) noexcept
    {
        framesOnly = false;
        inputBlock.data[writeIndex] = x;
        const float y = outputBlocks[currentOutput].data[uint32_t (writeIndex) + blockLength]
                        + outputBlocks[previousOutput].data[writeIndex];
        if (uint32_t (++writeIndex) < blockLength)
            return y;
        completeBlock();
        return y;
    }

    /** One input frame of the meter: pushes x and three zeros and gives the four outputs, as four
        processSample calls would. Needs a position on a multiple of four (the block length is
        one, so a convolver fed only frames always is). */
    void processFrame (float x, float (&y)[4]) noexcept;

    /** processFrame on two convolvers at once (the meter's two channels, fed in step): where
        both complete a block of frames together, one forward transform serves both. */
    static void processFrames (FftConvolver& a, FftConvolver& b, float xa, float xb, float (&ya)[4],
                               float (&yb)[4]) noexcept;

    // A run of frames within one block, for a caller that steps its own state over the run: it
    // reads the run's outputs where they lie, writes the run's inputs, then completes the block
    // if the run filled it. The same values as processFrame on each frame in turn.

    /** Frames that fit before the current block is full (the position is on a multiple of four). */
    uint32_t framesToBlockEnd() const noexcept { return (blockLength - uint32_t (writeIndex)) / phaseCount; }

    /** Output t of the run (t from 0 to four times its frames) is currentRun()[t] + previousRun()[t]. */
    const float* currentRun() const noexcept { return outputBlocks[currentOutput].data + uint32_t (writeIndex) + blockLength; }
    const float* previousRun() const noexcept { return outputBlocks[previousOutput].data + writeIndex; }

    /** Writes a run of frames, x[i * stride] each followed by three zeros, and moves on; at most
        framesToBlockEnd() of them. */
    void writeFrames (const double* x, std::ptrdiff_t stride, uint32_t frames) noexcept
    {
        float* in = inputBlock.data + writeIndex;
        for (uint32_t i = 0; i < frames; ++i, in += 4)
        {
            in[0] = static_cast<float> (x[std::ptrdiff_t (i) * stride]);
            in[1] = in[2] = in[3] = 0.0f;
        }
        writeIndex += int32_t (4 * frames);
    }

    /** Completes the block once the runs written have filled it. */
    void completeFullBlock() noexcept
    {
        if (uint32_t (writeIndex) == blockLength)
            completeBlock();
    }

    /** completeFullBlock on two convolvers fed in step, with one forward transform for both. */
    static void completeFullBlocks (FftConvolver& a, FftConvolver& b) noexcept;

    /** Clears the output history and starts a new block: the next B outputs are 0. */
    void restart() noexcept;

    /** The kernel's length in taps. */
    static constexpr uint32_t kernelLength = 1025;

    /** Smallest 2^a 3^b 5^c (5 <= a <= 10, b <= 6, c <= 4) strictly above `taps`: a block that
        an FFT of twice its length convolves without wrap-around. 2048 when nothing smaller fits. */
    static uint32_t chooseBlockLength (uint32_t taps) noexcept;

private:
    /** processFrame without the block's completion; true when the block is full. */
    bool pushFrame (float x, float (&y)[4]) noexcept;
    void completeBlock() noexcept;
    /** The rest of a block's completion once its spectrum is in inputSpectrum. */
    void convolveSpectrum() noexcept;
};
} // namespace vantel
