#include "PeakLimiterTestSupport.h"

#include "dsp/core/EngineConstants.h"
#include "dsp/core/FilterDesign.h"
#include "dsp/core/SimdLevel.h"
#include "dsp/modules/ChannelReleaseSmoother.h"
#include "dsp/modules/ReleaseSmoother.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
using namespace vantel;

struct PathCase
{
    double rate, preSmootherHz, releaseHz;
};

template <typename Path>
void design (Path& p, const PathCase& c)
{
    setCoefficients (p.preSmoother, designBesselLowPass (c.preSmootherHz, c.rate));
    setCoefficients (p, designFirstOrderLowPass (c.releaseHz, c.rate));
    p.reset();
}

/** A limiter's gain demand in dB per lane of a loud stereo programme: 0 dB (exactly, as the
    limiter passes it) below the limit, the reduction above it; each lane held for a stretch now
    and then, as a held gain repeats. */
std::vector<double> demandDb (double rate)
{
    auto x = peak_limiter_test::programme (rate, 0.25, 4.0, 3);
    const double limit = 0.5;
    for (std::size_t v = 0; v < x.size(); ++v)
    {
        const double a = std::fabs (x[v]);
        x[v] = a > limit ? std::log (limit / a) * gainToDbFactor : 0.0;
        if ((v / 2) % 700 >= 600 && v >= 2)
            x[v] = x[v - 2];
    }
    return x;
}

/** Feeds interleaved stereo `db` to `step (block)` in blocks of 1 to 32 frames (a repeating
    pattern); `step` sees each block with its frame count set. */
template <typename Step>
void inBlocks (const std::vector<double>& db, Step step)
{
    const std::size_t frames = db.size() / 2;
    std::size_t start = 0;
    for (int k = 0; start < frames; ++k)
    {
        const auto n = static_cast<int32_t> (std::min<std::size_t> (static_cast<std::size_t> (1 + (k * 11) % 32), frames - start));
        SampleBlock in {};
        in.count = n;
        std::copy_n (db.begin() + static_cast<std::ptrdiff_t> (2 * start), 2 * n, in.data);
        step (in);
        start += static_cast<std::size_t> (n);
    }
}

TEST (ReleaseSmoother, BothLanesRunAsTwoOneLanePathsBitForBit)
{
    const PathCase cases[] = {
        { 48000.0, 250.0, 20.0 },  { 192000.0, 50.0, 2.0 },   { 192000.0, 500.0, 200.0 },
        { 96000.0, 33.3, 0.5 },    { 384000.0, 200.0, 8.0 },  { 44100.0, 500.0, 1000.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "rate " << c.rate << " pre-smoother " << c.preSmootherHz << " release " << c.releaseHz);
        ReleaseSmoother stereo;
        ChannelReleaseSmoother lanes[2];
        design (stereo, c);
        design (lanes[0], c);
        design (lanes[1], c);
        bool reduced = false, released = false;
        inBlocks (demandDb (c.rate), [&] (const SampleBlock& in) {
            SampleBlock gains {};
            gains.count = in.count;
            stereo.process (in, gains, false);
            for (int lane = 0; lane < 2; ++lane)
            {
                MonoSampleBlock laneIn {}, laneGains {};
                laneIn.count = laneGains.count = in.count;
                for (int32_t i = 0; i < in.count; ++i)
                    laneIn.data[i] = in.data[2 * i + lane];
                lanes[lane].process (laneIn, laneGains);
                for (int32_t i = 0; i < in.count; ++i)
                {
                    ASSERT_EQ (gains.data[2 * i + lane], laneGains.data[i]) << "lane " << lane << " frame " << i;
                    reduced = reduced || laneGains.data[i] < 0.5;
                    released = released || laneGains.data[i] == 1.0;
                }
            }
        });
        // The programme drives the paths deep into reduction and back to unity.
        EXPECT_TRUE (reduced);
        EXPECT_TRUE (released);
        EXPECT_EQ (stereo.y1.left, lanes[0].y1);
        EXPECT_EQ (stereo.y1.right, lanes[1].y1);
        EXPECT_EQ (stereo.preSmoother.y3.right, lanes[1].preSmoother.y3);
    }
}

