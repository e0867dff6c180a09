#include "dsp/core/SimdLevel.h"
#include "dsp/modules/ClipperChannelStage.h"
#include "dsp/modules/ClipperDesign.h"
#include "dsp/modules/ClipperKernels.h"
#include "dsp/modules/ClipperStage.h"
#include "dsp/modules/LevelMath.h"
#include "dsp/modules/ModuleChain.h"

#include "SignalHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

using namespace vantel;

namespace
{
/** Processing results: samples (interleaved for the stereo stage) and gains. */
struct Output
{
    std::vector<double> samples, gains;
};

/** Runs interleaved stereo frames through a stereo stage in blocks of `blockSize` frames. */
Output run (ClipperStage& stage, const std::vector<double>& frames, int blockSize = 32)
{
    Output out;
    const int count = (int) frames.size() / 2;
    for (int start = 0; start < count; start += blockSize)
    {
        const int n = std::min (blockSize, count - start);
        SampleBlock block {}, gains {};
        block.count = gains.count = n;
        std::copy (frames.begin() + 2 * start, frames.begin() + 2 * (start + n), block.data);
        stage.process (block, gains);
        EXPECT_EQ (gains.count, n);
        out.samples.insert (out.samples.end(), block.data, block.data + 2 * n);
        out.gains.insert (out.gains.end(), gains.data, gains.data + 2 * n);
    }
    return out;
}

/** Runs one channel through a per-channel stage. */
Output run (ClipperChannelStage& stage, const std::vector<double>& samples, int blockSize = 32)
{
    Output out;
    const int count = (int) samples.size();
    for (int start = 0; start < count; start += blockSize)
    {
        const int n = std::min (blockSize, count - start);
        MonoSampleBlock block {}, gains {};
        block.count = gains.count = n;
        std::copy (samples.begin() + start, samples.begin() + start + n, block.data);
        stage.process (block, gains);
        EXPECT_EQ (gains.count, n);
        out.samples.insert (out.samples.end(), block.data, block.data + n);
        out.gains.insert (out.gains.end(), gains.data, gains.data + n);
    }
    return out;
}

/** Runs samples (interleaved frames for the stereo stage) straight through a stage's core,
    without its own resampling: the clip at its processing rate. */
template <typename Stage>
Output runCore (Stage& stage, const std::vector<double>& samples)
{
    Output out;
    constexpr int lanes = std::is_same_v<Stage, ClipperStage> ? 2 : 1;
    using Block = std::conditional_t<lanes == 2, SampleBlock, MonoSampleBlock>;
    const int count = (int) samples.size() / lanes;
    for (int start = 0; start < count; start += 32)
    {
        const int n = std::min (32, count - start);
        Block block {}, gains {};
        block.count = n;
        std::copy (samples.begin() + lanes * start, samples.begin() + lanes * (start + n), block.data);
        stage.clipBlock (block, gains);
        EXPECT_EQ (gains.count, n);
        out.samples.insert (out.samples.end(), block.data, block.data + lanes * n);
        out.gains.insert (out.gains.end(), gains.data, gains.data + lanes * n);
    }
    return out;
}

/** Clipper settings for one case. */
struct Settings
{
    int32_t mode = ClipperStage::modeBrickWall;
    double separation = 0.0;
    double thresholdDb = 0.0;
    double kneeDb = 6.0;
    bool eco = false;
    bool linked = true;
};

template <typename Stage>
std::unique_ptr<Stage> makeStage (bool ownOversampling, const Settings& s, double chainRate = 48000.0)
{
    auto stage = std::make_unique<Stage> (ownOversampling);
    stage->prepare (chainRate, s.eco);
    stage->reset();
    stage->mode = s.mode;
    stage->separation = s.separation;
    if constexpr (std::is_same_v<Stage, ClipperStage>)
    {
        stage->setThreshold (dbToGain (s.thresholdDb), dbToGain (s.thresholdDb), dbToGain (s.kneeDb));
        stage->linked = s.linked;
    }
    else
    {
        stage->setThreshold (dbToGain (s.thresholdDb), dbToGain (s.kneeDb));
    }
    return stage;
}

/** The engine tests' programme in stereo with a low tone under it (in phase on the left,
    inverted on the right), times `gain`. */
std::vector<double> stereoProgramme (std::size_t frames, double maxFrequency, double gain)
{
    auto left = testsignals::loudProgramme (frames, 7, 3.0, maxFrequency);
    auto right = testsignals::loudProgramme (frames, 8, 3.0, maxFrequency);
    const auto bass = testsignals::sine (frames, 55.0, 48000.0, 0.5);
    for (std::size_t i = 0; i < frames; ++i)
    {
        left[i] = gain * (left[i] + bass[i]);
        right[i] = gain * (right[i] - bass[i]);
    }
    return testsignals::interleave (left, right);
}

double largest (const std::vector<double>& x, std::size_t from = 0)
{
    double m = 0.0;
    for (std::size_t i = from; i < x.size(); ++i)
        m = std::max (m, std::fabs (x[i]));
    return m;
}

/** Amplitude of the component at `frequency` (cycles per sample) of x[from..], by correlation. */
double amplitudeAt (const std::vector<double>& x, double frequency, std::size_t from, std::size_t stride = 1)
{
    std::complex<double> sum = 0.0;
    std::size_t n = 0;
    for (std::size_t i = from; i * stride < x.size(); ++i, ++n)
        sum += x[i * stride] * std::polar (1.0, -2.0 * testsignals::pi * frequency * (double) i);
    return 2.0 * std::abs (sum) / (double) n;
}
} // namespace

