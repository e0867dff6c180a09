// The six oversampling groups: interpolator and decimator of each, in stereo and mono form.
#include "dsp/core/FirDesign.h"
#include "dsp/core/HalfbandResampler.h"
#include "dsp/core/PolyphaseDecimator.h"
#include "dsp/core/PolyphaseInterpolator.h"
#include "dsp/core/SimdLevel.h"

#include "SignalHelpers.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace testsignals;
using Process = std::function<void (const double*, double*, int)>;

// One group, built in one form, behind a uniform up/down interface.
struct Stages
{
    // Group name with " stereo" or " mono" appended; every failure message streams it, so a
    // failure names both the row and the form.
    std::string name;
    int factor;
    std::size_t delay;  // resampling delay in host samples
    // Each takes an input pointer, an output pointer and a frame count, and picks the stereo or
    // mono call on every invocation from the form the stage was built in.
    Process up, down;
    std::function<void()> reset;
    // Holds the heap-allocated stage pair. The lambdas keep only raw pointers into it, so the pair
    // must outlive them. Because the pair sits on the heap, copying or moving a Stages leaves
    // those pointers valid.
    std::shared_ptr<void> owner;
};

// One row of the group table: the kernel length passed to the builders, and the host-sample delay
// at which a round-trip impulse must peak.
struct Group
{
    const char* name;
    int factor;
    uint32_t length;  // kernel length (the 4x builders take the requested length)
    std::size_t delay;
};

// Order matters: the limits and cases arrays in the response and round-trip tests are indexed by
// position in this table, so a row added or moved here must be matched there.
const Group groups[] = {
    { "precise2x", 2, 47, 23 }, { "insane2x", 2, 33, 15 }, { "eco2x", 2, 345, 171 },
    { "precise4x", 4, 689, 172 }, { "insane8x", 8, 1377, 172 }, { "insane4x", 4, 93, 24 },
};

// Factor 2 gets two half-band resamplers, one interpolating and one decimating. Any other factor
// gets a polyphase interpolator and decimator, built as 4x when the factor is 4 and as 8x
// otherwise.
Stages build (const Group& g, bool stereo)
{
    Stages s { std::string (g.name) + (stereo ? " stereo" : " mono"), g.factor, g.delay, {}, {}, {}, {} };
    if (g.factor == 2)
    {
        // Both stages live in one heap pair, so a single shared_ptr owns them.
        auto pair = std::make_shared<std::pair<vantel::HalfbandResampler, vantel::HalfbandResampler>>();
        auto* up = &pair->first;
        auto* down = &pair->second;
        // The gain of 2.0 for the interpolator and 1.0 for the decimator matches the convolution
        // test below, which scales the zero-stuffed reference by the factor and leaves the
        // decimated one unscaled.
        stereo ? up->initStereo (g.length, 2.0) : up->initMono (g.length, 2.0);
        stereo ? down->initStereo (g.length, 1.0) : down->initMono (g.length, 1.0);
        // Only the decimating instance is set up for decimation, and only after its init.
        down->setUpDecimator();
        s.up = [up, stereo] (const double* in, double* out, int n) { stereo ? up->upsampleStereo (in, out, n) : up->upsampleMono (in, out, n); };
        s.down = [down, stereo] (const double* in, double* out, int n) { stereo ? down->downsampleStereo (in, out, n) : down->downsampleMono (in, out, n); };
        s.reset = [up, down] { up->reset(); down->reset(); };
        s.owner = pair;
        return s;
    }
    auto pair = std::make_shared<std::pair<vantel::PolyphaseInterpolator, vantel::PolyphaseDecimator>>();
    auto* up = &pair->first;
    auto* down = &pair->second;
    // The mono 4x call spells out the window and a trim of zero; the stereo 4x and both 8x
    // builders take only the length.
    if (g.factor == 4)
        stereo ? up->initStereo4x (g.length) : up->initMono4x (g.length, vantel::SincWindow::BlackmanHarris7, 0);
    else
        stereo ? up->initStereo8x (g.length) : up->initMono8x (g.length);
    // Sized from the interpolator's actual kernel length, not the requested one: a request of 93
    // comes out as 97, as PolyphaseRecordSizes checks.
    stereo ? down->initStereo (up->kernelLength, g.factor) : down->initMono (up->kernelLength, g.factor);
    s.up = [up, stereo] (const double* in, double* out, int n) { stereo ? up->upsampleStereo (in, out, n) : up->upsampleMono (in, out, n); };
    s.down = [down, stereo] (const double* in, double* out, int n) { stereo ? down->downsampleStereo (in, out, n) : down->downsampleMono (in, out, n); };
    s.reset = [up, down] { up->reset(); down->reset(); };
    s.owner = pair;
    return s;
}

