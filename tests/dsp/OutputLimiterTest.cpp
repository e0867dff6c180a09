#include "dsp/output/OutputLimiter.h"

#include "EngineHelpers.h"
#include "IdealTruePeak.h"
#include "SignalHelpers.h"
#include "SimdLevels.h"
#include "tools/common/Programme.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
using vantel::OutputLimiter;

using testsignals::pi;
using enginetest::eco;
using enginetest::insane;
using enginetest::lowLatency;
using enginetest::precise;

double dbToGain (double db) { return std::pow (10.0, db / 20.0); }
double gainToDb (double g) { return 20.0 * std::log10 (g); }

std::unique_ptr<OutputLimiter> makeLimiter (double rate, int32_t quality, int32_t mode, double ceiling)
{
    auto lim = std::make_unique<OutputLimiter>();
    lim->limitMode = mode;
    lim->ceiling = ceiling;
    lim->prepare (rate);
    lim->quality = quality;
    lim->reset();
    return lim;
}

std::vector<double> run (OutputLimiter& lim, const std::vector<double>& in)
{
    std::vector<double> out (in.size());
    for (size_t i = 0; i < in.size(); ++i)
        out[i] = lim.processSample (in[i]);
    return out;
}

// Windowed-sinc low-pass (Blackman-Harris, +-64 taps) at `cutoff` cycles per sample.
std::vector<double> lowPass (const std::vector<double>& x, double cutoff)
{
    constexpr int half = 64;
    std::vector<double> h (2 * half + 1);
    for (int k = -half; k <= half; ++k)
    {
        const double u = static_cast<double> (k + half) / (2.0 * half);
        const double w = 0.35875 - 0.48829 * std::cos (2 * pi * u) + 0.14128 * std::cos (4 * pi * u) - 0.01168 * std::cos (6 * pi * u);
        h[static_cast<size_t> (k + half)] = (k == 0 ? 2.0 * cutoff : std::sin (2 * pi * cutoff * k) / (pi * k)) * w;
    }
    std::vector<double> y (x.size(), 0.0);
    for (size_t i = 0; i < x.size(); ++i)
        for (int k = -half; k <= half; ++k)
        {
            const long j = static_cast<long> (i) + k;
            if (j >= 0 && j < static_cast<long> (x.size()))
                y[i] += x[static_cast<size_t> (j)] * h[static_cast<size_t> (k + half)];
        }
    return y;
}

void normalise (std::vector<double>& x)
{
    double peak = 0.0;
    for (double v : x)
        peak = std::max (peak, std::fabs (v));
    for (double& v : x)
        v /= peak;
}

// Cut-off of the test material's band limit, in cycles per sample (19.4 kHz at 44.1 kHz); the
// filter's transition ends by 0.47. Closer to the Nyquist frequency the true peak is not well
// defined: every band-limited interpolation has its own transition band there (the limiter's
// is flat to 0.487), and on material with strong content up to the Nyquist frequency
// interpolations of different lengths read peaks up to 0.1 dB apart.
constexpr double materialBandEdge = 0.44;

// Programme-like test material: the left channel of the shared groove (the seed picking its
// drums' noise), band-limited as recorded material is, normalised to a sample peak of 1.
std::vector<double> limiterProgramme (double rate, double seconds, uint32_t seed)
{
    auto x = lowPass (vantel::programme::groove (rate, static_cast<size_t> (seconds * rate), seed).left, materialBandEdge);
    normalise (x);
    return x;
}

// Material with strong content near the Nyquist frequency: the programme above with hi-hat-like
// noise bursts between 0.36 and 0.44 of the rate (up to 19.4 kHz at 44.1 kHz) and a tone at
// 0.45 of the rate swelling in and out, where peaks rise far above the samples around them.
std::vector<double> nearNyquist (double rate, double seconds, uint32_t seed)
{
    auto x = limiterProgramme (rate, seconds, seed);
    std::mt19937 rng (seed + 1);
    std::normal_distribution<double> noise (0.0, 1.0);
    std::vector<double> bursts (x.size());
    const double beat = 0.125 * rate;
    double envelope = 0.0;
    for (size_t i = 0; i < bursts.size(); ++i)
    {
        if (std::fmod (static_cast<double> (i), beat) < 1.0)
            envelope = 1.0;
        envelope *= std::exp (-1.0 / (0.02 * rate));
        bursts[i] = noise (rng) * envelope;
    }
    const auto high = lowPass (bursts, materialBandEdge);
    const auto low = lowPass (bursts, 0.36);
    for (size_t i = 0; i < x.size(); ++i)
    {
        const double t = static_cast<double> (i) / rate;
        x[i] = 0.6 * x[i] + 0.9 * (high[i] - low[i]) + 0.35 * std::sin (2 * pi * 0.45 * static_cast<double> (i)) * (0.5 + 0.5 * std::sin (2 * pi * 1.3 * t));
    }
    normalise (x);
    return x;
}