TEST (ClipperTest, LatencyIsThatOfTheOwnResampling)
{
    EXPECT_EQ (ClipperStage (false).latency(), 0);
    EXPECT_EQ (ClipperStage (true).latency(), 15);
    EXPECT_EQ (ClipperChannelStage (false).latency(), 0);
    EXPECT_EQ (ClipperChannelStage (true).latency(), 15);
}

TEST (ClipperTest, AnImpulseComesOutAtTheReportedLatency)
{
    // Below the knee the full-band clip is the identity, so only the resampling shapes it.
    const Settings s { ClipperStage::modeBrickWall, 0.0, 0.0, 6.0 };
    for (const bool own : { false, true })
    {
        const std::size_t at = 40;
        auto stereo = makeStage<ClipperStage> (own, s);
        const auto impulse = testsignals::impulse (200, at, 0.25);
        const Output out = run (*stereo, testsignals::interleave (impulse, impulse), 13);
        std::vector<double> left;
        for (std::size_t i = 0; i < out.samples.size(); i += 2)
            left.push_back (std::fabs (out.samples[i]));
        const auto peakAt = (std::size_t) (std::max_element (left.begin(), left.end()) - left.begin());
        EXPECT_EQ (peakAt, at + (std::size_t) stereo->latency()) << "own oversampling " << own;

        auto channel = makeStage<ClipperChannelStage> (own, s);
        const Output mono = run (*channel, impulse, 13);
        std::vector<double> magnitude (mono.samples.size());
        std::transform (mono.samples.begin(), mono.samples.end(), magnitude.begin(), [] (double v) { return std::fabs (v); });
        EXPECT_EQ ((std::size_t) (std::max_element (magnitude.begin(), magnitude.end()) - magnitude.begin()),
                   at + (std::size_t) channel->latency());
    }
}

TEST (ClipperTest, BrickWallNeverExceedsTheThreshold)
{
    // 12 dB over a threshold of -6 dB, at every separation and knee, Eco and not, stereo and per
    // channel. The clip holds the threshold to the solver's tolerance at its processing rate:
    // the whole output of the plain stage, the core of the oversampled one.
    const double thresholdDb = -6.0;
    const double threshold = dbToGain (thresholdDb);
    const double limit = threshold * (1.0 + 1e-7);
    const auto input = stereoProgramme (6000, 0.4, dbToGain (12.0));
    std::vector<double> left;
    for (std::size_t i = 0; i < input.size(); i += 2)
        left.push_back (input[i]);
    ASSERT_GT (largest (input), 3.0 * threshold);
    for (const bool own : { false, true })
        for (const double separation : { 0.0, 0.3, 1.0 })
            for (const double kneeDb : { 0.0, 3.0, 12.0 })
                for (const bool eco : { false, true })
                {
                    const Settings s { ClipperStage::modeBrickWall, separation, thresholdDb, kneeDb, eco };
                    auto stereo = makeStage<ClipperStage> (own, s);
                    auto channel = makeStage<ClipperChannelStage> (own, s);
                    const Output out = own ? runCore (*stereo, input) : run (*stereo, input);
                    const Output mono = own ? runCore (*channel, left) : run (*channel, left);
                    EXPECT_LE (largest (out.samples), limit)
                        << "own " << own << " separation " << separation << " knee " << kneeDb << " eco " << eco;
                    EXPECT_LE (largest (mono.samples), limit)
                        << "per channel, own " << own << " separation " << separation << " knee " << kneeDb << " eco " << eco;
                }
}

