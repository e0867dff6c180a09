#pragma once
#include "dsp/metering/AlignedFloatBlock.h"

#include <cstdint>

namespace vantel
{
/** Single-precision FFT of real sequences, computed on four-float vectors throughout.

    A block of N floats is read as N/4 vectors, so lane j of vector t holds sample 4t + j: four
    interleaved sequences of length n = N/4, transformed together (one per lane) by mixed-radix
    real passes (radices 4, 2, 3, 5), then merged into the spectrum of the whole block.

    The half spectrum stays in the transform's own order (never permuted to natural bin order):
    N/32 blocks of four (real vector, imaginary vector) pairs; in block b, lane t, q = 4b + t, the
    pairs hold the bins q, N/4 - q, N/4 + q and N/2 - q. Block 0, lane 0 holds instead DC (real
    slot) with Nyquist (imaginary slot), then the bins N/8, N/4 and 3N/8. Two spectra are combined
    slot by slot; only DC and Nyquist, sharing the first slot, must be treated as two reals.

    Neither direction scales: backward (forward (x)) = N x.

    On x86-64 the vectors are SSE registers, or AVX2 registers holding two of them where the
    processor has AVX2 (chosen at run time, dsp/core/SimdLevel.h); a portable four-float form
    gives bit-identical results and is always built (defining VANTEL_FFT_PORTABLE makes
    `transform` use it). */
struct RealFft
{
    /** Transform direction; any value other than `forward` runs backward. */
    enum Direction : int32_t
    {
        forward = 0,
        backward = 1
    };

    static constexpr int32_t maxRadices = 13; // `factors` holds n, the radix count, then these

    int32_t length = 0;       // N real samples per block
    int32_t vectorCount = 0;  // N/8 complex four-lane vectors in the half spectrum
    int32_t factors[2 + maxRadices] = {}; // n = N/4, radix count, radices in pass order
    int32_t mode = 0;         // 0: real transform (the only mode built)
    AlignedFloatBlock twiddleBlock; // first 3N/4 floats: merge twiddles; last N/4: pass twiddles

    /** Builds the setup for length N: radix list and twiddles. Returns nullptr when N <= 0, when N
        is not a multiple of 32, or when N/4 has a prime factor other than 2, 3 and 5. */
    static RealFft* create (int32_t length);

    /** Releases a setup from `create` (null is skipped). */
    static void destroy (RealFft* setup) noexcept;

    /** Forward: N real samples from `input` to the half spectrum in `output`. Backward: half
        spectrum to N real samples. Blocks of N floats, 16-byte aligned; `input` is left unchanged
        unless it is `output`; `work` is N floats of scratch (null: N floats of stack are used). */
    void transform (const float* input, float* output, float* work, int32_t direction) const noexcept;

    /** The same transform on the portable four-float form; bit-identical to `transform`. */
    void transformPortable (const float* input, float* output, float* work, int32_t direction) const noexcept;

    /** Forward transforms of blocks that hold a signal only at every fourth sample (the true-peak
        meter's frames, each followed by three zeros), one or two at a time: `input` holds the
        first block's samples 4t at 4t and the second's at 4t + 1, every other sample 0. The
        first block's spectrum goes to `spectrumA`, the second's to `spectrumB` (null: none).
        The passes run once for both, and no merge products are needed: the spectra are
        `transform`'s but for the sign of exact zeros. `work`: N floats, never null. */
    void transformLanePair (const float* input, float* spectrumA, float* spectrumB, float* work) const noexcept;

    /** The same on the portable four-float form. */
    void transformLanePairPortable (const float* input, float* spectrumA, float* spectrumB, float* work) const noexcept;

    /** Slot-by-slot product of two half spectra in the transform's order, times `scale`, to
        `output` (may be either input): the spectrum of the circular convolution, scaled. DC and
        Nyquist, sharing the first slot, are multiplied as two reals. */
    void multiplySpectra (const float* a, const float* b, float* output, float scale) const noexcept;

    /** The same product on the portable four-float form; bit-identical to `multiplySpectra`. */
    void multiplySpectraPortable (const float* a, const float* b, float* output, float scale) const noexcept;

    const float* finalTwiddles() const noexcept { return twiddleBlock.data; }
    const float* passTwiddles() const noexcept { return twiddleBlock.data + 3 * (length / 4); }
};
} // namespace vantel