// True peak by the ideal band-limited reading the ceiling is held to.
double truePeak16x (const std::vector<double>& x)
{
    return truepeak::idealTruePeak (x).peak;
}

// ---------------------------------------------------------------------------------------------
// Latency

TEST (OutputLimiter, LatencyPerRate)
{
    const struct { double rate; uint32_t latency; } cases[] = {
        { 44100.0, 157 }, { 48000.0, 164 }, { 88200.0, 217 }, { 96000.0, 220 }, { 176400.0, 241 }, { 192000.0, 246 } };
    for (const auto& c : cases)
    {
        auto lim = makeLimiter (c.rate, precise, OutputLimiter::pcm, 1.0);
        EXPECT_EQ (lim->latency(), c.latency) << c.rate;
    }
}

TEST (OutputLimiter, ImpulseComesOutAfterTheLatencyInEveryModeAndQuality)
{
    const struct { double rate; int32_t quality; int32_t mode; } cases[] = {
        { 44100.0, precise, OutputLimiter::pcm },   { 44100.0, precise, OutputLimiter::off },
        { 44100.0, eco, OutputLimiter::truePeak },  { 44100.0, precise, OutputLimiter::truePeak },
        { 48000.0, insane, OutputLimiter::truePeak }, { 96000.0, precise, OutputLimiter::truePeak },
        { 192000.0, eco, OutputLimiter::pcm },
    };
    for (const auto& c : cases)
    {
        auto lim = makeLimiter (c.rate, c.quality, c.mode, 0.9);
        std::vector<double> in (600, 0.0);
        in[10] = 0.25;
        const auto out = run (*lim, in);
        const auto peakAt = std::max_element (out.begin(), out.end(), [] (double a, double b) { return std::fabs (a) < std::fabs (b); }) - out.begin();
        EXPECT_EQ (peakAt, 10 + static_cast<long> (lim->latency())) << c.rate << " q" << c.quality << " m" << c.mode;
        EXPECT_NEAR (out[static_cast<size_t> (peakAt)], 0.25, 1e-12);
    }
}

// ---------------------------------------------------------------------------------------------
// "PCM" and "Off"

TEST (OutputLimiter, PcmClipsAtTheCeilingAndHoldsTheOverIndicator)
{
    auto lim = makeLimiter (44100.0, precise, OutputLimiter::pcm, 0.5);
    const uint32_t latency = lim->latency();
    const uint32_t hold = static_cast<uint32_t> (std::floor (0.15 * 44100.0));
    const struct { double in; double out; bool over; } cases[] = { { 0.8, 0.5, true }, { -0.8, -0.5, true }, { 0.5, 0.5, true }, { 0.49, 0.49, false } };
    for (const auto& c : cases)
    {
        lim->reset();
        double y = 0.0;
        for (uint32_t i = 0; i <= latency; ++i)
            y = lim->processSample (i == 0 ? c.in : 0.0);
        EXPECT_EQ (y, c.out) << c.in;
        EXPECT_EQ (lim->overFlag, c.over) << c.in;
    }

    // The indicator clears on the hold-th call after the last clipped sample.
    lim->reset();
    for (uint32_t i = 0; i <= latency; ++i)
        lim->processSample (i == 0 ? 0.8 : 0.0);
    for (uint32_t i = 1; i < hold; ++i)
    {
        lim->processSample (0.0);
        ASSERT_TRUE (lim->overFlag) << i;
    }
    lim->processSample (0.0);
    EXPECT_FALSE (lim->overFlag);
}

