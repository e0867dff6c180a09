#include "dsp/modules/ChannelHfLimiterState.h"
#include "dsp/modules/HfLimiterState.h"
#include "dsp/modules/LevelMath.h"

#include "SignalHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using namespace vantel;

namespace
{
/** A stereo signal as two lanes of equal length. */
struct Stereo
{
    std::vector<double> lane[2];
};

Stereo sine (double frequency, double amplitude, double rate, int frames)
{
    const auto x = testsignals::sine ((std::size_t) frames, frequency, rate, amplitude);
    return { { x, x } };
}

Stereo noise (double amplitude, int frames, unsigned seed)
{
    return { { testsignals::whiteNoise ((std::size_t) frames, seed, amplitude),
               testsignals::whiteNoise ((std::size_t) frames, seed + 1000, amplitude) } };
}

/** Runs a stereo signal through the limiter in blocks of `blockSize` frames; returns the output
    and the gains. */
std::pair<Stereo, Stereo> run (HfLimiterState& hf, const Stereo& in, int blockSize = 32)
{
    Stereo out, gains;
    const int frames = (int) in.lane[0].size();
    for (int start = 0; start < frames; start += blockSize)
    {
        const int n = std::min (blockSize, frames - start);
        SampleBlock block {}, g {};
        block.count = g.count = n;
        for (int i = 0; i < n; ++i)
            for (int lane = 0; lane < 2; ++lane)
                block.data[2 * i + lane] = in.lane[lane][(std::size_t) (start + i)];
        hf.process (block, g);
        EXPECT_EQ (g.count, n);
        for (int i = 0; i < n; ++i)
            for (int lane = 0; lane < 2; ++lane)
            {
                out.lane[lane].push_back (block.data[2 * i + lane]);
                gains.lane[lane].push_back (g.data[2 * i + lane]);
            }
    }
    return { out, gains };
}

std::pair<std::vector<double>, std::vector<double>> runChannel (ChannelHfLimiterState& hf, const std::vector<double>& in)
{
    std::vector<double> out, gains;
    for (std::size_t start = 0; start < in.size(); start += 32)
    {
        const int n = (int) std::min<std::size_t> (32, in.size() - start);
        MonoSampleBlock block {}, g {};
        block.count = g.count = n;
        std::copy (in.begin() + (long) start, in.begin() + (long) start + n, block.data);
        hf.process (block, g);
        out.insert (out.end(), block.data, block.data + n);
        gains.insert (gains.end(), g.data, g.data + n);
    }
    return { out, gains };
}

double rms (const std::vector<double>& x, std::size_t from)
{
    double s = 0.0;
    for (std::size_t i = from; i < x.size(); ++i)
        s += x[i] * x[i];
    return std::sqrt (s / (double) (x.size() - from));
}

double peak (const std::vector<double>& x, std::size_t from)
{
    double m = 0.0;
    for (std::size_t i = from; i < x.size(); ++i)
        m = std::max (m, std::fabs (x[i]));
    return m;
}

/** A limiter set up and reset for a rate, with the split at `frequency`. Heap-held: the record
    is large and not copyable. */
std::unique_ptr<HfLimiterState> makeLimiter (double rate, double frequency, int32_t mode, double thresholdDb = 0.0)
{
    auto hf = std::make_unique<HfLimiterState>();
    hf->prepare (rate);
    hf->setFrequency (frequency);
    hf->reset();
    hf->mode = mode;
    hf->threshold[0] = hf->threshold[1] = dbToGain (thresholdDb);
    return hf;
}
} // namespace

