/*
 * Checks RealFft, a single-precision real FFT that keeps its half spectrum in a blocked layout,
 * against double-precision sums. layout gives each natural bin's float offsets, so toNatural and
 * fromNatural translate between that layout and plain complex bins. naiveDft and naiveInverse
 * supply the expected forward and unscaled backward results. The tests cover which lengths create
 * accepts and the radices it records, accuracy in both directions, and bit-identical results
 * across buffer choices, instruction sets and portable forms. They also cover the lane-pair
 * transform and the slot-wise spectral product.
 */
#include "dsp/metering/RealFft.h"

#include "dsp/core/SimdLevel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
using vantel::AlignedFloatBlock;
using vantel::RealFft;
using Complex = std::complex<double>;

// Lets FftPtr release setups through RealFft::destroy; makeFft yields null where create refuses
// the length.
struct FftDeleter
{
    void operator() (RealFft* setup) const noexcept { RealFft::destroy (setup); }
};
using FftPtr = std::unique_ptr<RealFft, FftDeleter>;

FftPtr makeFft (int length)
{
    return FftPtr (RealFft::create (length));
}

/** Where bin k (0 .. N/2) sits in the internal layout: float offsets of its real and imaginary
    parts (Nyquist: real part only, in the imaginary slot of the DC pair). */
struct Slot
{
    int re;
    int im; // -1 when the bin is real
};

// Each 32-float block holds four pairs of 8 floats: 4 real lanes, then 4 imaginary ones. Bin q's
// partners N/4 − q, N/4 + q and N/2 − q share its lane in pairs 1 to 3.
std::vector<Slot> layout (int length)
{
    std::vector<Slot> slots (std::size_t (length / 2 + 1), Slot { -1, -1 });
    auto place = [&] (int bin, int block, int pair, int lane) {
        const int base = 32 * block + 8 * pair + lane;
        slots[std::size_t (bin)] = { base, base + 4 };
    };
    // For N = 32 (one block), q = 1..3 puts bins 1, 2, 3 in pair 0; bins 7, 6, 5 in pair 1; bins
    // 9, 10, 11 in pair 2; and bins 15, 14, 13 in pair 3.
    for (int block = 0; block < length / 32; ++block)
        for (int lane = 0; lane < 4; ++lane)
        {
            const int q = 4 * block + lane;
            // q = 0 would give bins 0, N/4, N/4 and N/2, colliding with itself; lane 0 of block 0
            // is filled explicitly below.
            if (q == 0)
                continue;
            place (q, block, 0, lane);
            place (length / 4 - q, block, 1, lane);
            place (length / 4 + q, block, 2, lane);
            place (length / 2 - q, block, 3, lane);
        }
    // DC and Nyquist are both real, so they share pair 0 of lane 0: DC in the real slot (offset 0)
    // and Nyquist in the imaginary slot (offset 4).
    slots[0] = { 0, -1 };
    slots[std::size_t (length / 2)] = { 4, -1 };
    // The loop's q only runs from 1 to N/8 − 1, so bins N/8, N/4 and 3N/8 are never reached by it.
    // They take the free lane-0 slots of pairs 1 to 3; for N = 32, these are bins 4, 8 and 12 at
    // offsets 8/12, 16/20 and 24/28.
    place (length / 8, 0, 1, 0);
    place (length / 4, 0, 2, 0);
    place (3 * length / 8, 0, 3, 0);
    return slots;
}

// Bins without an imaginary slot read back with an imaginary part of 0.
std::vector<Complex> toNatural (const float* spectrum, int length)
{
    const auto slots = layout (length);
    std::vector<Complex> bins (slots.size());
    for (std::size_t k = 0; k < slots.size(); ++k)
        bins[k] = { spectrum[slots[k].re], slots[k].im < 0 ? 0.0 : spectrum[slots[k].im] };
    return bins;
}

// The imaginary parts of DC and Nyquist have no slot and are dropped, so callers must hold them at
// zero.
void fromNatural (const std::vector<Complex>& bins, float* spectrum, int length)
{
    const auto slots = layout (length);
    for (std::size_t k = 0; k < slots.size(); ++k)
    {
        spectrum[slots[k].re] = float (bins[k].real());
        if (slots[k].im >= 0)
            spectrum[slots[k].im] = float (bins[k].imag());
    }
}