TEST (ClipperTest, OversampledBrickWallOvershootsOnlyByTheDownSamplersRinging)
{
    // Down-sampling the clipped signal removes the clip's harmonics above half the chain rate,
    // which lets peaks ring over the threshold. For material below a fifth of the chain rate
    // (what the chain carries when it runs oversampled) driven hard, that stays within 2 dB.
    const double threshold = dbToGain (-6.0);
    const auto input = stereoProgramme (6000, 0.2, dbToGain (12.0));
    for (const double separation : { 0.0, 1.0 })
    {
        const Settings s { ClipperStage::modeBrickWall, separation, -6.0, 3.0 };
        const Output out = run (*makeStage<ClipperStage> (true, s), input);
        EXPECT_LE (largest (out.samples), threshold * dbToGain (2.0)) << separation;
        EXPECT_GT (largest (out.samples), 0.9 * threshold) << separation;
    }
}

TEST (ClipperTest, FullBandClipFollowsTheKneeCurve)
{
    // At separation 0 in "B. Wall" the clip is the knee curve alone, sample by sample.
    const Settings s { ClipperStage::modeBrickWall, 0.0, -6.0, 6.0 };
    const double t = dbToGain (-6.0);
    SoftKneeCurve curve;
    curve.set (1.0, 0.5);
    struct Case { double input, expected; };
    const Case cases[] = {
        { 0.4 * t, 0.4 * t },                 // below the knee: untouched
        { 0.5 * t, 0.5 * t },                 // at the knee start: untouched
        { -0.5 * t, -0.5 * t },
        { 1.40234375 * t, t },                // at the knee end: exactly the threshold
        { 4.0 * t, t },                       // above: the threshold
        { -4.0 * t, -t },
        { 0.9 * t, 0.9 * t * curve.gain (0.9) },
        { -1.2 * t, -1.2 * t * curve.gain (1.2) },
    };
    auto stage = makeStage<ClipperStage> (false, s);
    auto channel = makeStage<ClipperChannelStage> (false, s);
    stage->setThreshold (t, t, 2.0);  // a knee gain of 2: the knee runs from 0.5 t to 1.40234375 t
    channel->setThreshold (t, 2.0);
    for (const auto& c : cases)
    {
        SampleBlock block {}, gains {};
        block.count = gains.count = 1;
        block.data[0] = block.data[1] = c.input;
        stage->process (block, gains);
        EXPECT_NEAR (block.data[0], c.expected, 1e-12) << c.input;
        EXPECT_NEAR (gains.data[0], c.expected / c.input, 1e-12) << c.input;

        MonoSampleBlock mono {}, monoGains {};
        mono.count = monoGains.count = 1;
        mono.data[0] = c.input;
        channel->process (mono, monoGains);
        EXPECT_EQ (mono.data[0], block.data[0]);
    }

    // Through the knee the output rises with the input and never passes the threshold.
    double previous = 0.0;
    for (double x = 0.0; x < 3.0 * t; x += 0.001)
    {
        SampleBlock block {}, gains {};
        block.count = gains.count = 1;
        block.data[0] = block.data[1] = x;
        stage->process (block, gains);
        ASSERT_GE (block.data[0], previous - 1e-15) << x;
        ASSERT_LE (block.data[0], t * (1.0 + 1e-15)) << x;
        previous = block.data[0];
    }
}