TEST (HfLimiterTest, CompensationFollowsTheSplitFrequency)
{
    struct Case { double rate, frequency, expected; };
    const Case cases[] = {
        { 176400.0, 1500.0, 0.6274 },
        { 176400.0, 5000.0, 0.4999 },
        { 176400.0, 18000.0, 0.3257 },
        { 44100.0, 18000.0, 0.2480 },
    };
    HfLimiterState hf;
    ChannelHfLimiterState channel;
    for (const auto& c : cases)
    {
        hf.prepare (c.rate);
        channel.prepare (c.rate);
        hf.setFrequency (c.frequency);
        channel.setFrequency (c.frequency);
        EXPECT_NEAR (hf.compensation[0], c.expected, 1e-3) << c.frequency << " Hz at " << c.rate;
        EXPECT_EQ (hf.compensation[1], hf.compensation[0]);
        EXPECT_EQ (channel.compensation, hf.compensation[0]);
    }
    EXPECT_NEAR (hf.grid.norm * hf.grid.norm, 8.40758, 1e-4);
    EXPECT_NEAR (hf.grid.frequencies.front(), 10.0, 1e-9);
    EXPECT_NEAR (hf.grid.frequencies.back(), 40000.0, 1e-7);
}

TEST (HfLimiterTest, WindowLengthsAndLatencyFollowTheRate)
{
    struct Case { double rate; uint32_t u, h, first, second; };
    const Case cases[] = {
        { 44100.0, 6, 28, 4, 4 },
        { 176400.0, 24, 112, 13, 13 },
        { 96000.0, 13, 61, 7, 8 },
        { 352800.0, 48, 223, 25, 25 },
    };
    for (const auto& c : cases)
    {
        const auto l = HfWindowLengths::forRate (c.rate);
        EXPECT_EQ (l.length, c.u) << c.rate;
        EXPECT_EQ (l.holdLength, c.h) << c.rate;
        EXPECT_EQ (l.firstMean, c.first) << c.rate;
        EXPECT_EQ (l.secondMean, c.second) << c.rate;
        HfLimiterState hf;
        hf.prepare (c.rate);
        ChannelHfLimiterState channel;
        channel.prepare (c.rate);
        EXPECT_EQ (hf.latency(), c.u);
        EXPECT_EQ (channel.latency(), c.u);
    }
    const auto curve = hfLevelCurve();
    EXPECT_DOUBLE_EQ (curve.kneeStart, 0.5011872336272722);
    EXPECT_DOUBLE_EQ (curve.kneeWidth, 0.49881276637272776);
    EXPECT_DOUBLE_EQ (curve.kneeEnd, 1.4013883979405544);
}

TEST (HfLimiterTest, AbsoluteReducesALoudHighBandButNotALowOne)
{
    const double rate = 48000.0;
    const int frames = 9600;
    // Threshold -20 dB: a full-scale 12 kHz tone lies far above it, a 100 Hz tone's high band
    // (what a 5 kHz first-order split lets through of it) far below.
    auto hf = makeLimiter (rate, 5000.0, HfLimiterState::modeAbsolute, -20.0);
    const auto highIn = sine (12000.0, 0.9, rate, frames);
    const auto high = run (*hf, highIn);
    // The envelope is held near threshold x compensation = 0.05 against a band of about 0.8:
    // about -24 dB on the band, while the part below the split passes.
    const auto& g = high.second.lane[0];
    EXPECT_LT (*std::max_element (g.begin() + 4800, g.end()), 0.08);
    EXPECT_LT (rms (high.first.lane[0], 4800), 0.5 * rms (highIn.lane[0], 4800));

    auto hf2 = makeLimiter (rate, 5000.0, HfLimiterState::modeAbsolute, -20.0);
    const auto lowIn = sine (100.0, 0.9, rate, frames);
    const auto low = run (*hf2, lowIn);
    const std::size_t u = hf2->latency();
    for (std::size_t i = u; i < (std::size_t) frames; ++i)
    {
        ASSERT_NEAR (low.first.lane[0][i], lowIn.lane[0][i - u], 1e-12) << i;
        ASSERT_EQ (low.second.lane[0][i], 1.0) << i;
    }
}