// Runs `frames` (one value per lane per frame) up and down in calls of `chunk` frames;
// returns the up-sampled and the round-trip signals.
struct RoundTrip
{
    std::vector<double> up, down;
};

// Frames are interleaved with lanes values per frame, so n counts frames, and a trailing partial
// frame is dropped by the division. Each chunk is upsampled and its output immediately decimated,
// so the decimator sees exactly the interpolator's output. Offsets scale by lanes and factor: with
// 2 lanes, factor 4 and chunk 32, the second chunk reads input from 64 and writes the up buffer
// from 256. The last chunk may be short: 700 frames in calls of 32 end with a call of 28.
RoundTrip run (Stages& s, const std::vector<double>& frames, int lanes, int chunk = 32)
{
    const int n = static_cast<int> (frames.size()) / lanes;
    // The up buffer holds factor high-rate values per input value; down matches the input's size.
    RoundTrip r { std::vector<double> (frames.size() * s.factor), std::vector<double> (frames.size()) };
    for (int i = 0; i < n; i += chunk)
    {
        const int count = std::min (chunk, n - i);
        s.up (frames.data() + i * lanes, r.up.data() + i * s.factor * lanes, count);
        s.down (r.up.data() + i * s.factor * lanes, r.down.data() + i * lanes, count);
    }
    return r;
}

// An impulse at frame 10 must peak after the round trip at exactly frame 10 plus the group's
// delay, for example frame 182 for precise4x.
TEST (OversamplingStages, ImpulseLeavesTheRoundTripAfterTheResamplingDelay)
{
    for (const auto& g : groups)
    {
        auto mono = build (g, false);
        const auto r = run (mono, impulse (1024, 10), 1);
        EXPECT_EQ (peakIndex (r.down), 10 + g.delay) << mono.name;
        // The impulse is broadband: the short kernels pass most, not all, of its peak.
        EXPECT_GT (r.down[10 + g.delay], 0.85) << mono.name;

        // Stereo: both lanes independent, each the mono result exactly.
        auto stereo = build (g, true);
        // The right lane is the impulse scaled by -0.5. Scaling by a power of two is exact in
        // floating point apart from underflow, so each right-lane value can be checked for exact
        // equality with -0.5 times the mono result.
        const auto rs = run (stereo, interleave (impulse (1024, 10), impulse (1024, 10, -0.5)), 2);
        const auto left = channel (rs.down, 0);
        const auto right = channel (rs.down, 1);
        EXPECT_EQ (left, r.down) << stereo.name;
        for (std::size_t i = 0; i < right.size(); ++i)
            ASSERT_EQ (right[i], -0.5 * r.down[i]) << stereo.name << " frame " << i;
    }
}

// A constant 1.0 must come out at 1.0 within 2e-9 once the start-up transient has passed; this is
// checked at both rates.
TEST (OversamplingStages, ConstantInputComesOutAtUnitLevel)
{
    for (const auto& g : groups)
    {
        auto s = build (g, false);
        const auto r = run (s, constant (1024, 1.0), 1);
        // Twice the delay, counted in high-rate frames: for precise4x that is 2·172·4 = 1376 of
        // the 4096 up-sampled values. The round trip skips 2·172 = 344 host frames.
        const std::size_t settledUp = 2 * g.delay * g.factor;
        for (std::size_t i = settledUp; i < r.up.size(); ++i)
            ASSERT_NEAR (r.up[i], 1.0, 2e-9) << s.name << " up frame " << i;
        for (std::size_t i = 2 * g.delay; i < r.down.size(); ++i)
            ASSERT_NEAR (r.down[i], 1.0, 2e-9) << s.name << " down frame " << i;
    }
}