std::vector<Complex> naiveDft (const float* x, int length)
{
    std::vector<Complex> bins (std::size_t (length / 2 + 1));
    for (int k = 0; k <= length / 2; ++k)
    {
        Complex sum = 0.0;
        for (int t = 0; t < length; ++t)
        {
            // k·t is reduced modulo N before scaling, so the angle stays within one turn and large
            // products do not grow the rounding in cos and sin.
            const double angle = -2.0 * M_PI * double ((long long) k * t % length) / length;
            sum += double (x[t]) * Complex (std::cos (angle), std::sin (angle));
        }
        bins[std::size_t (k)] = sum;
    }
    return bins;
}

/** Unscaled inverse of a half spectrum (Hermitian extension), as backward computes it. */
std::vector<double> naiveInverse (const std::vector<Complex>& bins, int length)
{
    std::vector<double> x (static_cast<std::size_t> (length));
    for (int t = 0; t < length; ++t)
    {
        // DC, plus Nyquist times (−1)^t, plus twice the real part of each interior bin's term (its
        // conjugate mirror adds the same). There is no 1/N, which matches backward's scaling by N.
        double sum = bins[0].real() + bins[std::size_t (length / 2)].real() * (t % 2 == 0 ? 1.0 : -1.0);
        for (int k = 1; k < length / 2; ++k)
        {
            const double angle = 2.0 * M_PI * double ((long long) k * t % length) / length;
            sum += 2.0 * (bins[std::size_t (k)] * Complex (std::cos (angle), std::sin (angle))).real();
        }
        x[std::size_t (t)] = sum;
    }
    return x;
}

// Uniform floats in [−1, 1) from a seeded mt19937, so the same seed always gives the same block.
AlignedFloatBlock randomBlock (int length, unsigned seed)
{
    AlignedFloatBlock block { uint32_t (length) };
    std::mt19937 rng (seed);
    std::uniform_real_distribution<float> dist (-1.0f, 1.0f);
    for (int i = 0; i < length; ++i)
        block.data[i] = dist (rng);
    return block;
}

TEST (RealFft, CreateFindsTheRadicesOrRefusesTheLength)
{
    struct Case
    {
        int length;
        std::vector<int> radices; // empty: no setup
    };
    const Case cases[] = {
        { 2304, { 4, 4, 4, 3, 3 } }, // the convolver's length
        { 2048, { 2, 4, 4, 4, 4 } }, // a radix 2 found after the fours runs first
        { 640, { 2, 4, 4, 5 } },
        { 96, { 2, 4, 3 } },
        { 32, { 2, 4 } },
        { 2240, {} },                // quarter 560 = 2^4 * 5 * 7
        { 0, {} },
        { -2304, {} },
        { 2300, {} },                // not a multiple of 32
        { 36, {} },                  // quarter 9 = 3 * 3, but no whole 32-float merge block
        { 16, {} },                  // quarter 4: the merge would write past the 16 floats
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.length);
        const auto fft = makeFft (c.length);
        if (c.radices.empty())
        {
            EXPECT_EQ (fft, nullptr);
            continue;
        }
        ASSERT_NE (fft, nullptr);
        // factors[0] holds N/4 and factors[1] the radix count; the radices follow from factors[2]
        // on. For 2304 these are 576, then 5, then 4, 4, 4, 3, 3.
        EXPECT_EQ (fft->length, c.length);
        EXPECT_EQ (fft->vectorCount, c.length / 8);
        EXPECT_EQ (fft->factors[0], c.length / 4);
        ASSERT_EQ (fft->factors[1], int (c.radices.size()));
        for (std::size_t i = 0; i < c.radices.size(); ++i)
            EXPECT_EQ (fft->factors[2 + i], c.radices[i]);
        // The twiddle data must start on a 64-byte boundary.
        EXPECT_EQ (reinterpret_cast<std::uintptr_t> (fft->twiddleBlock.data) % 64, 0u);
    }
}

