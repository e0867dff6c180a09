/*
 * Checks the single-channel peak limiter against the stereo PeakLimiterState and on its own. With
 * both stereo lanes carrying the same signal, the two must give identical samples, gains,
 * crossfade position and latency across qualities, structures, brickwall, linking and release
 * times, with a structure switch part way through the run. A second test drives a loud programme
 * through each lookahead and structure and bounds the output peak. A third shows the per-channel
 * level detector falling per sample where the stereo level falls per block.
 */
#include "PeakLimiterTestSupport.h"

#include "dsp/core/EngineConstants.h"
#include "dsp/modules/ChannelPeakLimiterState.h"
#include "dsp/modules/PeakLimiterState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
using namespace vantel;
using peak_limiter_test::programme;

// One configuration applied alike to both limiters: quality goes to prepare and releaseMs to
// setRelease, while linked is set only on the stereo limiter.
struct ChannelCase
{
    int32_t quality;
    bool multiband, brickwall, linked;
    double releaseMs;
};

// Both records set up alike, as the parameter handler and the rate setup leave them.
template <typename State>
void setUp (State& s, const ChannelCase& c, double rate)
{
    s.setMultiband (c.multiband);
    s.brickwall = c.brickwall;
    s.setFocus (2.0);
    s.lookahead = 2.0;
    s.prepare (rate, c.quality);
    s.setRelease (c.releaseMs);
    s.reset();
}

TEST (ChannelPeakLimiter, MatchesTheStereoLimiterOnIdenticalLanes)
{
    const double rate = 48000.0;
    const ChannelCase cases[] = {
        { 1, true, true, true, 50.0 },   { 1, true, true, false, 50.0 }, { 1, false, true, true, 50.0 },
        { 1, true, false, false, 50.0 }, { 1, false, false, true, 50.0 }, { 1, true, true, false, 1.0 },
        { 1, true, false, false, 1.0 },  { 1, false, false, false, 1.0 }, { 0, true, true, true, 20.0 },
        { 3, false, true, false, 300.0 },
    };
    const auto source = programme (rate, 0.5, 3.0);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "quality " << c.quality << " multiband " << c.multiband << " brickwall "
                                         << c.brickwall << " linked " << c.linked << " release " << c.releaseMs);
        auto stereo = std::make_unique<PeakLimiterState>();
        auto channel = std::make_unique<ChannelPeakLimiterState>();
        stereo->linked = c.linked;
        stereo->setThreshold (-3.0, 6.0, false);
        channel->setThreshold (-3.0);
        setUp (*stereo, c, rate);
        setUp (*channel, c, rate);

        // Switch the structure part way, so that the crossfade is compared too.
        const std::size_t frames = source.size() / 2;
        std::size_t start = 0;
        for (int k = 0; start < frames; ++k)
        {
            // Block sizes step by 7 modulo 32, so every size from 1 to 32 occurs (k = 0 gives 1, k
            // = 1 gives 8, k = 5 gives 4), clipped to the frames that remain.
            const auto n = static_cast<int32_t> (std::min<std::size_t> (static_cast<std::size_t> (1 + (k * 7) % 32), frames - start));
            // Block 300 flips the multiband structure on both limiters, so the crossfade between
            // structures must also match sample for sample.
            if (k == 300)
            {
                stereo->setMultiband (! c.multiband);
                channel->setMultiband (! c.multiband);
            }
            SampleBlock block {}, gains {};
            MonoSampleBlock mono {}, monoGains {};
            block.count = gains.count = mono.count = monoGains.count = n;
            for (int32_t i = 0; i < n; ++i)
                block.data[2 * i] = block.data[2 * i + 1] = mono.data[i] = source[2 * (start + static_cast<std::size_t> (i))];
            stereo->process (block, gains);
            channel->process (mono, monoGains);
            for (int32_t i = 0; i < n; ++i)
            {
                ASSERT_EQ (block.data[2 * i], mono.data[i]) << "frame " << start + static_cast<std::size_t> (i);
                ASSERT_EQ (block.data[2 * i + 1], mono.data[i]);
                // Exact equality, not a tolerance; only the stereo left gain is compared with the
                // channel's gain.
                ASSERT_EQ (gains.data[2 * i], monoGains.data[i]);
            }
            start += static_cast<std::size_t> (n);
        }
        EXPECT_EQ (stereo->bandSwitchPosition, channel->bandSwitchPosition);
        EXPECT_EQ (stereo->latency(), channel->latency());
    }
}