TEST (OversamplingStages, PassbandFlatAndStopbandAttenuated)
{
    // Interpolator response from its impulse response; frequencies as fractions of the host
    // rate's Nyquist frequency. Limits hold a margin over the measured figures.
    struct Limits
    {
        double passEdge, passDeviationDb, stopEdge, stopMaxDb;
    };
    // Rows follow the group table's order.
    const Limits limits[] = {
        { 0.5, 1e-3, 1.5, -100.0 },  // precise2x: 3e-5 dB, -107 dB measured
        { 0.5, 0.05, 1.5, -50.0 },   // insane2x: 0.017 dB, -53 dB
        { 0.9, 1e-6, 1.1, -150.0 },  // eco2x: 2e-9 dB, -193 dB
        { 0.9, 1e-6, 1.1, -150.0 },  // precise4x
        { 0.9, 1e-6, 1.1, -150.0 },  // insane8x
        { 0.5, 1e-3, 1.5, -110.0 },  // insane4x: 7e-6 dB, -118 dB
    };
    for (std::size_t k = 0; k < std::size (groups); ++k)
    {
        auto s = build (groups[k], false);
        // The interpolator's output for an impulse input is its impulse response; the round trip's
        // decimated output is not used here.
        const auto h = run (s, impulse (512), 1).up;
        const double L = s.factor;
        // Converts a fraction of the host Nyquist frequency to cycles per high-rate sample and
        // divides out the interpolator's gain of L. With L = 4, fraction 1.0 becomes 0.5 / 4 =
        // 0.125, the host Nyquist frequency on the high-rate axis.
        const auto levelDb = [&] (double fraction) { return toDecibels (responseMagnitude (h, fraction * 0.5 / L) / L); };
        double worstPass = 0.0;
        // Largest absolute deviation from 0 dB, sampled every 0.01 of the host Nyquist frequency
        // up to the pass edge.
        for (double f = 0.0; f <= limits[k].passEdge; f += 0.01)
            worstPass = std::max (worstPass, std::abs (levelDb (f)));
        double worstStop = -400.0;
        // The stop band is swept from its edge up to L times the host Nyquist frequency, which is
        // the high-rate Nyquist frequency.
        for (double f = limits[k].stopEdge; f <= L; f += 0.005)
            worstStop = std::max (worstStop, levelDb (f));
        EXPECT_LT (worstPass, limits[k].passDeviationDb) << s.name;
        EXPECT_LT (worstStop, limits[k].stopMaxDb) << s.name;
        // -6.02 dB is 20·log10(0.5), so the response must be at half amplitude at the host Nyquist
        // frequency.
        EXPECT_NEAR (levelDb (1.0), -6.02, 0.01) << s.name << ": cut-off at the host Nyquist frequency";
    }
}

TEST (OversamplingStages, RoundTripReturnsADelayedCopyOfBandLimitedInput)
{
    struct Case
    {
        double maxFrequency;  // cycles per host sample
        double tolerance;
    };
    // One row per group, in the table's order. insane2x, the short kernel, is held to a narrower
    // band and a looser tolerance.
    const Case cases[] = {
        { 0.2, 1e-7 },  // precise2x: 1.2e-9 measured
        { 0.1, 1e-6 },  // insane2x, a short kernel: 1.7e-8 measured
        { 0.2, 1e-8 }, { 0.2, 1e-8 }, { 0.2, 1e-8 }, { 0.2, 1e-8 },
    };
    for (std::size_t k = 0; k < std::size (groups); ++k)
    {
        auto s = build (groups[k], true);
        const auto left = bandLimitedNoise (3000, cases[k].maxFrequency, 11);
        const auto right = bandLimitedNoise (3000, cases[k].maxFrequency, 12);
        // Calls of 17 frames divide neither 32 nor 3000, so every run ends on a partial call.
        const auto r = run (s, interleave (left, right), 2, 17);
        // d is in host frames. The comparison below starts at 3·d + 200, which is frame 716 of
        // 3000 for precise4x with d = 172.
        const auto d = s.delay;
        for (int lane = 0; lane < 2; ++lane)
        {
            const auto out = channel (r.down, lane);
            const auto& in = lane == 0 ? left : right;
            // The reference is the input shifted right by the delay, with zeros in front of it.
            std::vector<double> delayed (out.size(), 0.0);
            for (std::size_t i = d; i < out.size(); ++i)
                delayed[i] = in[i - d];
            // Skip the start, where the input began abruptly.
            EXPECT_LT (maxDifference (out, delayed, 3 * d + 200, out.size()), cases[k].tolerance) << s.name;
        }
    }
}