TEST (OutputLimiter, PcmHoldsSamplePeaksAtTheCeilingExactly)
{
    for (double rate : { 44100.0, 48000.0 })
    {
        const double ceiling = dbToGain (-1.0);
        auto lim = makeLimiter (rate, precise, OutputLimiter::pcm, ceiling);
        auto in = limiterProgramme (rate, 2.0, 7);
        for (double& v : in)
            v *= dbToGain (12.0);
        const auto out = run (*lim, in);
        double peak = 0.0;
        for (double v : out)
            peak = std::max (peak, std::fabs (v));
        EXPECT_EQ (peak, ceiling) << rate;
    }
}

TEST (OutputLimiter, OffPassesUnchangedAndStillFlagsOvers)
{
    auto lim = makeLimiter (48000.0, precise, OutputLimiter::off, dbToGain (-0.01));
    auto in = limiterProgramme (48000.0, 0.5, 3);
    for (double& v : in)
        v *= 2.0;
    bool flagged = false;
    std::vector<double> out (in.size());
    for (size_t i = 0; i < in.size(); ++i)
    {
        out[i] = lim->processSample (in[i]);
        flagged = flagged || lim->overFlag;
    }
    const uint32_t latency = lim->latency();
    for (size_t i = latency; i < in.size(); ++i)
        ASSERT_EQ (out[i], in[i - latency]) << i;
    EXPECT_TRUE (flagged);
}

// ---------------------------------------------------------------------------------------------
// "True Peak"

TEST (OutputLimiter, TruePeakHoldsTheCeilingOnProgrammeDrivenIntoIt)
{
    // By the ideal reading the output stays at or under the ceiling, and the margin below it is
    // not exceeded by much: the limiter still limits to near its target.
    const double ceilingDb = -1.0;
    const double targetDb = ceilingDb - OutputLimiter::truePeakMarginDb;
    const struct { const char* name; std::vector<double> (*material) (double, double, uint32_t); } materials[] = {
        { "programme", limiterProgramme }, { "near Nyquist", nearNyquist } };
    for (const auto& m : materials)
    {
        double worst = -100.0;
        for (double rate : { 44100.0, 192000.0 })
        {
            const auto material = m.material (rate, 2.0, 11);
            for (int32_t quality : { eco, precise, insane })
                for (double driveDb : { 6.0, 12.0 })
                {
                    auto lim = makeLimiter (rate, quality, OutputLimiter::truePeak, dbToGain (ceilingDb));
                    auto in = material;
                    for (double& v : in)
                        v *= dbToGain (driveDb + ceilingDb);
                    const auto out = run (*lim, in);
                    const double tp = gainToDb (truePeak16x (out));
                    worst = std::max (worst, tp);
                    EXPECT_LE (tp, ceilingDb) << m.name << " " << rate << " q" << quality << " +" << driveDb << " dB";
                    EXPECT_GE (tp, targetDb - 0.05) << m.name << " " << rate << " q" << quality << " +" << driveDb << " dB";
                }
        }
        std::printf ("%s: worst true peak seen %.4f dBTP (ceiling %.1f, target %.1f)\n", m.name, worst, ceilingDb, targetDb);
    }
}

TEST (OutputLimiter, TruePeakLeavesMaterialBelowTheCeilingUntouched)
{
    // Peaks between samples that stay just under the ceiling less its margin write no dip: the
    // output is the input, delayed.
    for (double rate : { 44100.0, 48000.0 })
        for (int32_t quality : { eco, precise, insane })
        {
            // Faded in and out: an abrupt start has content right up to the Nyquist frequency,
            // where the true peak is not well defined.
            auto in = nearNyquist (rate, 1.0, 4);
            const size_t fade = static_cast<size_t> (0.01 * rate);
            for (size_t i = 0; i < fade; ++i)
            {
                const double w = 0.5 - 0.5 * std::cos (pi * static_cast<double> (i) / static_cast<double> (fade));
                in[i] *= w;
                in[in.size() - 1 - i] *= w;
            }
            const double scale = dbToGain (-1.0 - OutputLimiter::truePeakMarginDb - 0.005) / truePeak16x (in);
            for (double& v : in)
                v *= scale;
            auto lim = makeLimiter (rate, quality, OutputLimiter::truePeak, dbToGain (-1.0));
            const auto out = run (*lim, in);
            const uint32_t latency = lim->latency();
            for (size_t i = latency; i < in.size(); ++i)
                ASSERT_NEAR (out[i], in[i - latency], 1e-12) << rate << " q" << quality << " at " << i;
        }
}