TEST (ClipperTest, FullBandRunGivesEachValueItsOwnClipBitForBitOnEveryInstructionSet)
{
    // Edge values around the knee of a 6 dB curve at two lane thresholds (plain ones, and zero,
    // negative, infinite, NaN and extreme ones), in runs of every length and start, so that the
    // wide groups and the values left over each meet every value; in each form of the clip.
    constexpr double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    SoftKneeCurve curve;
    curve.set (1.0, 0.5);
    const double thresholdPairs[][2] { { 0.5, 0.8 }, { 1.0, 1.0 }, { 0.0, 0.5 }, { -0.5, 0.5 }, { inf, 1e-200 }, { nan, 0.3 }, { 1e-160, 1e160 } };
    // A NaN input meets its own NaN gain in g·x, and which of the two (they differ only in sign)
    // the product keeps depends on the operand order the compiler picks, in the plain loop as
    // well: there a NaN only has to stay a NaN. Everything else, and every gain, bit for bit.
    const auto bits = [] (const std::vector<double>& v) {
        std::vector<uint64_t> b (v.size());
        if (! v.empty())
            std::memcpy (b.data(), v.data(), v.size() * sizeof (double));
        return b;
    };
    const auto sampleBits = [&] (const std::vector<double>& v, const std::vector<double>& input) {
        auto b = bits (v);
        for (std::size_t k = 0; k < v.size(); ++k)
            if (std::isnan (input[k]) && std::isnan (v[k]))
                b[k] = 0;
        return b;
    };
    std::vector<simd::Level> levels { simd::Level::sse2 };
    if (simd::detected() == simd::Level::avx2)
        levels.push_back (simd::Level::avx2);
    struct Restore
    {
        ~Restore() { simd::limitTo (simd::Level::avx2); }
    } restore;
    for (const auto& threshold : thresholdPairs)
    {
        std::vector<double> values;
        for (double x : { 0.0, 0.1, 0.25, 0.26, 0.4, 0.5, 0.7, 1.0, 1e-310, 1e300, inf, nan })
            values.insert (values.end(), { x, -x });
        for (double t : threshold)
            for (double edge : { curve.kneeStart * t, curve.kneeEnd * t, clipper::surelyBelowKnee (curve, t) })
                values.insert (values.end(), { std::nextafter (edge, 0.0), edge, std::nextafter (edge, inf), -edge });
        for (clipper::FullBand form : { clipper::FullBand::alone, clipper::FullBand::ofMagnitude, clipper::FullBand::ofValue })
            for (simd::Level level : levels)
            {
                simd::limitTo (level);
                for (std::size_t start = 0; start < values.size(); start += 2)
                    for (std::size_t count = 0; count <= 9 && start + count <= values.size(); ++count)
                    {
                        const std::vector<double> input (values.begin() + (long) start, values.begin() + (long) (start + count));
                        std::vector<double> wide (count), plain (count), wideGains (count), plainGains (count);
                        clipper::clipFullBand (form, curve, threshold[0], threshold[1], input.data(), wide.data(), wideGains.data(), count);
                        for (std::size_t k = 0; k < count; ++k)
                        {
                            const double t = threshold[k & 1];
                            if (form == clipper::FullBand::alone)
                                clipper::clipValue<clipper::FullBand::alone> (curve, t, input[k], plain[k], plainGains[k]);
                            else if (form == clipper::FullBand::ofMagnitude)
                                clipper::clipValue<clipper::FullBand::ofMagnitude> (curve, t, input[k], plain[k], plainGains[k]);
                            else
                                clipper::clipValue<clipper::FullBand::ofValue> (curve, t, input[k], plain[k], plainGains[k]);
                        }
                        const auto where = [&] {
                            return std::string (simd::name (level)) + ", form " + std::to_string ((int) form) + ", start " + std::to_string (start)
                                 + ", count " + std::to_string (count) + ", thresholds " + std::to_string (threshold[0]) + ", "
                                 + std::to_string (threshold[1]);
                        };
                        ASSERT_EQ (sampleBits (wide, input), sampleBits (plain, input)) << where();
                        ASSERT_EQ (bits (wideGains), bits (plainGains)) << where();
                    }
            }
    }
}

TEST (ClipperTest, LfClipperRestoresTheLowPartAndKeepsTheClipAboveTheSplit)
{
    // A 100 Hz tone 12 dB over the threshold: the full-band clip takes its level down, the
    // "LF Clipper" brings the part below its 2 kHz split back up by the smoothed gain. A tone
    // above the split stays clipped (a first-order split lets a little of it be raised).
    const double rate = 48000.0;
    const std::size_t frames = 9600;
    const double amplitude = dbToGain (6.0);
    for (const double frequency : { 100.0, 5000.0 })
    {
        const auto tone = testsignals::sine (frames, frequency, rate, amplitude);
        const auto input = testsignals::interleave (tone, tone);
        const Settings lf { ClipperStage::modeLfClipper, 0.0, -6.0, 3.0 };
        const Settings wall { ClipperStage::modeBrickWall, 0.0, -6.0, 3.0 };
        const Output lfOut = run (*makeStage<ClipperStage> (false, lf, rate), input);
        const Output wallOut = run (*makeStage<ClipperStage> (false, wall, rate), input);
        const double lfLevel = amplitudeAt (lfOut.samples, frequency / rate, frames / 2, 2);
        const double wallLevel = amplitudeAt (wallOut.samples, frequency / rate, frames / 2, 2);
        EXPECT_LT (wallLevel, 0.35 * amplitude) << frequency;
        if (frequency < 2000.0)
            EXPECT_GT (lfLevel, 2.0 * wallLevel);
        else
            EXPECT_LT (lfLevel, 0.4 * amplitude);
    }

    // Below the threshold nothing changes, from the first sample on: the gain smoother starts
    // settled at unity after a reset.
    const auto quiet = testsignals::whiteNoise (2000, 3, 0.2);
    const Output out = run (*makeStage<ClipperStage> (false, { ClipperStage::modeLfClipper, 0.0, 0.0, 6.0 }), testsignals::interleave (quiet, quiet));
    for (std::size_t i = 0; i < quiet.size(); ++i)
        ASSERT_NEAR (out.samples[2 * i], quiet[i], 1e-12) << i;
}