TEST (HfLimiterTest, SoloOutputsTheHighBandDelayedWithUnityGain)
{
    const double rate = 44100.0;
    auto hf = makeLimiter (rate, 5000.0, HfLimiterState::modeSolo);
    const auto in = noise (0.8, 2000, 3);
    const auto out = run (*hf, in, 17);

    FirstOrderSection split;  // the same split, run alone
    setCoefficients (split, designFirstOrderHighPass (5000.0, rate));
    const std::size_t u = hf->latency();
    for (std::size_t i = 0; i < in.lane[0].size(); ++i)
    {
        const double expected = split.process (in.lane[0][i]);
        if (i + u < in.lane[0].size())
        {
            ASSERT_NEAR (out.first.lane[0][i + u], expected, 1e-14) << i;
        }
        ASSERT_EQ (out.second.lane[0][i], 1.0);
        ASSERT_EQ (out.second.lane[1][i], 1.0);
    }
}

TEST (HfLimiterTest, AbsoluteWithTheSplitAboveHalfTheRateLeavesTheSignalUntouched)
{
    // With the split frequency at or above half the chain rate the band is empty and its
    // compensation 0; the detector must not divide 0 by 0.
    for (const double rate : { 22050.0, 32000.0 })
    {
        for (const double frequency : { rate / 2.0, 18000.0 })
        {
            auto hf = makeLimiter (rate, frequency, HfLimiterState::modeAbsolute, -30.0);
            EXPECT_EQ (hf->compensation[0], 0.0);
            const auto in = noise (1.0, 3000, 11);
            const auto out = run (*hf, in);
            const std::size_t u = hf->latency();
            for (std::size_t i = 0; i < in.lane[0].size(); ++i)
                for (int lane = 0; lane < 2; ++lane)
                {
                    ASSERT_EQ (out.second.lane[lane][i], 1.0) << rate << " " << i;
                    const double expected = i >= u ? in.lane[lane][i - u] : 0.0;
                    ASSERT_EQ (out.first.lane[lane][i], expected) << rate << " " << i;
                }

            auto channel = std::make_unique<ChannelHfLimiterState>();
            channel->prepare (rate);
            channel->setFrequency (frequency);
            channel->reset();
            channel->threshold = dbToGain (-30.0);
            const auto mono = runChannel (*channel, in.lane[0]);
            for (std::size_t i = 0; i < mono.first.size(); ++i)
            {
                ASSERT_EQ (mono.second[i], 1.0);
                ASSERT_EQ (mono.first[i], out.first.lane[0][i]);
            }
        }
    }
}

TEST (HfLimiterTest, EveryModeGivesFiniteOutputAtEveryRate)
{
    const int32_t modes[] = { HfLimiterState::modeAbsolute, HfLimiterState::modeRelative, HfLimiterState::modeSolo };
    for (const double rate : { 22050.0, 32000.0, 44100.0, 96000.0, 384000.0 })
        for (const int32_t mode : modes)
            for (const double frequency : { 1500.0, 18000.0 })
            {
                auto hf = makeLimiter (rate, frequency, mode, -40.0);
                hf->range[0] = hf->range[1] = dbToGain (-20.0);
                Stereo in = noise (1.0, 1500, 5);
                for (int i = 500; i < 1000; ++i)  // a stretch of silence in the middle
                    in.lane[0][(std::size_t) i] = in.lane[1][(std::size_t) i] = 0.0;
                const auto out = run (*hf, in, 31);
                for (int lane = 0; lane < 2; ++lane)
                    for (std::size_t i = 0; i < out.first.lane[lane].size(); ++i)
                    {
                        ASSERT_TRUE (std::isfinite (out.first.lane[lane][i])) << rate << " mode " << mode << " at " << i;
                        ASSERT_TRUE (std::isfinite (out.second.lane[lane][i])) << rate << " mode " << mode << " at " << i;
                        ASSERT_LE (out.second.lane[lane][i], 1.0);
                    }
            }
}