TEST (OutputLimiter, TruePeakHoldsTheCeilingOnInterSamplePeakSines)
{
    // Sines at fs/4, fs/6 and fs/8 whose sample peaks sit well below their true peak of +3 dBTP.
    const struct { double fraction; double phaseDegrees; } cases[] = { { 4, 0 }, { 4, 45 }, { 6, 60 }, { 8, 67.5 } };
    const double ceiling = dbToGain (-1.0);
    for (double rate : { 44100.0, 48000.0 })
        for (const auto& c : cases)
            for (int32_t quality : { eco, precise, insane })
            {
                auto lim = makeLimiter (rate, quality, OutputLimiter::truePeak, ceiling);
                // Faded in and out over 10 ms and followed by silence, so that neither the input
                // nor the output is cut off while sounding (a cut has content up to the Nyquist
                // frequency, whose ringing the ideal reading counts).
                const auto sounding = static_cast<size_t> (0.5 * rate);
                const double fade = 0.01 * rate;
                std::vector<double> in (sounding + lim->latency() + 1000, 0.0);
                for (size_t i = 0; i < sounding; ++i)
                {
                    const double edge = std::min ({ 1.0, static_cast<double> (i) / fade, static_cast<double> (sounding - 1 - i) / fade });
                    in[i] = 1.41 * std::sin (2 * pi * static_cast<double> (i) / c.fraction + c.phaseDegrees * pi / 180.0)
                          * (0.5 - 0.5 * std::cos (pi * edge));
                }
                EXPECT_NEAR (gainToDb (truePeak16x (in)), 2.99, 0.02); // the measure itself
                const auto out = run (*lim, in);
                const double tp = gainToDb (truePeak16x (out));
                std::printf ("fs/%g at %g Hz, %g degrees, q%d: %.4f dBTP\n", c.fraction, rate, c.phaseDegrees, quality, tp);
                EXPECT_LE (tp, -1.0) << rate << " fs/" << c.fraction << " q" << quality;
                // Limited to the ceiling less its margin, not far below that.
                EXPECT_GE (tp, -1.0 - OutputLimiter::truePeakMarginDb - 0.15) << rate << " fs/" << c.fraction << " q" << quality;
            }
}

TEST (OutputLimiter, IsolatedPeakIsCutToTheCeilingInEco)
{
    const double rate = 44100.0;
    auto lim = makeLimiter (rate, eco, OutputLimiter::truePeak, 0.5);
    std::vector<double> in (800, 0.0);
    in[300] = 1.0;
    const auto out = run (*lim, in);
    const double y = out[300 + lim->latency()];
    EXPECT_LE (y, 0.5 * OutputLimiter::truePeakMarginGain + 1e-9);
    EXPECT_GT (y, 0.45 * OutputLimiter::truePeakMarginGain);
}

TEST (OutputLimiter, DipDepthBringsTheEstimatedPeakToTheCeiling)
{
    const double c = 0.5;
    const struct { const char* name; double truePeak, samplePeak, expected; } cases[] = {
        { "peak on a sample", 1.0, 1.0, 0.5 },
        { "peak at the ceiling", 0.5, 0.5, 1.0 },
        { "peak between samples", 1.0, 0.2, 0.5 / (1.0 + 0.02 * 0.8) },
        { "no sample near the peak", 2.0, 0.0, 0.5 / (2.0 * 1.02) },
    };
    for (const auto& k : cases)
    {
        const double r = OutputLimiter::dipDepth (k.truePeak, k.samplePeak, c, false);
        EXPECT_GT (r, 0.0) << k.name;
        EXPECT_LE (r, 1.0) << k.name;
        EXPECT_NEAR (r, k.expected, 1e-12) << k.name;
    }
}