// Results must be bit-identical whatever the call size: 32, 1 and 13 frames per call. Each size
// runs on its own freshly built stage, because a stage carries history from one call to the next.
TEST (OversamplingStages, BlockAndFrameByFrameProcessingAgree)
{
    for (const auto& g : groups)
    {
        for (bool stereo : { false, true })
        {
            const int lanes = stereo ? 2 : 1;
            auto a = build (g, stereo);
            auto b = build (g, stereo);
            auto c = build (g, stereo);
            const auto input = whiteNoise (700 * lanes, 5);
            const auto blockwise = run (a, input, lanes, 32);
            const auto framewise = run (b, input, lanes, 1);
            const auto odd = run (c, input, lanes, 13);
            EXPECT_EQ (blockwise.up, framewise.up) << a.name;
            EXPECT_EQ (blockwise.down, framewise.down) << a.name;
            EXPECT_EQ (blockwise.up, odd.up) << a.name;
            EXPECT_EQ (blockwise.down, odd.down) << a.name;

            // A call longer than 32 frames gives the same as calls of 32.
            auto d = build (g, stereo);
            // Both buffers are sized from input.size(), which already counts every lane, while
            // each call is given 700 frames.
            RoundTrip whole { std::vector<double> (input.size() * g.factor), std::vector<double> (input.size()) };
            d.up (input.data(), whole.up.data(), 700);
            d.down (whole.up.data(), whole.down.data(), 700);
            EXPECT_EQ (whole.up, blockwise.up) << d.name;
            EXPECT_EQ (whole.down, blockwise.down) << d.name;
        }
    }
}

TEST (OversamplingStages, TheWideKernelsGiveTheBaselineOutputBitForBit)
{
    // Each form runs on the baseline kernels and on the widest this processor has, in calls
    // that take the wide passes (32 frames), leave remainders (13) and take none (1).
    using vantel::simd::Level;
    // The detected level is the widest available; a processor that detects only sse2 has nothing
    // to compare against.
    const Level widest = vantel::simd::detected();
    if (widest == Level::sse2)
        GTEST_SKIP() << "this processor runs only the baseline";
    struct Limit
    {
        // Sets the level to avx2 when the test body returns, so later tests do not run under the
        // last limit set here.
        ~Limit() { vantel::simd::limitTo (Level::avx2); }
    } restore;
    for (const auto& g : groups)
        for (bool stereo : { false, true })
        {
            const int lanes = stereo ? 2 : 1;
            const auto input = whiteNoise (700 * lanes, 9);
            for (int chunk : { 32, 13, 1 })
            {
                // The level is set before each build, so each stage is both built and run under
                // the level being tested.
                vantel::simd::limitTo (Level::sse2);
                auto narrow = build (g, stereo);
                const auto baseline = run (narrow, input, lanes, chunk);
                vantel::simd::limitTo (widest);
                auto wide = build (g, stereo);
                const auto widened = run (wide, input, lanes, chunk);
                const std::string where = wide.name + ", calls of " + std::to_string (chunk);
                // Exact equality: the wide kernels must reproduce the baseline's rounding, not
                // just come close to it.
                EXPECT_EQ (widened.up, baseline.up) << where;
                EXPECT_EQ (widened.down, baseline.down) << where;
            }
        }
}

// A stage run on noise and then reset must give, bit for bit, what a fresh stage gives on the same
// input.
TEST (OversamplingStages, ResetReturnsToTheFreshState)
{
    for (const auto& g : groups)
    {
        auto used = build (g, true);
        auto fresh = build (g, true);
        run (used, whiteNoise (2 * 333, 3), 2, 32);
        used.reset();
        const auto input = interleave (constant (200, 0.7), constant (200, -0.3));
        const auto after = run (used, input, 2, 32);
        const auto expected = run (fresh, input, 2, 32);
        // Indices 0 and 1 are the left and right lanes of the first high-rate frame; both must be
        // exactly zero, as they are from a fresh stage.
        EXPECT_EQ (after.up[0], 0.0) << used.name << ": branch 0 reads a cleared frame";
        EXPECT_EQ (after.up[1], 0.0) << used.name;
        EXPECT_EQ (after.up, expected.up) << used.name;
        EXPECT_EQ (after.down, expected.down) << used.name;
    }
}
} // namespace