TEST (HfLimiterTest, RelativeHoldsTheHighShareAndLinksTheLanesWhenAsked)
{
    const double rate = 48000.0;
    const int frames = 9600;
    // Lane 0: a tone whose whole energy lies in the high band; lane 1: a low tone.
    Stereo in = sine (12000.0, 0.5, rate, frames);
    const Stereo low = sine (100.0, 0.5, rate, frames);
    in.lane[1] = low.lane[0];

    auto unlinked = makeLimiter (rate, 5000.0, HfLimiterState::modeRelative);
    unlinked->range[0] = unlinked->range[1] = dbToGain (-12.0);
    const auto a = run (*unlinked, in);
    EXPECT_LT (a.second.lane[0].back(), 0.5);    // the high lane is pulled down
    EXPECT_EQ (a.second.lane[1].back(), 1.0);    // the low lane is left alone
    EXPECT_LT (peak (a.first.lane[0], 4800), 0.3);

    auto linked = makeLimiter (rate, 5000.0, HfLimiterState::modeRelative);
    linked->range[0] = linked->range[1] = dbToGain (-12.0);
    linked->linked = true;
    const auto b = run (*linked, in);
    for (std::size_t i = 0; i < (std::size_t) frames; ++i)
        ASSERT_EQ (b.second.lane[0][i], b.second.lane[1][i]) << i;
    EXPECT_LT (b.second.lane[0].back(), 1.0);
}

TEST (HfLimiterTest, RelativeGateKeepsSilenceUnlimited)
{
    auto hf = makeLimiter (44100.0, 5000.0, HfLimiterState::modeRelative);
    hf->range[0] = hf->range[1] = dbToGain (-40.0);
    // -50 dB of high-frequency noise: the ratio of band to wideband is large, but the wideband
    // power stays below the gate.
    // The gate's smoother starts open after a reset and takes some milliseconds to close.
    const auto out = run (*hf, noise (0.005, 4000, 9));
    EXPECT_TRUE (hf->gateClosed);
    for (std::size_t i = 1500; i < out.second.lane[0].size(); ++i)
        ASSERT_EQ (out.second.lane[0][i], 1.0) << i;
}

TEST (HfLimiterTest, PerChannelMatchesTheStereoLimiterOnIdenticalLanes)
{
    const double rate = 96000.0;
    for (const int32_t mode : { HfLimiterState::modeAbsolute, HfLimiterState::modeRelative, HfLimiterState::modeSolo })
    {
        auto stereo = makeLimiter (rate, 3000.0, mode, -18.0);
        stereo->range[0] = stereo->range[1] = dbToGain (-10.0);
        auto channel = std::make_unique<ChannelHfLimiterState>();
        channel->prepare (rate);
        channel->setFrequency (3000.0);
        channel->reset();
        channel->mode = mode;
        channel->threshold = stereo->threshold[0];
        channel->range = stereo->range[0];

        Stereo in = noise (0.9, 5000, 21);
        in.lane[1] = in.lane[0];
        const auto s = run (*stereo, in);
        const auto c = runChannel (*channel, in.lane[0]);
        for (std::size_t i = 0; i < c.first.size(); ++i)
        {
            ASSERT_NEAR (c.first[i], s.first.lane[0][i], 1e-12) << "mode " << mode << " at " << i;
            ASSERT_NEAR (c.second[i], s.second.lane[0][i], 1e-12) << "mode " << mode << " at " << i;
        }
    }
}

TEST (HfLimiterTest, ResetMakesTheLimiterBehaveAsNew)
{
    const double rate = 44100.0;
    const Stereo probe = noise (0.7, 1200, 4);
    for (const int32_t mode : { HfLimiterState::modeAbsolute, HfLimiterState::modeRelative, HfLimiterState::modeSolo })
    {
        auto fresh = makeLimiter (rate, 5000.0, mode, -30.0);
        const auto expected = run (*fresh, probe);

        auto used = makeLimiter (rate, 5000.0, mode, -30.0);
        run (*used, noise (1.0, 3000, 2));
        used->reset();
        EXPECT_FALSE (used->gateClosed);
        const auto out = run (*used, probe);
        for (int lane = 0; lane < 2; ++lane)
            for (std::size_t i = 0; i < probe.lane[0].size(); ++i)
            {
                ASSERT_EQ (out.first.lane[lane][i], expected.first.lane[lane][i]) << "mode " << mode << " at " << i;
                ASSERT_EQ (out.second.lane[lane][i], expected.second.lane[lane][i]) << "mode " << mode << " at " << i;
            }

        auto channelFresh = std::make_unique<ChannelHfLimiterState>();
        auto channelUsed = std::make_unique<ChannelHfLimiterState>();
        for (auto* c : { channelFresh.get(), channelUsed.get() })
        {
            c->prepare (rate);
            c->setFrequency (5000.0);
            c->reset();
            c->mode = mode;
            c->threshold = dbToGain (-30.0);
        }
        const auto channelExpected = runChannel (*channelFresh, probe.lane[0]);
        runChannel (*channelUsed, noise (1.0, 3000, 2).lane[0]);
        channelUsed->reset();
        const auto channelOut = runChannel (*channelUsed, probe.lane[0]);
        EXPECT_EQ (channelOut.first, channelExpected.first) << "mode " << mode;
        EXPECT_EQ (channelOut.second, channelExpected.second) << "mode " << mode;
    }
}