TEST (ChannelPeakLimiter, HoldsTheThresholdAtEveryLookahead)
{
    const double rate = 96000.0;
    // The limit is -6 dB as a linear gain, and the programme's level is set 12 dB above it.
    const double limit = std::exp (-6.0 * dbToGainFactor);
    const auto source = programme (rate, 0.4, limit * std::exp (12.0 * dbToGainFactor), 5);
    for (double lookahead : { 1.0, 2.0, 3.0 })
        for (bool multiband : { false, true })
        {
            auto pl = std::make_unique<ChannelPeakLimiterState>();
            pl->setThreshold (-6.0);
            pl->setMultiband (multiband);
            pl->lookahead = lookahead;
            pl->prepare (rate, 1);
            pl->setRelease (30.0);
            pl->reset();
            double largest = 0.0;
            for (std::size_t start = 0; start < source.size() / 2; start += 32)
            {
                MonoSampleBlock block {}, gains {};
                block.count = gains.count = 32;
                // The last block may run past the end of the source; its unfilled frames keep the
                // zeros from value-initialisation.
                for (int32_t i = 0; i < 32 && start + static_cast<std::size_t> (i) < source.size() / 2; ++i)
                    block.data[i] = source[2 * (start + static_cast<std::size_t> (i)) + 1];
                pl->process (block, gains);
                for (int32_t i = 0; i < 32; ++i)
                    largest = std::max (largest, std::fabs (block.data[i]));
            }
            EXPECT_LE (largest, limit * (1.0 + 1e-12)) << lookahead << "x multiband " << multiband;
            // Within 1e-12 of the limit but above 0.9 of it, so the limiter holds the threshold
            // without pulling the peaks far below it.
            EXPECT_GT (largest, limit * 0.9);
        }
}

TEST (ChannelPeakLimiter, LevelFallsOncePerSample)
{
    // The same loud block, then silence: both levels rise at once; the per-channel detector's
    // release steps once per sample, the stereo level once per block, so it falls faster.
    auto stereo = std::make_unique<PeakLimiterState>();
    auto channel = std::make_unique<ChannelPeakLimiterState>();
    const ChannelCase c { 1, false, true, false, 50.0 };
    setUp (*stereo, c, 48000.0);
    setUp (*channel, c, 48000.0);
    // After reset the detector level starts at -200 dB.
    EXPECT_EQ (channel->levelDetector.levelDb, -200.0);
    for (int k = 0; k < 100; ++k)
    {
        SampleBlock block {}, gains {};
        MonoSampleBlock mono {}, monoGains {};
        block.count = gains.count = mono.count = monoGains.count = 32;
        // Fifty loud blocks of 0.5, then fifty silent ones.
        const double v = k < 50 ? 0.5 : 0.0;
        std::fill (block.data, block.data + 64, v);
        std::fill (mono.data, mono.data + 32, v);
        stereo->processWideband (block, gains);
        channel->processWideband (mono, monoGains);
        if (k == 49)
        {
            EXPECT_NEAR (stereo->levelDb, channel->levelDetector.levelDb, 1e-6);
            // After the loud part both levels agree, at 0.5 in dB, about -6.02.
            EXPECT_NEAR (channel->levelDetector.levelDb, 20.0 * std::log10 (0.5), 1e-3);
        }
    }
    // Fifty silent blocks later the per-channel level lies more than 10 dB below the stereo one.
    EXPECT_LT (channel->levelDetector.levelDb, stereo->levelDb - 10.0);
}
} // namespace