namespace
{
// Checks the sizes a half-band resampler records at init for four kernel lengths; 31 is the length
// the convolution test gives the clipper. In this table evenDelay equals (n − 3) / 4 in integer
// division: 47 gives 11 and 33 gives 7.
TEST (OversamplingStages, HalfbandRecordSizes)
{
    struct Case
    {
        uint32_t n, tapCount, historyLength, evenDelay;
    };
    const Case cases[] = { { 47, 24, 24, 11 }, { 33, 16, 17, 7 }, { 345, 172, 173, 85 }, { 31, 16, 16, 7 } };
    for (const auto& c : cases)
    {
        vantel::HalfbandResampler stereo, mono;
        stereo.initStereo (c.n, 1.0);
        stereo.setUpDecimator();
        mono.initMono (c.n, 2.0);
        mono.setUpDecimator();
        EXPECT_EQ (stereo.tapCount, c.tapCount) << c.n;
        EXPECT_EQ (stereo.historyLength, c.historyLength) << c.n;
        // The write position starts at the end of the history.
        EXPECT_EQ (stereo.writeIndex, static_cast<int32_t> (c.historyLength)) << c.n;
        EXPECT_EQ (stereo.evenDelay.length, c.evenDelay) << c.n;
        EXPECT_EQ (mono.evenDelayMono.length, c.evenDelay) << c.n;
        EXPECT_EQ (stereo.evenCentreGain, stereo.centreGain) << c.n;
        // With gain 2.0, the mono centre gain comes out at 1 within 2e-9.
        EXPECT_NEAR (mono.centreGain, 1.0, 2e-9) << c.n;
    }
}

// Shows how requested lengths become kernel lengths: a 4x request of 93 comes out as 97, and the
// limiter's 1025 with a trim of 128 comes out as 1025 − 2·128 = 769.
TEST (OversamplingStages, PolyphaseRecordSizes)
{
    vantel::PolyphaseInterpolator p4, p8, i4, limiter;
    p4.initStereo4x (689);
    p8.initMono8x (1377);
    i4.initStereo4x (93);
    limiter.initMono4x (1025, vantel::SincWindow::BlackmanHarris4, 128);
    struct Case
    {
        const vantel::PolyphaseInterpolator* stage;
        uint32_t kernelLength, historyLength, branchZero, otherBranches;
        const char* name;
    };
    // In every row, historyLength is the kernel length divided by the factor and rounded up. 689 /
    // 4 = 172.25 gives 173, and 1377 / 8 also gives 173. Each branch holds one fewer entry, 172.
    const Case cases[] = {
        { &p4, 689, 173, 172, 172, "689" }, { &p8, 1377, 173, 172, 172, "1377" },
        { &i4, 97, 25, 24, 24, "97" }, { &limiter, 769, 193, 192, 192, "769" },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (c.stage->kernelLength, c.kernelLength) << c.name;
        EXPECT_EQ (c.stage->historyLength, c.historyLength) << c.name;
        EXPECT_EQ (c.stage->branches[0].count, c.branchZero) << c.name;
        for (uint32_t p = 1; p < c.stage->factor(); ++p)
            EXPECT_EQ (c.stage->branches[p].count, c.otherBranches) << c.name;
        EXPECT_TRUE (c.stage->branchZeroIsDelay) << c.name;
        // The centre-gain check is left out for the trimmed limiter kernel.
        if (c.kernelLength != 769)
        {
            EXPECT_NEAR (c.stage->centreGain, 1.0, 1e-9) << c.name;
        }
        // A 4x stage keeps the three branches after branch 0 in one interleaved record, 3·172 =
        // 516 entries for 689 taps; an 8x stage keeps none.
        EXPECT_EQ (c.stage->interleaved.count, c.stage->factor() == 4 ? 3 * c.otherBranches : 0u) << c.name;
    }

    vantel::PolyphaseDecimator d4, d8, d97;
    d4.initStereo (689, 4);
    d8.initMono (1377, 8);
    d97.initStereo (97, 4);
    // In each case a decimator's tapCount is one less than its kernel length, while the 8x
    // decimator's history spans the full 1377.
    EXPECT_EQ (d4.tapCount, 688u);
    EXPECT_EQ (d8.tapCount, 1376u);
    EXPECT_EQ (d97.tapCount, 96u);
    EXPECT_EQ (d8.historyLength, 1377u);
    EXPECT_EQ (d8.factor, 8u);
}
} // namespace