TEST (ReleaseSmoother, LinkedLanesBothTakeTheLowerOfTheTwoGains)
{
    // The right lane's demand from the left's: other programme, the same, or a hair apart, so
    // that the two lanes' gains differ widely, not at all, or in the last bits.
    struct LinkCase
    {
        const char* name;
        double (*right) (double left, double other);
    };
    const LinkCase cases[] = {
        { "other programme", [] (double, double other) { return other; } },
        { "identical", [] (double left, double) { return left; } },
        { "an ulp higher", [] (double left, double) { return std::nextafter (left, 1.0); } },
        { "an ulp lower", [] (double left, double) { return std::nextafter (left, -1.0); } },
        { "1e-12 dB lower", [] (double left, double) { return left - 1e-12; } },
    };
    const PathCase path { 192000.0, 250.0, 8.0 };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto db = demandDb (path.rate);
        for (std::size_t i = 0; i < db.size(); i += 2)
            db[i + 1] = c.right (db[i], db[i + 1]);
        ReleaseSmoother linked, apart;
        design (linked, path);
        design (apart, path);
        inBlocks (db, [&] (const SampleBlock& in) {
            SampleBlock linkedGains {}, gains {};
            linkedGains.count = gains.count = in.count;
            linked.process (in, linkedGains, true);
            apart.process (in, gains, false);
            for (int32_t i = 0; i < in.count; ++i)
            {
                const double lower = std::min (gains.data[2 * i], gains.data[2 * i + 1]);
                ASSERT_EQ (linkedGains.data[2 * i], lower) << "frame " << i;
                ASSERT_EQ (linkedGains.data[2 * i + 1], lower) << "frame " << i;
            }
        });
    }
}

TEST (ReleaseSmoother, ThreePathsSideBySideRunAsEachAlone)
{
    // The limiter's three band paths at a 50 ms release: pre-smoothers and release low-passes
    // each of their own. On every instruction set the processor runs: the three paths of two
    // lanes run in AVX2 where it has it, each path alone on the baseline form.
    const PathCase paths[3] = { { 192000.0, 50.0, 2.0 }, { 192000.0, 250.0, 8.0 }, { 192000.0, 500.0, 20.0 } };
    std::vector<simd::Level> levels { simd::Level::sse2 };
    if (simd::detected() == simd::Level::avx2)
        levels.push_back (simd::Level::avx2);
    for (const simd::Level level : levels)
        for (const bool linked : { false, true })
        {
            simd::limitTo (level);
            SCOPED_TRACE (testing::Message() << simd::name (level) << (linked ? " linked" : " lanes apart"));
            ReleaseSmoother together[3], alone[3];
            ChannelReleaseSmoother channelTogether[3], channelAlone[3];
            for (int k = 0; k < 3; ++k)
            {
                design (together[k], paths[k]);
                design (alone[k], paths[k]);
                design (channelTogether[k], paths[k]);
                design (channelAlone[k], paths[k]);
            }
            inBlocks (demandDb (paths[0].rate), [&] (const SampleBlock& in) {
                SampleBlock gains[3], single {};
                processReleasePaths (together, in, gains, linked);
                MonoSampleBlock left {}, channelGains[3], channelSingle {};
                left.count = channelSingle.count = single.count = in.count;
                for (int32_t i = 0; i < in.count; ++i)
                    left.data[i] = in.data[2 * i];
                processReleasePaths (channelTogether, left, channelGains);
                for (int k = 0; k < 3; ++k)
                {
                    alone[k].process (in, single, linked);
                    channelAlone[k].process (left, channelSingle);
                    ASSERT_EQ (gains[k].count, in.count);
                    ASSERT_EQ (channelGains[k].count, in.count);
                    for (int32_t i = 0; i < in.count; ++i)
                    {
                        ASSERT_EQ (gains[k].data[2 * i], single.data[2 * i]) << "path " << k << " frame " << i;
                        ASSERT_EQ (gains[k].data[2 * i + 1], single.data[2 * i + 1]) << "path " << k << " frame " << i;
                        ASSERT_EQ (channelGains[k].data[i], channelSingle.data[i]) << "path " << k << " frame " << i;
                    }
                }
            });
            for (int k = 0; k < 3; ++k)
            {
                EXPECT_EQ (together[k].x1.right, alone[k].x1.right);
                EXPECT_EQ (together[k].y1.left, alone[k].y1.left);
                EXPECT_EQ (together[k].preSmoother.x3.left, alone[k].preSmoother.x3.left);
                EXPECT_EQ (together[k].preSmoother.y3.right, alone[k].preSmoother.y3.right);
            }
        }
    simd::limitTo (simd::detected());
}
} // namespace