TEST (ClipperTest, OpenBelowTheKneeReturnsItsInput)
{
    // The emphasis and its exact inverse cancel when nothing is clipped. The material stays
    // clear of the resamplers' transition band near half the chain rate.
    auto x = testsignals::bandLimitedNoise (3000, 0.3, 5);
    const double scale = 0.2 / largest (x);  // twice that after the emphasis: below the knee
    for (auto& v : x)
        v *= scale;
    for (const bool own : { false, true })
    {
        const Output out = run (*makeStage<ClipperStage> (own, { ClipperStage::modeOpen, 0.0, 0.0, 6.0 }), testsignals::interleave (x, x));
        const auto delay = own ? 15u : 0u;
        const double tolerance = own ? 2e-3 : 1e-12;  // the resampling is not perfectly flat
        for (std::size_t i = delay + 100; i < x.size(); ++i)
            ASSERT_NEAR (out.samples[2 * i], x[i - delay], tolerance) << i;
    }
}

TEST (ClipperTest, ThreeBandsSumToUnityAndHighDesignsVanishAtLowRates)
{
    const auto response = [] (const auto& c, std::complex<double> z) {
        return c.b0 + c.b1 / z;  // first order, without its pole
    };
    for (const double fs : { 44100.0, 96000.0, 768000.0 })
    {
        const auto low = clipper::bandLow (fs);
        const auto mid = clipper::bandMid (fs);
        const auto high = clipper::bandHigh (fs);
        for (double f = 10.0; f < 0.5 * fs; f *= 1.1)
        {
            const std::complex<double> z = std::polar (1.0, 2.0 * testsignals::pi * f / fs);
            const auto sum = response (low, z) / (1.0 - low.a1 / z)
                           + (mid.b0 + mid.b1 / z + mid.b2 / (z * z)) / (1.0 - mid.c1 / z - mid.c2 / (z * z))
                           + response (high, z) / (1.0 - high.a1 / z);
            ASSERT_NEAR (20.0 * std::log10 (std::abs (sum)), 0.0, 0.02) << f << " Hz at " << fs;
        }
    }
    const auto high = clipper::bandHigh (12000.0);
    EXPECT_EQ (high.b0, 0.0);
    EXPECT_EQ (high.b1, 0.0);
    EXPECT_EQ (high.a1, 0.0);
    const auto e = clipper::emphasis (12000.0);
    const auto d = clipper::deemphasis (e);
    for (const auto& c : { e, d })
    {
        EXPECT_EQ (c.b0, 1.0);
        EXPECT_EQ (c.b1, 0.0);
        EXPECT_EQ (c.b2, 0.0);
        EXPECT_EQ (c.c1, 0.0);
        EXPECT_EQ (c.c2, 0.0);
    }
}