namespace
{
using vantel::SincWindow;

// y[m] = Σ_k gain·h[k]·u[m + shift − k], with u the input x stuffed with factor − 1 zeros after
// every sample (u[factor·i] = x[i]).
std::vector<double> zeroStuffedConvolution (const double* h, uint32_t taps, int factor, double gain,
                                            const std::vector<double>& x, int shift)
{
    // Direct sum over every output and tap. A term counts only when its index lands on a multiple
    // of the factor inside x. With factor 2 and shift -1, output 5 at tap 2 gives j = 2, which
    // reads x[1]; tap 3 gives j = 1, a stuffed zero, and is skipped. Indices before 0 read as
    // zero, like input before the first call.
    std::vector<double> y (x.size() * static_cast<std::size_t> (factor), 0.0);
    for (int m = 0; m < static_cast<int> (y.size()); ++m)
        for (int k = 0; k < static_cast<int> (taps); ++k)
        {
            const int j = m + shift - k;
            if (j >= 0 && j % factor == 0 && j / factor < static_cast<int> (x.size()))
                y[static_cast<std::size_t> (m)] += gain * h[k] * x[static_cast<std::size_t> (j / factor)];
        }
    return y;
}

// d[n] = Σ_v h[v]·s[factor·n + shift − v]: the low-pass, keeping every factor-th frame.
std::vector<double> decimatedConvolution (const double* h, uint32_t taps, int factor,
                                          const std::vector<double>& s, int shift)
{
    // Output length is the input length divided by the factor, rounded down; samples outside s
    // count as zero.
    std::vector<double> d (s.size() / static_cast<std::size_t> (factor), 0.0);
    for (int n = 0; n < static_cast<int> (d.size()); ++n)
        for (int v = 0; v < static_cast<int> (taps); ++v)
        {
            // j is the high-rate input that tap v reads: with factor 4 and shift 0, output 3 at
            // tap 0 reads frame 12.
            const int j = factor * n + shift - v;
            if (j >= 0 && j < static_cast<int> (s.size()))
                d[static_cast<std::size_t> (n)] += h[v] * s[static_cast<std::size_t> (j)];
        }
    return d;
}

// Every stage against its definition, to rounding: the interpolator is the kernel times the
// factor run over the zero-stuffed input, the decimator the kernel run over its input and kept
// every factor-th frame. A single misplaced, dropped or mis-scaled tap shows here, where the
// level and round-trip tests above have to allow for the filters' own ripple.
TEST (OversamplingStages, StagesAreTheirKernelsConvolution)
{
    struct Case
    {
        const char* name;
        int factor;
        uint32_t requested;  // kernel length; for the 4x builders the requested length
        uint32_t kernelLength;
        SincWindow window;
        uint32_t trim;
        int upShift;    // where the interpolator's output sits on the plain convolution
        int downShift;  // the newest input a decimator output may use, from factor·n
        bool withDecimator;
    };
    // A half-band interpolator puts the centre-tap branch first in each output pair: with an odd
    // centre index that is one high-rate frame behind the plain convolution. A decimator's even
    // delay lines its centre term up with the newest odd frame; with an even centre index the
    // kernel's first tap (exactly 0) reaches one frame further.
    const Case cases[] = {
        { "precise2x", 2, 47, 47, SincWindow::BlackmanHarris7, 0, -1, 1, true },
        { "insane2x", 2, 33, 33, SincWindow::BlackmanHarris7, 0, 0, 2, true },
        { "eco2x", 2, 345, 345, SincWindow::BlackmanHarris7, 0, 0, 2, true },
        { "clipper 2x", 2, 31, 31, SincWindow::BlackmanHarris7, 0, -1, 1, true },
        { "precise4x", 4, 689, 689, SincWindow::BlackmanHarris7, 0, 0, 0, true },
        { "insane8x", 8, 1377, 1377, SincWindow::BlackmanHarris7, 0, 0, 0, true },
        { "insane4x", 4, 93, 97, SincWindow::BlackmanHarris7, 0, 0, 0, true },
        { "output limiter 4x", 4, 1025, 769, SincWindow::BlackmanHarris4, 128, 0, 0, false },
    };
    // 300 host frames per lane; the 1e-12 tolerance allows only rounding differences.
    constexpr std::size_t frames = 300;
    constexpr double tolerance = 1e-12;
    for (const auto& c : cases)
    {
        // Designs the kernel at kernelLength + 2·trim taps, which is 769 + 256 = 1025 for the
        // limiter. The references read its first kernelLength taps, and the unique_ptr releases
        // the array with delete[].
        const std::unique_ptr<double[]> h (vantel::designWindowedSincKernel (c.kernelLength + 2 * c.trim, c.window, c.trim, 2.0 * c.factor));
        const auto left = whiteNoise (frames, 21);
        const auto right = whiteNoise (frames, 22, 0.5);
        // The decimators get their own high-rate noise rather than the interpolator's output, so
        // each stage is checked against its own definition.
        const auto highLeft = whiteNoise (frames * c.factor, 23);
        const auto highRight = whiteNoise (frames * c.factor, 24, 0.5);

        for (bool stereo : { false, true })
        {
            if (stereo && c.trim != 0)
                continue;  // the stereo 4x builder takes neither a window nor a trim
            const std::string where = std::string (c.name) + (stereo ? " stereo" : " mono");
            std::vector<double> up ((stereo ? 2 : 1) * frames * c.factor), down ((stereo ? 2 : 1) * frames);
            const auto in = stereo ? interleave (left, right) : left;
            const auto highIn = stereo ? interleave (highLeft, highRight) : highLeft;
            const int n = static_cast<int> (frames);
            // Half-band stages are built with the requested length, which equals the kernel length
            // in every factor-2 row.
            if (c.factor == 2)
            {
                vantel::HalfbandResampler u, d;
                stereo ? u.initStereo (c.requested, 2.0) : u.initMono (c.requested, 2.0);
                stereo ? d.initStereo (c.requested, 1.0) : d.initMono (c.requested, 1.0);
                d.setUpDecimator();
                stereo ? u.upsampleStereo (in.data(), up.data(), n) : u.upsampleMono (in.data(), up.data(), n);
                stereo ? d.downsampleStereo (highIn.data(), down.data(), n) : d.downsampleMono (highIn.data(), down.data(), n);
            }
            else
            {
                vantel::PolyphaseInterpolator u;
                if (c.factor == 8)
                    stereo ? u.initStereo8x (c.requested) : u.initMono8x (c.requested);
                else if (stereo)
                    u.initStereo4x (c.requested);
                else
                    u.initMono4x (c.requested, c.window, c.trim);
                stereo ? u.upsampleStereo (in.data(), up.data(), n) : u.upsampleMono (in.data(), up.data(), n);
                // The output limiter row has no decimator, so its down buffer is neither filled
                // nor checked.
                if (c.withDecimator)
                {
                    vantel::PolyphaseDecimator d;
                    stereo ? d.initStereo (c.kernelLength, c.factor) : d.initMono (c.kernelLength, c.factor);
                    stereo ? d.downsampleStereo (highIn.data(), down.data(), n) : d.downsampleMono (highIn.data(), down.data(), n);
                }
            }

            for (int lane = 0; lane < (stereo ? 2 : 1); ++lane)
            {
                const auto& x = lane == 0 ? left : right;
                const auto& s = lane == 0 ? highLeft : highRight;
                const auto gotUp = stereo ? channel (up, lane) : up;
                // The reference gain is the factor; for factor 2 this matches the interpolator
                // built with gain 2.0.
                const auto expectedUp = zeroStuffedConvolution (h.get(), c.kernelLength, c.factor, c.factor, x, c.upShift);
                // Compared from frame 0, so the start-up, where the reference treats earlier input
                // as zero, must match as well.
                EXPECT_LT (maxDifference (gotUp, expectedUp, 0, gotUp.size()), tolerance) << where << " up, lane " << lane;
                if (! c.withDecimator)
                    continue;
                const auto gotDown = stereo ? channel (down, lane) : down;
                const auto expectedDown = decimatedConvolution (h.get(), c.kernelLength, c.factor, s, c.downShift);
                EXPECT_LT (maxDifference (gotDown, expectedDown, 0, gotDown.size()), tolerance) << where << " down, lane " << lane;
            }
        }
    }
}
} // namespace