TEST (HfLimiterTest, ModeSwitchesContinueBothBandsWithoutAGap)
{
    // Every mode writes both band delays, so a switch into "Rel." or solo continues the bands
    // from the first frame: with the limits out of reach "Abs." and "Rel." put out the input and
    // solo the high band, each delayed by the window length, across every switch below. Only
    // "Abs." delays its high band through the detector window, which holds whatever it last
    // carried: the first u frames after a switch into "Abs." are left out.
    const double rate = 44100.0;
    const double frequency = 5000.0;
    const int32_t sequence[] = { HfLimiterState::modeAbsolute, HfLimiterState::modeSolo, HfLimiterState::modeRelative,
                                 HfLimiterState::modeSolo, HfLimiterState::modeAbsolute, HfLimiterState::modeRelative };
    const int blocksPerMode = 5;
    const int frames = 32 * blocksPerMode * (int) std::size (sequence);
    const Stereo in = noise (0.8, frames, 17);

    auto hf = makeLimiter (rate, frequency, HfLimiterState::modeAbsolute, 120.0);
    hf->range[0] = hf->range[1] = dbToGain (120.0);
    auto channel = std::make_unique<ChannelHfLimiterState>();
    channel->prepare (rate);
    channel->setFrequency (frequency);
    channel->reset();
    channel->threshold = channel->range = dbToGain (120.0);

    FirstOrderSection split[2];  // the same split, run alone on each lane
    for (auto& s : split)
        setCoefficients (s, designFirstOrderHighPass (frequency, rate));
    Stereo high;
    for (int lane = 0; lane < 2; ++lane)
        for (const double x : in.lane[lane])
            high.lane[lane].push_back (split[lane].process (x));

    const std::size_t u = hf->latency();
    for (int b = 0; b < frames / 32; ++b)
    {
        const int32_t mode = sequence[b / blocksPerMode];
        hf->mode = channel->mode = mode;
        SampleBlock block {}, gains {};
        MonoSampleBlock mono {}, monoGains {};
        block.count = gains.count = mono.count = monoGains.count = 32;
        for (int i = 0; i < 32; ++i)
        {
            for (int lane = 0; lane < 2; ++lane)
                block.data[2 * i + lane] = in.lane[lane][(std::size_t) (32 * b + i)];
            mono.data[i] = in.lane[0][(std::size_t) (32 * b + i)];
        }
        hf->process (block, gains);
        channel->process (mono, monoGains);
        for (int i = 0; i < 32; ++i)
        {
            const std::size_t frame = (std::size_t) (32 * b + i);
            const std::size_t sinceSwitch = (std::size_t) (32 * (b % blocksPerMode) + i);
            if (frame < u || (mode == HfLimiterState::modeAbsolute && sinceSwitch < u))
                continue;
            const Stereo& source = mode == HfLimiterState::modeSolo ? high : in;
            for (int lane = 0; lane < 2; ++lane)
            {
                ASSERT_NEAR (block.data[2 * i + lane], source.lane[lane][frame - u], 1e-12) << "mode " << mode << " at " << frame;
                ASSERT_EQ (gains.data[2 * i + lane], 1.0);
            }
            ASSERT_NEAR (mono.data[i], source.lane[0][frame - u], 1e-12) << "per channel, mode " << mode << " at " << frame;
        }
    }
}