TEST (ClipperTest, HighPassesAreTheExactComplementOfTheLowPass)
{
    // The high band and the mid band's high-pass are 1 - LP: b0 = 1 - LP.b0, b1 = -LP.b0 -
    // LP.c1, c1 = LP.c1, which differs in the last bits from a separately designed high-pass.
    // Expected values worked out independently from those formulas, bit for bit.
    struct Case
    {
        double fs;
        double high[3];  // b0, b1, c1
        double mid[5];   // b0, b1, b2, c1, c2
    };
    const Case cases[] = {
        { 44100.0, { 0x1.57552bfc12534p-1, -0x1.57552bfc12534p-1, 0x1.5d54aff0494d1p-2 },
          { 0x1.450ec08fda382p-2, 0x0.0p+0, -0x1.450ec08fda382p-2, 0x1.517db8b3d7c77p+0, -0x1.555c09113a52ap-2 } },
        { 48000.0, { 0x1.6213b65013122p-1, -0x1.6213b65013122p-1, 0x1.884ed9404c489p-2 },
          { 0x1.30a22d885c8bcp-2, 0x1.f30f6a794023dp-55, -0x1.30a22d885c8bbp-2, 0x1.5cb48072b2d5ep+0, -0x1.80136733d9690p-2 } },
        { 88200.0, { 0x1.9f75b8c0e8449p-1, -0x1.9f75b8c0e844ap-1, 0x1.3eeb7181d0893p-1 },
          { 0x1.763ddd40da746p-3, 0x0.0p+0, -0x1.763ddd40da746p-3, 0x1.9c85bb3e0ba9ap+0, -0x1.3b42a0fe1f261p-1 } },
        { 96000.0, { 0x1.a621175a09160p-1, -0x1.a621175a09160p-1, 0x1.4c422eb4122c1p-1 },
          { 0x1.5c8cc644fa570p-3, 0x1.f30f6a794023dp-56, -0x1.5c8cc644fa56fp-3, 0x1.a36de10eae6c3p+0, -0x1.48c111983f35ap-1 } },
    };
    for (const auto& c : cases)
    {
        const auto high = clipper::bandHigh (c.fs);
        EXPECT_EQ (high.b0, c.high[0]) << c.fs;
        EXPECT_EQ (high.b1, c.high[1]) << c.fs;
        EXPECT_EQ (high.a1, c.high[2]) << c.fs;
        const auto mid = clipper::bandMid (c.fs);
        EXPECT_EQ (mid.b0, c.mid[0]) << c.fs;
        EXPECT_EQ (mid.b1, c.mid[1]) << c.fs;
        EXPECT_EQ (mid.b2, c.mid[2]) << c.fs;
        EXPECT_EQ (mid.c1, c.mid[3]) << c.fs;
        EXPECT_EQ (mid.c2, c.mid[4]) << c.fs;
    }
}

TEST (ClipperTest, PerChannelMatchesTheStereoStageOnIdenticalLanes)
{
    const auto x = testsignals::bandLimitedNoise (3000, 0.45, 12);
    std::vector<double> loud (x.size());
    std::transform (x.begin(), x.end(), loud.begin(), [] (double v) { return 4.0 * v; });
    const auto stereoInput = testsignals::interleave (loud, loud);
    for (const int32_t mode : { ClipperStage::modeBrickWall, ClipperStage::modeOpen, ClipperStage::modeLfClipper })
        for (const double separation : { 0.0, 0.6, 1.0 })
            for (const bool own : { false, true })
            {
                const Settings s { mode, separation, -3.0, 4.0, own };
                const Output a = run (*makeStage<ClipperStage> (own, s), stereoInput, 32);
                const Output b = run (*makeStage<ClipperChannelStage> (own, s), loud, 32);
                for (std::size_t i = 0; i < loud.size(); ++i)
                {
                    ASSERT_NEAR (a.samples[2 * i], b.samples[i], 1e-12) << "mode " << mode << " sep " << separation << " own " << own << " at " << i;
                    ASSERT_EQ (a.samples[2 * i + 1], a.samples[2 * i]);
                    ASSERT_NEAR (a.gains[2 * i], b.gains[i], 1e-12) << "mode " << mode << " sep " << separation << " at " << i;
                }
            }
}

TEST (ClipperTest, GainsAreFiniteAndAtMostUnityInEveryMode)
{
    const auto input = stereoProgramme (3000, 0.4, dbToGain (18.0));
    for (const int32_t mode : { ClipperStage::modeBrickWall, ClipperStage::modeOpen, ClipperStage::modeLfClipper })
        for (const bool own : { false, true })
            for (const bool linked : { false, true })
            {
                Settings s { mode, 0.5, -12.0, 0.0 };
                s.linked = linked;
                const Output out = run (*makeStage<ClipperStage> (own, s), input, 7);
                for (std::size_t i = 0; i < out.samples.size(); ++i)
                {
                    ASSERT_TRUE (std::isfinite (out.samples[i])) << "mode " << mode << " at " << i;
                    ASSERT_LE (out.gains[i], 1.0) << "mode " << mode << " at " << i;
                    ASSERT_GT (out.gains[i], 0.0) << "mode " << mode << " at " << i;
                }
            }
}