// There are N/2 + 1 bins, of which two are real only, so they need 2·(N/2 + 1) − 2 = N floats.
// Each float must therefore be used exactly once, with no gaps and no overlaps.
TEST (RealFft, EveryBinHasExactlyOneSlot)
{
    for (int length : { 32, 96, 2304 })
    {
        std::vector<int> uses (std::size_t (length), 0);
        for (const auto& slot : layout (length))
        {
            ++uses[std::size_t (slot.re)];
            if (slot.im >= 0)
                ++uses[std::size_t (slot.im)];
        }
        EXPECT_TRUE (std::all_of (uses.begin(), uses.end(), [] (int u) { return u == 1; })) << length;
    }
}

// Forward against a double-precision DFT, and backward against the inverse sum, for the system's
// length and for lengths that exercise every radix (2, 3, 4, 5) and the smallest block.
TEST (RealFft, MatchesTheNaiveDftBothWays)
{
    for (int length : { 2304, 2048, 640, 480, 800, 96, 32 })
    {
        SCOPED_TRACE (length);
        const auto fft = makeFft (length);
        ASSERT_NE (fft, nullptr);
        const auto input = randomBlock (length, unsigned (length));
        AlignedFloatBlock spectrum { uint32_t (length) }, work { uint32_t (length) };
        fft->transform (input.data, spectrum.data, work.data, RealFft::forward);

        const auto expected = naiveDft (input.data, length);
        const auto actual = toNatural (spectrum.data, length);
        // Single-precision rounding grows with sqrt(N); measured about 2.5e-7 sqrt(N) forward, 6e-7 backward.
        const double scale = std::sqrt (double (length));
        double worst = 0.0;
        for (std::size_t k = 0; k < expected.size(); ++k)
            worst = std::max (worst, std::abs (actual[k] - expected[k]));
        EXPECT_LT (worst, 1e-6 * scale) << "forward";

        // A Hermitian spectrum of random bins, inverted.
        std::vector<Complex> bins (expected.size());
        std::mt19937 rng (7u);
        std::uniform_real_distribution<double> dist (-1.0, 1.0);
        // Bins are rounded to float first, so fromNatural stores them exactly and naiveInverse
        // sums the very values the FFT reads.
        for (auto& b : bins)
            b = { double (float (dist (rng))), double (float (dist (rng))) };
        // DC and Nyquist must be real; fromNatural could not store an imaginary part for them
        // anyway.
        bins.front().imag (0.0);
        bins.back().imag (0.0);
        fromNatural (bins, spectrum.data, length);
        AlignedFloatBlock output { uint32_t (length) };
        fft->transform (spectrum.data, output.data, work.data, RealFft::backward);
        const auto inverse = naiveInverse (bins, length);
        double worstBack = 0.0;
        for (int t = 0; t < length; ++t)
            worstBack = std::max (worstBack, std::abs (double (output.data[t]) - inverse[std::size_t (t)]));
        EXPECT_LT (worstBack, 2e-6 * scale) << "backward";
    }
}

TEST (RealFft, ConstantAndAlternatingBlocksFillOnlyDcAndNyquist)
{
    const int length = 2304;
    const auto fft = makeFft (length);
    const float c = 0.25f;
    AlignedFloatBlock constant (length), alternating (length), spectrum (length), work (length);
    for (int i = 0; i < length; ++i)
    {
        constant.data[i] = c;
        alternating.data[i] = i % 2 == 0 ? c : -c;
    }
    fft->transform (constant.data, spectrum.data, work.data, RealFft::forward);
    // A constant c sums to N·c = 2304 · 0.25 = 576 in DC (offset 0), with every other float near
    // 0.
    EXPECT_NEAR (spectrum.data[0], length * c, 1e-3);
    for (int i = 1; i < length; ++i)
        ASSERT_NEAR (spectrum.data[i], 0.0f, 1e-3) << i;

    fft->transform (alternating.data, spectrum.data, work.data, RealFft::forward);
    // Alternating ±c sums, with (−1)^t, to N·c in Nyquist, which sits at offset 4.
    EXPECT_NEAR (spectrum.data[4], length * c, 1e-3);
    for (int i = 0; i < length; ++i)
        if (i != 4)
        {
            ASSERT_NEAR (spectrum.data[i], 0.0f, 1e-3) << i;
        }
}