TEST (HfLimiterTest, LeavingAbsoluteFindsTheHighBandDelayCurrent)
{
    // "Abs." delays its high band through the detector window alone, and the band's own delay
    // catches up when the mode leaves it. After a span of "Abs." shorter or longer than the window
    // (u = 7 frames at 48 kHz), in blocks of any size and across a change of rate, solo puts out
    // bit for bit what a limiter in solo throughout puts out; on both roads.
    struct Case
    {
        int32_t absoluteFrames;
        int32_t blockFrames;
        double rateAfter;  ///< 0: the rate stays
    };
    const Case cases[] = { { 1, 1, 0.0 },  { 6, 4, 0.0 },   { 7, 7, 0.0 },      { 8, 3, 0.0 },
                           { 15, 32, 0.0 }, { 100, 9, 0.0 }, { 20, 6, 96000.0 }, { 3, 2, 22050.0 } };
    const double rate = 48000.0;
    const double frequency = 5000.0;
    for (const auto& c : cases)
    {
        const int32_t frames = c.absoluteFrames + 300;
        const Stereo in = noise (0.8, frames, 5);
        auto hf = makeLimiter (rate, frequency, HfLimiterState::modeAbsolute);
        auto solo = makeLimiter (rate, frequency, HfLimiterState::modeSolo);
        auto channel = std::make_unique<ChannelHfLimiterState>();
        auto channelSolo = std::make_unique<ChannelHfLimiterState>();
        for (auto* one : { channel.get(), channelSolo.get() })
        {
            one->prepare (rate);
            one->setFrequency (frequency);
            one->reset();
        }
        channelSolo->mode = HfLimiterState::modeSolo;

        for (int32_t start = 0; start < frames;)
        {
            if (start == c.absoluteFrames)
            {
                hf->mode = channel->mode = HfLimiterState::modeSolo;
                if (c.rateAfter > 0.0)
                {
                    hf->prepare (c.rateAfter);
                    solo->prepare (c.rateAfter);
                    channel->prepare (c.rateAfter);
                    channelSolo->prepare (c.rateAfter);
                }
            }
            const int32_t end = std::min (start < c.absoluteFrames ? c.absoluteFrames : frames, start + c.blockFrames);
            SampleBlock block {}, gains {}, soloBlock {}, soloGains {};
            MonoSampleBlock mono {}, monoGains {}, monoSolo {}, monoSoloGains {};
            block.count = soloBlock.count = mono.count = monoSolo.count = end - start;
            for (int32_t i = 0; i < end - start; ++i)
            {
                for (int lane = 0; lane < 2; ++lane)
                    block.data[2 * i + lane] = soloBlock.data[2 * i + lane] = in.lane[lane][(std::size_t) (start + i)];
                mono.data[i] = monoSolo.data[i] = in.lane[0][(std::size_t) (start + i)];
            }
            hf->process (block, gains);
            solo->process (soloBlock, soloGains);
            channel->process (mono, monoGains);
            channelSolo->process (monoSolo, monoSoloGains);
            if (start >= c.absoluteFrames)
                for (int32_t i = 0; i < end - start; ++i)
                {
                    ASSERT_EQ (block.data[2 * i], soloBlock.data[2 * i]) << c.absoluteFrames << " frames of Abs., at " << start + i;
                    ASSERT_EQ (block.data[2 * i + 1], soloBlock.data[2 * i + 1]) << c.absoluteFrames << " frames of Abs., at " << start + i;
                    ASSERT_EQ (mono.data[i], monoSolo.data[i]) << "per channel, " << c.absoluteFrames << " frames of Abs., at " << start + i;
                }
            start = end;
        }
    }
}