TEST (ClipperTest, EveryModeGivesTheSameBitsOnEveryInstructionSet)
{
    // The baseline clips value by value; the wider forms must not change a bit in any mode,
    // separation, resampling or linking, on either record, with blocks of odd length.
    if (simd::detected() != simd::Level::avx2)
        GTEST_SKIP() << "this processor runs only the baseline";
    struct Restore
    {
        ~Restore() { simd::limitTo (simd::Level::avx2); }
    } restore;
    const auto input = stereoProgramme (1500, 0.4, dbToGain (9.0));
    std::vector<double> left (input.size() / 2);
    for (std::size_t i = 0; i < left.size(); ++i)
        left[i] = input[2 * i];
    const auto runAt = [&] (simd::Level level, const Settings& s, bool own) {
        simd::limitTo (level);
        Output stereo = run (*makeStage<ClipperStage> (own, s), input, 7);
        const Output mono = run (*makeStage<ClipperChannelStage> (own, s), left, 7);
        stereo.samples.insert (stereo.samples.end(), mono.samples.begin(), mono.samples.end());
        stereo.gains.insert (stereo.gains.end(), mono.gains.begin(), mono.gains.end());
        return stereo;
    };
    for (const int32_t mode : { ClipperStage::modeBrickWall, ClipperStage::modeOpen, ClipperStage::modeLfClipper })
        for (const double separation : { 0.0, 0.5, 1.0 })
            for (const bool own : { false, true })
                for (const bool linked : { false, true })
                {
                    Settings s { mode, separation, -6.0, 6.0 };
                    s.linked = linked;
                    const Output baseline = runAt (simd::Level::sse2, s, own);
                    const Output wide = runAt (simd::Level::avx2, s, own);
                    ASSERT_EQ (wide.samples, baseline.samples) << "mode " << mode << ", separation " << separation << ", own 2x " << own << ", linked " << linked;
                    ASSERT_EQ (wide.gains, baseline.gains) << "mode " << mode << ", separation " << separation << ", own 2x " << own << ", linked " << linked;
                }
}

TEST (ClipperTest, ResetMakesTheStageBehaveAsNew)
{
    const auto probe = stereoProgramme (800, 0.4, dbToGain (9.0));
    const auto disturbance = stereoProgramme (2000, 0.4, dbToGain (20.0));
    for (const int32_t mode : { ClipperStage::modeBrickWall, ClipperStage::modeOpen, ClipperStage::modeLfClipper })
        for (const bool own : { false, true })
        {
            const Settings s { mode, 0.5, -6.0, 3.0 };
            const Output expected = run (*makeStage<ClipperStage> (own, s), probe);
            auto used = makeStage<ClipperStage> (own, s);
            run (*used, disturbance);
            used->reset();
            const Output out = run (*used, probe);
            EXPECT_EQ (out.samples, expected.samples) << "mode " << mode << " own " << own;
            EXPECT_EQ (out.gains, expected.gains) << "mode " << mode << " own " << own;

            std::vector<double> left;
            for (std::size_t i = 0; i < probe.size(); i += 2)
                left.push_back (probe[i]);
            const Output channelExpected = run (*makeStage<ClipperChannelStage> (own, s), left);
            auto channelUsed = makeStage<ClipperChannelStage> (own, s);
            run (*channelUsed, left);
            channelUsed->reset();
            EXPECT_EQ (run (*channelUsed, left).samples, channelExpected.samples) << "mode " << mode << " own " << own;
        }
}