TEST (OutputLimiter, HeavyNoiseKeepsPolarityAndCeiling)
{
    // Loud white noise makes the windowed share of a phase sum small or of the opposite sign
    // often; the gain must still stay positive and the output at the ceiling.
    for (int32_t quality : { eco, precise, insane })
    {
        const double ceiling = 0.25;
        auto lim = makeLimiter (48000.0, quality, OutputLimiter::truePeak, ceiling);
        std::mt19937 rng (5);
        std::normal_distribution<double> noise (0.0, 3.0);
        std::vector<double> in (48000);
        for (double& v : in)
            v = noise (rng);
        const auto out = run (*lim, in);
        const uint32_t latency = lim->latency();
        double peak = 0.0;
        for (size_t i = latency; i < in.size(); ++i)
        {
            const double x = in[i - latency];
            ASSERT_FALSE (out[i] * x < 0.0) << "polarity flipped at " << i << " q" << quality;
            peak = std::max (peak, std::fabs (out[i]));
        }
        EXPECT_LE (peak, ceiling * 1.005) << quality;
    }
}

TEST (OutputLimiter, FarLoudSampleWithTinyNeighboursKeepsPolarityAndCeiling)
{
    // A sample 52 dB over the ceiling lifts the interpolated phases of samples 50 away above the
    // ceiling through the kernel's far taps, while the part of those phase sums that a dip can
    // reach is tiny or of the other sign: the dip depth formula then gives a negative factor.
    const double ceiling = 0.5;
    for (int32_t quality : { eco, precise, insane })
        for (double small : { 0.01, -0.01, 0.1, -0.1 })
        {
            auto lim = makeLimiter (44100.0, quality, OutputLimiter::truePeak, ceiling);
            std::vector<double> in (2000, 0.0);
            in[500] = 200.0;
            in[550] = small;
            const auto out = run (*lim, in);
            const uint32_t latency = lim->latency();
            for (size_t i = latency; i < in.size(); ++i)
            {
                ASSERT_FALSE (out[i] * in[i - latency] < 0.0) << "polarity flipped at " << i << " q" << quality;
                ASSERT_LE (std::fabs (out[i]), ceiling) << i << " q" << quality << " small " << small;
            }
            EXPECT_NE (out[550 + latency], 0.0);
        }
}

// ---------------------------------------------------------------------------------------------
// Mode changes and "Low Latency"

TEST (OutputLimiter, SwitchingToTruePeakFadesOverAFifteenthOfASecond)
{
    const double rate = 48000.0;
    auto lim = makeLimiter (rate, precise, OutputLimiter::pcm, 0.9);
    const uint32_t fade = static_cast<uint32_t> (std::floor (0.15 * rate + 0.5));
    lim->limitMode = OutputLimiter::truePeak;
    for (uint32_t i = 1; i <= fade; ++i)
    {
        lim->processSample (0.1);
        ASSERT_EQ (lim->modeFade.position, i);
    }
    lim->processSample (0.1);
    EXPECT_EQ (lim->modeFade.position, fade);

    // A reset jumps straight to the new mode.
    lim->limitMode = OutputLimiter::pcm;
    lim->processSample (0.1);
    EXPECT_EQ (lim->modeFade.position, fade - 1);
    lim->reset();
    EXPECT_EQ (lim->modeFade.position, 0u);
}

TEST (OutputLimiter, LowLatencyIsUndelayedAndClipsInPcmAndTruePeak)
{
    // "True Peak" has no look-ahead here: it holds its ceiling by clipping, instead of letting
    // everything through.
    const struct { int32_t mode; double in; double out; } cases[] = {
        { OutputLimiter::pcm, 0.8, 0.5 }, { OutputLimiter::pcm, -0.3, -0.3 },
        { OutputLimiter::truePeak, 0.8, 0.5 }, { OutputLimiter::truePeak, -0.9, -0.5 },
        { OutputLimiter::truePeak, 0.3, 0.3 }, { OutputLimiter::off, 0.8, 0.8 } };
    for (const auto& c : cases)
    {
        auto lim = makeLimiter (44100.0, lowLatency, c.mode, 0.5);
        // From the first sample after a reset: no fade from silence in "True Peak".
        EXPECT_EQ (lim->processSample (c.in), c.out) << c.mode;
        EXPECT_EQ (lim->processSample (c.in), c.out) << c.mode;
    }
}

// ---------------------------------------------------------------------------------------------
// Runs of samples