TEST (HfLimiterTest, DetectorLevelIsTheHeldBandLevelOnTheScaleOfItsLimit)
{
    // A steady 12 kHz tone of 0.5 has a high band of 0.5 |H| (|H| of the 5 kHz first-order
    // high-pass at 12 kHz, prewarped), sampled four times a period at the filter's phase shift φ:
    // its samples peak at 0.5 |H| cos φ, and cos φ = |H| for a first-order high-pass. "Abs."
    // shows that held peak on the threshold's scale, without the compensation that scales the
    // threshold; "Rel." shows
    // the band's share of the whole, |H| for a tone this far above the 200 Hz detector
    // high-passes. Solo has no detector: the level falls towards silence. A reset starts at
    // -200 dB.
    const double rate = 48000.0;
    const int frames = 9600;
    const auto tone = sine (12000.0, 0.5, rate, frames);
    const double k = std::tan (testsignals::pi * 5000.0 / rate) / std::tan (testsignals::pi * 12000.0 / rate);
    const double bandGain = 1.0 / std::sqrt (1.0 + k * k);

    // The tone's onset overshoots in the band split, and the level falls from that slowly: the
    // steady level is read after the display alone was started afresh.
    auto absolute = makeLimiter (rate, 5000.0, HfLimiterState::modeAbsolute, -12.0);
    EXPECT_EQ (absolute->detectorLevel.levelDb, -200.0);
    run (*absolute, tone);
    absolute->detectorLevel.reset();
    run (*absolute, sine (12000.0, 0.5, rate, 320));
    EXPECT_NEAR (absolute->detectorLevel.levelDb, gainToDb (0.5 * bandGain * bandGain / absolute->compensation[0]), 0.1);
    // A limit on the other lane does not change where lane 0's scale puts the level.
    auto sideLimit = makeLimiter (rate, 5000.0, HfLimiterState::modeAbsolute, -12.0);
    sideLimit->threshold[1] = dbToGain (6.0);
    run (*sideLimit, tone);
    sideLimit->detectorLevel.reset();
    run (*sideLimit, sine (12000.0, 0.5, rate, 320));
    EXPECT_DOUBLE_EQ (sideLimit->detectorLevel.levelDb, absolute->detectorLevel.levelDb);

    auto relative = makeLimiter (rate, 5000.0, HfLimiterState::modeRelative);
    relative->range[0] = relative->range[1] = dbToGain (-6.0);
    run (*relative, tone);
    relative->detectorLevel.reset();
    run (*relative, sine (12000.0, 0.5, rate, 320));
    EXPECT_NEAR (relative->detectorLevel.levelDb, gainToDb (bandGain), 0.5);

    // Solo: the level only falls, once per block, from where "Abs." left it.
    const double before = absolute->detectorLevel.levelDb;
    absolute->mode = HfLimiterState::modeSolo;
    run (*absolute, sine (12000.0, 0.5, rate, 320));
    EXPECT_LT (absolute->detectorLevel.levelDb, before);
    EXPECT_GT (absolute->detectorLevel.levelDb, before - 1.0);

    absolute->reset();
    EXPECT_EQ (absolute->detectorLevel.levelDb, -200.0);
}

TEST (HfLimiterTest, TheDetectorLevelLeavesTheSoundAlone)
{
    // The level is read from what the window computes anyway: a limiter whose level is stepped
    // sounds as one that was never asked, in every mode (checked against a fresh pair, both run
    // on the same blocks; the level must also have moved).
    const double rate = 96000.0;
    const auto in = noise (0.7, 4000, 3);
    for (int32_t mode : { HfLimiterState::modeAbsolute, HfLimiterState::modeRelative, HfLimiterState::modeSolo })
    {
        auto a = makeLimiter (rate, 3000.0, mode, -18.0);
        auto b = makeLimiter (rate, 3000.0, mode, -18.0);
        const auto ra = run (*a, in);
        b->detectorLevel.levelDb = 12.0;  // a level the audio never reads
        const auto rb = run (*b, in);
        for (int lane = 0; lane < 2; ++lane)
        {
            EXPECT_EQ (ra.first.lane[lane], rb.first.lane[lane]) << mode;
            EXPECT_EQ (ra.second.lane[lane], rb.second.lane[lane]) << mode;
        }
        if (mode != HfLimiterState::modeSolo)
        {
            EXPECT_GT (a->detectorLevel.levelDb, -60.0) << mode;
        }
    }
}