TEST (ClipperTest, ChainRunsThePlainRecordInPreciseAndLowLatencyAndTheOversampledOneInEcoAndInsane)
{
    // The chain's clipper slot gives what a lone stage of the expected kind gives, set up at the
    // chain rate with the quality's envelope smoothers, on both roads.
    struct Case
    {
        int32_t quality;
        bool ownOversampling;
    };
    const Case cases[] = {
        { vantel::qualityEco, true },
        { vantel::qualityPrecise, false },
        { vantel::qualityInsane, true },
        { vantel::qualityLowLatency, false },
    };
    const double rate = 48000.0;
    const Settings s { ClipperStage::modeBrickWall, 0.5, -6.0, 3.0 };
    const auto input = stereoProgramme (1500, 0.4, dbToGain (12.0));
    std::vector<double> left;
    for (std::size_t i = 0; i < input.size(); i += 2)
        left.push_back (input[i]);
    for (const auto& c : cases)
    {
        auto chain = std::make_unique<ModuleChain>();
        chain->prepare (c.quality, rate);
        for (auto* stage : { &chain->clipperPlain, &chain->clipperOversampled })
        {
            stage->mode = s.mode;
            stage->separation = s.separation;
            stage->linked = s.linked;
            stage->setThreshold (dbToGain (s.thresholdDb), dbToGain (s.thresholdDb), dbToGain (s.kneeDb));
        }
        for (auto* stage : { &chain->channelClipperPlain, &chain->channelClipperOversampled })
        {
            stage->mode = s.mode;
            stage->separation = s.separation;
            stage->setThreshold (dbToGain (s.thresholdDb), dbToGain (s.kneeDb));
        }
        chain->modules[ModuleChain::clipperSlot].enabled = true;
        const uint32_t order[4] = { ModuleChain::clipperSlot, 4, 4, 4 };
        std::copy (order, order + 4, chain->moduleOrder);
        chain->reset();

        Settings expectedSettings = s;
        expectedSettings.eco = c.quality == vantel::qualityEco;
        const Output expected = run (*makeStage<ClipperStage> (c.ownOversampling, expectedSettings, rate), input);
        const Output expectedMono = run (*makeStage<ClipperChannelStage> (c.ownOversampling, expectedSettings, rate), left);

        std::vector<double> stereoOut, monoOut;
        for (std::size_t start = 0; start < left.size(); start += 32)
        {
            const int n = (int) std::min<std::size_t> (32, left.size() - start);
            SampleBlock block {};
            MonoSampleBlock mono {};
            block.count = mono.count = n;
            std::copy_n (input.begin() + (long) (2 * start), 2 * n, block.data);
            std::copy_n (left.begin() + (long) start, n, mono.data);
            chain->processStereo (block);
            chain->processChannel (mono);
            stereoOut.insert (stereoOut.end(), block.data, block.data + 2 * n);
            monoOut.insert (monoOut.end(), mono.data, mono.data + n);
        }
        // Outside Eco the chain's input-gain glide, settled at unity, leaves rounding-level traces.
        ASSERT_EQ (stereoOut.size(), expected.samples.size());
        for (std::size_t i = 0; i < stereoOut.size(); ++i)
            ASSERT_NEAR (stereoOut[i], expected.samples[i], 1e-9) << "quality " << c.quality << " at " << i;
        for (std::size_t i = 0; i < monoOut.size(); ++i)
            ASSERT_NEAR (monoOut[i], expectedMono.samples[i], 1e-9) << "per channel, quality " << c.quality << " at " << i;
        EXPECT_EQ (chain->modules[ModuleChain::clipperSlot].latency, c.ownOversampling ? 15 : 0) << "quality " << c.quality;
    }
}

TEST (ClipperTest, DetectorLevelIsTheInputPeakOnTheScaleOfTheThreshold)
{
    // Each block's largest input magnitude relative to its lane's threshold, placed on lane 0's
    // threshold: at once when it rises, then falling slowly, once per block; -200 dB after a reset.
    Settings s;
    s.thresholdDb = -6.0;
    for (bool own : { false, true })
    {
        SCOPED_TRACE (own ? "own oversampling" : "plain");
        auto stage = makeStage<ClipperStage> (own, s);
        EXPECT_EQ (stage->detectorLevel.levelDb, -200.0);

        std::vector<double> frames (2 * 64, 0.0);
        frames[2 * 40] = 0.25;       // left, second block
        frames[2 * 41 + 1] = -0.5;   // right, the loudest
        run (*stage, frames);
        // The peak lies in the last block: taken at once.
        EXPECT_NEAR (stage->detectorLevel.levelDb, gainToDb (0.5), 1e-9);
        // A silent block later it has fallen, but only a little.
        run (*stage, std::vector<double> (2 * 32, 0.0));
        EXPECT_LT (stage->detectorLevel.levelDb, gainToDb (0.5));
        EXPECT_GT (stage->detectorLevel.levelDb, gainToDb (0.5) - 1.0);

        // The side lane's own threshold: a side peak at its threshold reads as lane 0's threshold.
        stage->reset();
        stage->setThreshold (dbToGain (-6.0), dbToGain (-12.0), dbToGain (6.0));
        std::vector<double> side (2 * 32, 0.0);
        side[1] = dbToGain (-12.0);
        run (*stage, side);
        EXPECT_NEAR (stage->detectorLevel.levelDb, -6.0, 1e-9);

        stage->reset();
        EXPECT_EQ (stage->detectorLevel.levelDb, -200.0);
    }
}