// The engine hands each limiter a chunk of one channel at a time, its samples interleaved with
// the other channel's. Every instruction set this processor runs must give, run by run, what the
// baseline gives one sample at a time: the output, the gain-reduction meter and the over
// indicator, in every quality, through mode changes and their fades, in runs shorter and longer
// than a chunk.
TEST (OutputLimiter, RunsGiveWhatSingleSamplesGiveOnEveryInstructionSet)
{
    using vantel::simd::Level;
    struct Reading
    {
        std::vector<double> out, meter;
        std::vector<bool> over;
    };

    const double rate = 48000.0;
    auto in = nearNyquist (rate, 0.8, 31);
    for (double& v : in)
        v *= 1.6;
    // Mode changes at these samples: two land within the 0.15 s fades of the ones before, the
    // last after "PCM" has come to rest.
    const struct { size_t at; int32_t mode; } changes[] = {
        { 0, OutputLimiter::truePeak }, { 9000, OutputLimiter::pcm }, { 12000, OutputLimiter::truePeak },
        { 21000, OutputLimiter::off }, { 24000, OutputLimiter::truePeak }, { 28000, OutputLimiter::pcm },
        { 36000, OutputLimiter::truePeak } };
    const uint32_t runLengths[] = { 32, 7, 1, 45, 32, 13, 2, 32, 3 };

    // Each limiter sees the same runs; `singly` feeds a run's samples one by one.
    const auto render = [&] (int32_t quality, bool singly) {
        auto lim = makeLimiter (rate, quality, changes[0].mode, dbToGain (-1.0));
        Reading r;
        std::vector<double> frames (2 * in.size(), -7.0);  // the other channel's samples between
        for (size_t i = 0; i < in.size(); ++i)
            frames[2 * i] = in[i];
        size_t next = 0, k = 0;
        for (size_t start = 0; start < in.size(); ++k)
        {
            if (next < std::size (changes) && changes[next].at == start)
                lim->limitMode = changes[next++].mode;
            const size_t end = next < std::size (changes) ? changes[next].at : in.size();
            const auto n = static_cast<uint32_t> (std::min<size_t> (runLengths[k % std::size (runLengths)], end - start));
            if (singly)
                for (uint32_t j = 0; j < n; ++j)
                    frames[2 * (start + j)] = lim->processSample (frames[2 * (start + j)]);
            else
                lim->processBlock (frames.data() + 2 * start, 2, n);
            start += n;
            r.meter.push_back (lim->gainReductionDb());
            r.over.push_back (lim->overFlag);
        }
        for (size_t i = 0; i < in.size(); ++i)
        {
            EXPECT_EQ (frames[2 * i + 1], -7.0);
            r.out.push_back (frames[2 * i]);
        }
        return r;
    };

    for (int32_t quality : { eco, precise, insane, lowLatency })
    {
        Reading baseline;
        {
            const simdlevels::ScopedLimit limit (Level::sse2);
            baseline = render (quality, true);
        }
        double deepest = 0.0;
        for (double m : baseline.meter)
            deepest = std::min (deepest, m);
        if (quality != lowLatency)
        {
            EXPECT_LT (deepest, -1.0) << quality;  // the dips are at work
        }
        for (Level level : simdlevels::runnable())
        {
            const simdlevels::ScopedLimit limit (level);
            const Reading runs = render (quality, false);
            const std::string where = std::to_string (quality) + ", " + vantel::simd::name (level);
            EXPECT_EQ (runs.out, baseline.out) << where;
            EXPECT_EQ (runs.meter, baseline.meter) << where;
            EXPECT_EQ (runs.over, baseline.over) << where;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Gain-reduction meter

TEST (OutputLimiter, GainReductionMeterAtRestAndUnderSteadyReduction)
{
    {
        auto lim = makeLimiter (44100.0, precise, OutputLimiter::pcm, 0.9);
        run (*lim, std::vector<double> (4410, 0.1));
        EXPECT_NEAR (lim->gainReductionDb(), 0.0, 1e-12);
    }
    {
        auto lim = makeLimiter (44100.0, precise, OutputLimiter::truePeak, 0.9);
        run (*lim, std::vector<double> (44100, 0.1));
        EXPECT_NEAR (lim->gainReductionDb(), -0.0528, 0.002);
    }
    for (double range : { 3.0, 24.0 })
    {
        auto lim = makeLimiter (44100.0, precise, OutputLimiter::pcm, 0.5);
        lim->meterRange = range;
        run (*lim, std::vector<double> (44100, 1.0));
        EXPECT_NEAR (lim->gainReductionDb(), -6.02, 0.05) << range;
    }
}

} // namespace