TEST (RealFft, BackwardOfForwardScalesByTheLength)
{
    const int length = 2304;
    const auto fft = makeFft (length);
    const auto input = randomBlock (length, 11u);
    AlignedFloatBlock spectrum (length), output (length), work (length);
    fft->transform (input.data, spectrum.data, work.data, RealFft::forward);
    fft->transform (spectrum.data, output.data, work.data, RealFft::backward);
    for (int i = 0; i < length; ++i)
        ASSERT_NEAR (output.data[i] / length, input.data[i], 2e-6) << i;
}

// The buffer choice (in place, without a work block) and the vector form change nothing.
TEST (RealFft, InPlaceStackScratchAndPortableFormGiveIdenticalBits)
{
    for (int length : { 2304, 2048, 640, 96 })
    {
        SCOPED_TRACE (length);
        const auto fft = makeFft (length);
        const auto input = randomBlock (length, 3u);
        const auto bytes = sizeof (float) * std::size_t (length);
        for (int direction : { int (RealFft::forward), int (RealFft::backward) })
        {
            AlignedFloatBlock reference (length), other (length), work (length);
            fft->transform (input.data, reference.data, work.data, direction);

            std::memcpy (other.data, input.data, bytes);
            fft->transform (other.data, other.data, work.data, direction);
            EXPECT_EQ (std::memcmp (other.data, reference.data, bytes), 0) << "in place";

            // A null work block makes transform find scratch of its own; the bits must not change.
            fft->transform (input.data, other.data, nullptr, direction);
            EXPECT_EQ (std::memcmp (other.data, reference.data, bytes), 0) << "stack scratch";

            fft->transformPortable (input.data, other.data, work.data, direction);
            EXPECT_EQ (std::memcmp (other.data, reference.data, bytes), 0) << "portable";
        }
    }
}

// Two blocks holding a signal only at every fourth sample, transformed together from one block
// (the first's samples at 4t, the second's at 4t + 1), give each block's own spectrum; alone, the
// first does too.
TEST (RealFft, LanePairGivesEachSparseBlocksSpectrum)
{
    for (int length : { 2304, 3840, 640, 96, 32 })
    {
        SCOPED_TRACE (length);
        const auto fft = makeFft (length);
        const auto x = randomBlock (length, 31u);
        const auto y = randomBlock (length, 32u);
        AlignedFloatBlock first (length), second (length), both (length), work (length);
        // both holds x at 4t and y at 4t + 1, while first and second each keep only their own
        // samples at 4t.
        for (int t = 0; t < length; t += 4)
        {
            first.data[t] = both.data[t] = x.data[t];
            second.data[t] = both.data[t + 1] = y.data[t];
        }
        AlignedFloatBlock expectedFirst (length), expectedSecond (length), a (length), b (length);
        fft->transform (first.data, expectedFirst.data, work.data, RealFft::forward);
        fft->transform (second.data, expectedSecond.data, work.data, RealFft::forward);
        // One lane-pair call must give each sparse block's forward spectrum bit for bit.
        fft->transformLanePair (both.data, a.data, b.data, work.data);
        for (int i = 0; i < length; ++i)
        {
            ASSERT_EQ (a.data[i], expectedFirst.data[i]) << i;
            ASSERT_EQ (b.data[i], expectedSecond.data[i]) << i;
        }
        // With a null second output, only the first spectrum is produced.
        fft->transformLanePair (first.data, a.data, nullptr, work.data);
        for (int i = 0; i < length; ++i)
            ASSERT_EQ (a.data[i], expectedFirst.data[i]) << i << ", alone";
    }
}

// Every instruction set the processor runs gives the portable form's bits, both directions and
// the spectral product, on lengths whose passes and merge blocks pair up differently: a first
// pass of one transform, odd and even counts of merge blocks, radices 2 to 5.
TEST (RealFft, EveryInstructionSetGivesThePortableBits)
{
    using vantel::simd::Level;
    // SSE2 is always tested; AVX2 is added only when the processor reports it.
    std::vector<Level> levels { Level::sse2 };
    if (vantel::simd::detected() == Level::avx2)
        levels.push_back (Level::avx2);
    for (int length : { 2304, 3840, 2048, 1152, 640, 96, 32 })
    {
        const auto fft = makeFft (length);
        const auto input = randomBlock (length, 7u);
        const auto other = randomBlock (length, 8u);
        const auto bytes = sizeof (float) * std::size_t (length);
        AlignedFloatBlock expected (length), result (length), work (length);
        for (Level level : levels)
        {
            SCOPED_TRACE (std::to_string (length) + ", " + vantel::simd::name (level));
            vantel::simd::limitTo (level);
            for (int direction : { int (RealFft::forward), int (RealFft::backward) })
            {
                fft->transformPortable (input.data, expected.data, work.data, direction);
                fft->transform (input.data, result.data, work.data, direction);
                EXPECT_EQ (std::memcmp (result.data, expected.data, bytes), 0) << "direction " << direction;
            }
            // The product is checked on arbitrary blocks with a 0.125 scale, bitwise between
            // forms; its meaning is checked in the last test.
            fft->multiplySpectraPortable (input.data, other.data, expected.data, 0.125f);
            fft->multiplySpectra (input.data, other.data, result.data, 0.125f);
            EXPECT_EQ (std::memcmp (result.data, expected.data, bytes), 0) << "product";
            AlignedFloatBlock second (length), otherResult (length);
            fft->transformLanePairPortable (input.data, expected.data, second.data, work.data);
            fft->transformLanePair (input.data, result.data, otherResult.data, work.data);
            EXPECT_EQ (std::memcmp (result.data, expected.data, bytes), 0) << "lane pair, first";
            EXPECT_EQ (std::memcmp (otherResult.data, second.data, bytes), 0) << "lane pair, second";
        }
        // The limit is set back to AVX2 before the next length.
        vantel::simd::limitTo (Level::avx2);
    }
}

TEST (RealFft, SlotWiseProductIsCircularConvolution)
{
    for (int length : { 2304, 640 })
    {
        SCOPED_TRACE (length);
        const auto fft = makeFft (length);
        const auto a = randomBlock (length, 21u);
        const auto b = randomBlock (length, 22u);
        AlignedFloatBlock sa (length), sb (length), product (length), result (length), work (length);
        fft->transform (a.data, sa.data, work.data, RealFft::forward);
        fft->transform (b.data, sb.data, work.data, RealFft::forward);
        // Each group of 8 floats is 4 real lanes followed by 4 imaginary lanes, so a lane-wise
        // complex product is a bin-wise product.
        for (int base = 0; base < length; base += 8)
            for (int lane = 0; lane < 4; ++lane)
            {
                const float ar = sa.data[base + lane], ai = sa.data[base + 4 + lane];
                const float br = sb.data[base + lane], bi = sb.data[base + 4 + lane];
                product.data[base + lane] = ar * br - ai * bi;
                product.data[base + 4 + lane] = ai * br + ar * bi;
            }
        // Offsets 0 and 4 hold DC and Nyquist as two separate reals, so each is multiplied alone
        // rather than as a complex pair.
        product.data[0] = sa.data[0] * sb.data[0]; // DC and Nyquist are two reals
        product.data[4] = sa.data[4] * sb.data[4];
        const auto bytes = sizeof (float) * std::size_t (length);
        fft->multiplySpectra (sa.data, sb.data, result.data, 1.0f);
        EXPECT_EQ (std::memcmp (result.data, product.data, bytes), 0) << "multiplySpectra";
        fft->multiplySpectraPortable (sa.data, sb.data, result.data, 1.0f);
        EXPECT_EQ (std::memcmp (result.data, product.data, bytes), 0) << "multiplySpectraPortable";
        // The backward transform of the product, divided by N, must equal the circular
        // convolution, with index (t − i + N) mod N wrapping around.
        fft->transform (product.data, result.data, work.data, RealFft::backward);

        double worst = 0.0;
        for (int t = 0; t < length; ++t)
        {
            double direct = 0.0;
            for (int i = 0; i < length; ++i)
                direct += double (a.data[i]) * b.data[(t - i + length) % length];
            worst = std::max (worst, std::abs (result.data[t] / double (length) - direct));
        }
        // The bound is absolute: each direct sum adds N products of values within [−1, 1].
        EXPECT_LT (worst, 5e-5);
    }
}
} // namespace
