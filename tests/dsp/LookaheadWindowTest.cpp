/*
 * Tests the limiter's lookahead gain window and the rings and moving averages it is built from.
 * prepare sets the lengths from the rate, the low-latency flag and the lookahead, and reset clears
 * the state. Then each block goes through processGains, which delays the signal in place and turns
 * the requested gains into a curve that falls ahead of a dip, holds and recovers, and then through
 * padDelay, or through delayOnly instead. The tests pin down the lengths, the curve's shape and
 * its brickwall bound, and that block splits, lanes and the side-by-side path agree bit for bit.
 * They also check that lookahead changes keep the same storage.
 */
#include "dsp/core/DelayRing.h"
#include "dsp/core/SimdLevel.h"
#include "dsp/modules/LookaheadWindow.h"
#include "dsp/modules/MovingAveragePair.h"
#include "dsp/modules/StereoMovingAverage.h"
#include "dsp/modules/WindowRing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace
{
using namespace vantel;

// Runs a stream of per-frame gains (both lanes equal) and a signal through processGains in
// blocks of `blockSize`, returning the gain curve and the delayed signal of lane 0.
struct WindowRun
{
    // The gain curve and the delayed signal of lane 0 only, appended block by block across the
    // whole run.
    std::vector<double> gains, signal;
};

// Chops the streams into blocks of blockSize frames, the last one shorter, and calls only
// processGains, with no pad stage; both lanes carry the same values, so lane 0 stands for both.
WindowRun runWindow (LookaheadWindow& w, const std::vector<double>& gains, const std::vector<double>& signal,
                     int blockSize = 32)
{
    WindowRun out;
    for (std::size_t start = 0; start < gains.size(); start += static_cast<std::size_t> (blockSize))
    {
        SampleBlock g {}, s {};
        // The last block takes what remains: 100 frames in blocks of 32 run as 32, 32, 32 and 4.
        const int n = static_cast<int> (std::min<std::size_t> (static_cast<std::size_t> (blockSize), gains.size() - start));
        g.count = s.count = n;
        for (int i = 0; i < n; ++i)
        {
            // Blocks are interleaved by frame: left lane at data[2i], right lane at data[2i + 1].
            g.data[2 * i] = g.data[2 * i + 1] = gains[start + static_cast<std::size_t> (i)];
            s.data[2 * i] = s.data[2 * i + 1] = signal[start + static_cast<std::size_t> (i)];
        }
        // Works in place: afterwards g holds the gain curve and s the signal delayed by the window
        // length.
        w.processGains (s, g);
        for (int i = 0; i < n; ++i)
        {
            out.gains.push_back (g.data[2 * i]);
            out.signal.push_back (s.data[2 * i]);
        }
    }
    return out;
}

// The table shows the normal-mode latency ignoring the lookahead: at 176400 Hz the window is 24,
// 48 and 72 frames for 1x, 2x and 3x, while the latency stays 72. In low-latency mode window and
// latency are both 6 at 44100 Hz, whatever the lookahead.
TEST (LookaheadWindow, LengthsForRatesAndLookaheads)
{
    struct Case
    {
        double rate;
        bool lowLatency;
        double lookahead;
        uint32_t window, hold, latency;
    };
    const Case cases[] = {
        { 176400, false, 1.0, 24, 112, 72 }, { 176400, false, 2.0, 48, 223, 72 }, { 176400, false, 3.0, 72, 334, 72 },
        { 44100, false, 1.0, 6, 28, 18 },    { 44100, false, 3.0, 18, 84, 18 },   { 96000, false, 2.0, 26, 121, 39 },
        { 352800, false, 2.0, 95, 445, 143 }, { 44100, true, 1.0, 6, 28, 6 },     { 44100, true, 3.0, 6, 28, 6 },
        { 22050, true, 2.0, 3, 14, 3 },
        { 7000, true, 1.0, 1, 5, 1 },  // u = 1: moving averages of 1 and 2
    };
    for (const auto& c : cases)
    {
        LookaheadWindow w;
        w.prepare (c.lowLatency, c.rate, c.lookahead);
        SCOPED_TRACE (testing::Message() << c.rate << " Hz, " << c.lookahead << "x, low latency " << c.lowLatency);
        EXPECT_EQ (w.length, c.window);
        EXPECT_EQ (w.holdRing.ring.length, c.hold);
        EXPECT_EQ (w.latency(), c.latency);
        EXPECT_EQ (w.padGain.length, w.padSignal.length);
        // The two smoothing averages together span the window plus two frames; with u = 1 that is
        // averages of 1 and 2, as the last case notes.
        EXPECT_EQ (w.smoother[0].length + w.smoother[1].length, c.window + 2);
    }
}

TEST (LookaheadWindow, SingleDipFallsHoldsAndRecovers)
{
    // The dip falls over u frames, is held exactly until it leaves the hold span at frame h (the
    // release filter, at rest on a falling gain, neither rings nor digs below it), then recovers.
    struct Case
    {
        double rate, lookahead;
    };
    const Case cases[] = { { 44100.0, 1.0 }, { 44100.0, 3.0 }, { 48000.0, 2.0 }, { 96000.0, 1.0 }, { 192000.0, 3.0 } };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.rate << " Hz, " << c.lookahead << "x");
        LookaheadWindow w;
        w.prepare (false, c.rate, c.lookahead);
        w.reset();
        // u and h are read back from the window rather than computed, so the checks follow
        // whatever lengths prepare chose.
        const uint32_t u = w.length, h = w.holdRing.ring.length;
        const double dip = 0.5;
        // Long enough for the hold to end and the release to climb back above 0.99 after the
        // single dip at frame 0.
        const std::size_t frames = 4 * h + 20 * u + 2000;
        std::vector<double> gains (frames, 1.0), signal (frames, 0.0);
        gains[0] = dip;
        signal[0] = 1.0;
        // Blocks of 7 frames put the block edges at varied places relative to u and h.
        const WindowRun run = runWindow (w, gains, signal, 7);

        EXPECT_LT (run.gains[0], 1.0);                   // starts to fall at once
        for (uint32_t i = 1; i <= u; ++i)
            EXPECT_LT (run.gains[i], run.gains[i - 1]);  // falls steadily
        // The impulse at frame 0 comes out of the delay at frame u, and the curve must have
        // reached the dip exactly by then.
        EXPECT_NEAR (run.gains[u], dip, 1e-12);          // reaches the dip when its frame leaves the delay
        EXPECT_EQ (run.signal[u], 1.0);
        for (uint32_t i = u; i < h; ++i)
            ASSERT_NEAR (run.gains[i], dip, 1e-11) << i;  // held, and no deeper
        // Checked only while the gain is below 0.999, so the release's small overshoot near unity
        // is left to the bound below.
        for (uint32_t i = h + 1; i < frames && run.gains[i - 1] < 0.999; ++i)
            EXPECT_GE (run.gains[i], run.gains[i - 1]) << i;  // recovers steadily
        for (double g : run.gains)
            EXPECT_LE (g, 1.0005);  // the Bessel release barely overshoots unity
        // Still below 0.9 at h + u: the release is slower than the u-frame smoothing that shaped
        // the fall.
        EXPECT_LT (run.gains[h + u], 0.9);               // more slowly than the smoothing alone
        EXPECT_GT (run.gains.back(), 0.99);
    }
}

TEST (LookaheadWindow, GainCurveNeverAboveTheGainOfTheFrameLeavingTheDelay)
{
    // The property that makes the limiter a brickwall: the curve applied to a frame is at or
    // below the gain that frame asked for.
    for (double lookahead : { 1.0, 2.0, 3.0 })
    {
        LookaheadWindow w;
        w.prepare (false, 48000.0, lookahead);
        w.reset();
        std::mt19937 random (7);
        std::uniform_real_distribution<double> dist (0.2, 1.0);
        // The signal carries each frame's index plus one, so the delayed output names the input
        // frame it came from.
        std::vector<double> gains (3000), frameIndex (3000);
        for (std::size_t i = 0; i < gains.size(); ++i)
        {
            // Random dips in runs of 40 frames, one run in three, with unity between them.
            gains[i] = (i / 40) % 3 == 0 ? dist (random) : 1.0;
            frameIndex[i] = static_cast<double> (i + 1);
        }
        const WindowRun run = runWindow (w, gains, frameIndex, 13);
        // Starts at the window length, once the delay holds real input frames.
        for (std::size_t i = w.length; i < gains.size(); ++i)
        {
            const auto source = static_cast<std::size_t> (run.signal[i]) - 1;
            // The delay must be exactly the window length, so the curve is compared with the gain
            // of the very frame it is applied to.
            ASSERT_EQ (source, i - w.length);
            // A relative margin of 1e-12 allows only rounding in the smoothing sums.
            ASSERT_LE (run.gains[i], gains[source] * (1.0 + 1e-12)) << lookahead << "x frame " << i;
        }
    }
}

TEST (LookaheadWindow, PadAndDelayOnlyDelayBothBlocks)
{
    LookaheadWindow w;
    // Both the impulse and its gain of 0.25 must come out unchanged at frame u + P = 12 + 24 = 36,
    // with no shaping of the gain; the right lane is read here.
    w.prepare (false, 88200.0, 1.0);  // u = 12, P = 24
    w.reset();
    std::vector<double> outSignal, outGain;
    for (int block = 0; block < 3; ++block)
    {
        SampleBlock s {}, g {};
        s.count = g.count = 32;
        for (int i = 0; i < 32; ++i)
        {
            const double v = block * 32 + i == 0 ? 1.0 : 0.0;
            s.data[2 * i] = s.data[2 * i + 1] = v;
            g.data[2 * i] = g.data[2 * i + 1] = block * 32 + i == 0 ? 0.25 : 1.0;
        }
        w.delayOnly (s, g);
        for (int i = 0; i < 32; ++i)
        {
            outSignal.push_back (s.data[2 * i + 1]);
            outGain.push_back (g.data[2 * i + 1]);
        }
    }
    for (std::size_t i = 0; i < outSignal.size(); ++i)
    {
        EXPECT_EQ (outSignal[i], i == 36 ? 1.0 : 0.0) << i;
        EXPECT_EQ (outGain[i], i == 36 ? 0.25 : 1.0) << i;
    }
}

TEST (LookaheadWindow, ReconfiguringUnchangedKeepsState)
{
    LookaheadWindow a, b;
    for (auto* w : { &a, &b })
    {
        w->prepare (false, 96000.0, 2.0);
        w->reset();
    }
    std::vector<double> gains (100), signal (100);
    for (std::size_t i = 0; i < gains.size(); ++i)
    {
        gains[i] = 0.5 + 0.5 * std::sin (0.1 * static_cast<double> (i));
        signal[i] = std::cos (0.3 * static_cast<double> (i));
    }
    runWindow (a, gains, signal);
    runWindow (b, gains, signal);
    // A prepare with unchanged parameters in mid-stream must not reset b, so both windows continue
    // identically from the same history.
    b.prepare (false, 96000.0, 2.0);
    const WindowRun ra = runWindow (a, gains, signal), rb = runWindow (b, gains, signal);
    EXPECT_EQ (ra.gains, rb.gains);
    EXPECT_EQ (ra.signal, rb.signal);
}

// Every piece of storage a lookahead change could touch.
std::vector<const void*> storageOf (const LookaheadWindow& w)
{
    // Only addresses are compared: any reallocation by prepare shows up as a changed pointer.
    return { w.holdRing.ring.data,  w.holdRing.blockMinima, w.signalDelay.data, w.gainDelay.data,
             w.smoother[0].entries, w.smoother[1].entries,    w.padSignal.data,   w.padGain.data };
}

std::vector<const void*> storageOf (const ChannelLookaheadWindow& w)
{
    return { w.holdRing.ring.data,     w.holdRing.blockMinima,  w.signalDelay.data, w.gainDelay.data,
             w.smoother.a.ring.data(), w.smoother.b.ring.data(), w.padSignal.data,   w.padGain.data };
}

// Storage is fixed by the rate: later lookahead changes at that rate, up or down and back to the
// first, must reuse the same buffers.
TEST (LookaheadWindow, LookaheadChangeAfterRateSetupTakesNoMemory)
{
    for (double rate : { 44100.0, 192000.0, 384000.0 })
    {
        for (double first : { 1.0, 2.0, 3.0 })
        {
            LookaheadWindow stereo;
            ChannelLookaheadWindow channel;
            stereo.prepare (false, rate, first);
            channel.prepare (false, rate, first);
            const auto stereoBefore = storageOf (stereo);
            const auto channelBefore = storageOf (channel);
            for (double next : { 3.0, 1.0, 2.0, 3.0, first })
            {
                stereo.prepare (false, rate, next);
                channel.prepare (false, rate, next);
                EXPECT_EQ (storageOf (stereo), stereoBefore) << rate << " Hz " << first << "x -> " << next << "x";
                EXPECT_EQ (storageOf (channel), channelBefore) << rate << " Hz " << first << "x -> " << next << "x";
                // The stereo and channel windows must also agree on latency after every change.
                EXPECT_EQ (stereo.latency(), channel.latency());
            }
        }
    }
}

TEST (LookaheadWindow, ChannelWindowMatchesStereoLane)
{
    for (double lookahead : { 1.0, 3.0 })
    {
        LookaheadWindow stereo;
        ChannelLookaheadWindow channel;
        stereo.prepare (false, 48000.0, lookahead);
        channel.prepare (false, 48000.0, lookahead);
        stereo.reset();
        channel.reset();
        std::mt19937 random (3);
        std::uniform_real_distribution<double> dist (0.1, 1.0);
        for (int block = 0; block < 40; ++block)
        {
            SampleBlock s {}, g {};
            MonoSampleBlock ms {}, mg {};
            // Block sizes cycle from 1 to 32 frames, so blocks are both shorter and longer than
            // the window.
            s.count = g.count = ms.count = mg.count = 1 + block % 32;
            for (int i = 0; i < s.count; ++i)
            {
                const double gain = dist (random), x = dist (random) - 0.5;
                g.data[2 * i] = g.data[2 * i + 1] = mg.data[i] = gain;
                s.data[2 * i] = s.data[2 * i + 1] = ms.data[i] = x;
            }
            // Even blocks shape and pad and odd ones only delay, so switching between the two
            // paths must keep both windows in step.
            if (block % 2 == 0)
            {
                stereo.processGains (s, g);
                channel.processGains (ms, mg);
                stereo.padDelay (s, g);
                channel.padDelay (ms, mg);
            }
            else
            {
                stereo.delayOnly (s, g);
                channel.delayOnly (ms, mg);
            }
            for (int i = 0; i < s.count; ++i)
            {
                // Both lanes carry equal values, so the gain is compared on the left lane and the
                // signal on the right.
                ASSERT_EQ (g.data[2 * i], mg.data[i]);
                ASSERT_EQ (s.data[2 * i + 1], ms.data[i]);
            }
        }
    }
}

TEST (WindowRing, ResizeInPlaceMatchesDelayRing)
{
    // The in-place reordering of a reserved ring must give what a freshly allocated ring gives.
    std::mt19937 random (11);
    // Lengths include 0, and runs of up to 60 steps exceed the longest ring of 40 reserved above.
    std::uniform_int_distribution<uint32_t> lengthDist (0, 40), stepDist (0, 60);
    WindowRing<1> ring;
    ring.reserve (40);
    DelayRing reference;
    double next = 1.0;
    for (int round = 0; round < 200; ++round)
    {
        const uint32_t length = lengthDist (random);
        // A new fill each round (0, -1, -2, …) makes any stale entry kept by the in-place resize
        // show up as a mismatch.
        const double fill = -static_cast<double> (round);
        ring.resize (length, { fill });
        reference.resize (length, fill);
        // No steps are taken on a ring of length 0.
        for (uint32_t step = stepDist (random); step > 0 && length > 0; --step, next += 1.0)
        {
            double frame[1] = { next };
            ring.exchange (frame);
            // exchange writes the incoming frame into the ring and hands back in its place the
            // frame stored length steps earlier, matching DelayRing::delay.
            ASSERT_EQ (frame[0], reference.delay (next)) << "round " << round;
        }
    }
}

TEST (MovingAverages, StereoMeanOfLastInputsAndFill)
{
    StereoMovingAverage avg;
    // Length 4 after pushing 1 to 6 averages 3, 4, 5 and 6: 4.5 on the left and -9 on the right.
    avg.setLength (4, 0.0, 0.0);
    StereoPair out {};
    for (double x : { 1.0, 2.0, 3.0, 4.0, 5.0, 6.0 })
        out = avg.push ({ x, -2.0 * x });
    EXPECT_DOUBLE_EQ (out.left, 4.5);
    EXPECT_DOUBLE_EQ (out.right, -9.0);

    avg.setLength (3, 0.5, 0.25);  // a nonzero fill restarts the window at the fill
    out = avg.push ({ 0.5, 0.25 });
    EXPECT_EQ (out.left, 0.5);
    EXPECT_EQ (out.right, 0.25);
    // The length is unchanged, so the fill of 9 is ignored and the window still holds 0.5.
    avg.setLength (3, 9.0, 9.0);   // unchanged length: nothing happens
    EXPECT_EQ (avg.push ({ 0.5, 0.25 }).left, 0.5);
}

TEST (MovingAverages, PairLengthsAndFill)
{
    struct Case
    {
        uint32_t n, a, b;
    };
    // The pair splits n into two averages whose lengths add up to n + 2: 13 gives 7 and 8, 14
    // gives 8 and 8, 1 gives 1 and 2.
    for (const Case c : { Case { 13, 7, 8 }, Case { 14, 8, 8 }, Case { 1, 1, 2 } })
    {
        MovingAveragePair pair;
        pair.setLength (c.n, 0.0);
        EXPECT_EQ (pair.a.ring.size(), c.a);
        EXPECT_EQ (pair.b.ring.size(), c.b);
    }
    MovingAveragePair pair;
    pair.setLength (13, 0.5);
    // Filled at 0.5, the first output is already 0.5 rather than a ramp from zero.
    EXPECT_EQ (pair.process (0.5), 0.5);
}

TEST (MovingAverages, ShrinkWithoutFillComesBackInLine)
{
    // A shrink that keeps the sums must still be corrected by the refresh, also when the push
    // count has already passed the new length.
    StereoMovingAverage stereo;
    MovingAveragePair pair;
    stereo.setLength (20, 0.0, 0.0);
    pair.setLength (40, 0.0);
    for (int i = 0; i < 15; ++i)
    {
        stereo.push ({ 1.0, 1.0 });
        pair.process (1.0);
    }
    stereo.setLength (4, 0.0, 0.0);
    pair.setLength (4, 0.0);
    StereoPair s {};
    double p = 0.0;
    for (int i = 0; i < 12; ++i)
    {
        s = stereo.push ({ 0.25, 0.25 });
        p = pair.process (0.25);
    }
    EXPECT_DOUBLE_EQ (s.left, 0.25);
    EXPECT_DOUBLE_EQ (p, 0.25);
}

TEST (MovingAverages, ConstantStaysExactOverLongRuns)
{
    MovingAveragePair pair;
    StereoMovingAverage stereo;
    pair.setLength (13, 1.0);
    stereo.setLength (7, 1.0, 1.0);
    const double x = 0.1;
    double p = 0.0;
    StereoPair s {};
    // Two million pushes of 0.1, which is not exact in binary, check that the running sums do not
    // drift beyond 1e-15.
    for (int i = 0; i < 2000000; ++i)
    {
        p = pair.process (x);
        s = stereo.push ({ x, x });
    }
    EXPECT_NEAR (p, x, 1e-15);
    EXPECT_NEAR (s.left, x, 1e-15);
}
} // namespace

TEST (WindowRing, BlockExchangeEqualsFrameByFrameSteps)
{
    // Runs within the ring, runs that wrap at its end, and blocks longer than the ring.
    std::mt19937 random (5);
    std::uniform_int_distribution<int32_t> blockDist (0, 40);
    // Ring lengths from 1 to 33 against block sizes from 0 to 40, so blocks fit, wrap past the
    // ring's end, or exceed the whole ring.
    for (uint32_t length : { 1u, 2u, 7u, 8u, 13u, 32u, 33u })
    {
        WindowRing<2> byBlock, byFrame;
        byBlock.resize (length, { 0.5, -0.5 });
        byFrame.resize (length, { 0.5, -0.5 });
        double next = 1.0;
        for (int round = 0; round < 60; ++round)
        {
            const int32_t n = blockDist (random);
            std::vector<double> a (2 * static_cast<std::size_t> (n));
            // Each value is unique, so any frame handed back out of order shows up.
            for (double& v : a)
                v = next++;
            std::vector<double> b = a;
            byBlock.exchangeBlock (a.data(), n);
            for (int32_t i = 0; i < n; ++i)
                byFrame.exchange (b.data() + 2 * i);
            ASSERT_EQ (a, b) << "length " << length << " round " << round;
            // The write position must also end where the frame-by-frame steps leave it.
            ASSERT_EQ (byBlock.position, byFrame.position);
        }
    }
}

namespace
{
bool sameBits (const std::vector<double>& a, const std::vector<double>& b)
{
    // Compares raw bits, so -0.0 differs from 0.0 and identical NaNs compare equal, neither of
    // which operator== on doubles does.
    return a.size() == b.size() && std::memcmp (a.data(), b.data(), a.size() * sizeof (double)) == 0;
}

// Gains that fall, hold and recover on each lane apart, with ties of both zeros and a rare NaN.
std::vector<double> laneGains (std::size_t frames, int lanes, unsigned seed)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<double> dist (0.05, 1.0);
    std::uniform_int_distribution<int> kind (0, 99);
    std::vector<double> gains (frames * static_cast<std::size_t> (lanes));
    for (std::size_t i = 0; i < gains.size(); ++i)
    {
        const int k = kind (random);
        // Out of 100 draws: 1 NaN, 2 zeros, 2 negative zeros, 55 unity and 40 random gains in
        // [0.05, 1); the signal streams use the same mix.
        gains[i] = k == 0 ? std::numeric_limits<double>::quiet_NaN() : k < 3 ? 0.0 : k < 5 ? -0.0 : k < 60 ? 1.0 : dist (random);
    }
    return gains;
}

// Frames start .. start + n - 1 of the interleaved streams through processGains and padDelay,
// the results appended to the outputs.
void runStereoBlock (LookaheadWindow& w, const std::vector<double>& gains, const std::vector<double>& signal,
                     std::size_t start, int32_t n, std::vector<double>& outGains, std::vector<double>& outSignal)
{
    SampleBlock g {}, s {};
    g.count = s.count = n;
    // Streams are interleaved two lanes per frame, so frame start begins at element 2 * start.
    std::copy_n (&gains[2 * start], 2 * n, g.data);
    std::copy_n (&signal[2 * start], 2 * n, s.data);
    w.processGains (s, g);
    w.padDelay (s, g);
    outGains.insert (outGains.end(), g.data, g.data + 2 * n);
    outSignal.insert (outSignal.end(), s.data, s.data + 2 * n);
}
} // namespace

// The window's stages keep their states between blocks: any split of the stream into blocks gives
// the curve and the delayed signal of blocks of 32, bit for bit.
TEST (LookaheadWindow, AnySplitIntoBlocksGivesTheSameOutputBitForBit)
{
    struct Case
    {
        double rate, lookahead;
        bool lowLatency;
    };
    const Case cases[] = { { 192000.0, 1.0, false }, { 192000.0, 3.0, false }, { 44100.0, 2.0, false },
                           { 384000.0, 2.0, false }, { 96000.0, 1.0, true } };
    const std::size_t frames = 3000;
    for (const Case& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.rate << " Hz, " << c.lookahead << "x, low latency " << c.lowLatency);
        const std::vector<double> gains = laneGains (frames, 2, 17), signal = laneGains (frames, 2, 18);
        std::mt19937 random (4);
        std::uniform_int_distribution<int32_t> sizeDist (0, 32);
        std::vector<double> out[2][2];  // [run][gains, signal]
        for (int run = 0; run < 2; ++run)
        {
            LookaheadWindow w;
            w.prepare (c.lowLatency, c.rate, c.lookahead);
            w.reset();
            for (std::size_t start = 0; start < frames;)
            {
                // Run 0 uses blocks of 32; run 1 uses random sizes from 0 to 32, empty blocks
                // included, up to the end of the stream.
                const auto n = static_cast<int32_t> (std::min<std::size_t> (run == 0 ? 32 : sizeDist (random), frames - start));
                runStereoBlock (w, gains, signal, start, n, out[run][0], out[run][1]);
                start += static_cast<std::size_t> (n);
            }
        }
        EXPECT_TRUE (sameBits (out[0][0], out[1][0]));
        EXPECT_TRUE (sameBits (out[0][1], out[1][1]));
    }
}

// The two lanes of the stereo window run side by side and never mix: each gives what a channel
// window gives on that lane alone, bit for bit, also where one lane falls while the other rises.
TEST (LookaheadWindow, EachStereoLaneIsAChannelWindowBitForBit)
{
    for (double lookahead : { 1.0, 3.0 })
    {
        LookaheadWindow stereo;
        ChannelLookaheadWindow channel[2];
        stereo.prepare (false, 192000.0, lookahead);
        stereo.reset();
        for (auto& c : channel)
        {
            c.prepare (false, 192000.0, lookahead);
            c.reset();
        }
        const std::size_t frames = 2000;
        const std::vector<double> gains = laneGains (frames, 2, 23), signal = laneGains (frames, 2, 24);
        // The channel results are written back interleaved by lane, so they line up with the
        // stereo output for the bit comparison.
        std::vector<double> stereoGains, stereoSignal, channelGains (2 * frames), channelSignal (2 * frames);
        for (std::size_t start = 0; start < frames; start += 25)
        {
            // 2000 frames in blocks of 25 divide evenly: 80 blocks.
            const auto n = static_cast<int32_t> (std::min<std::size_t> (25, frames - start));
            runStereoBlock (stereo, gains, signal, start, n, stereoGains, stereoSignal);
            for (int lane = 0; lane < 2; ++lane)
            {
                MonoSampleBlock mg {}, ms {};
                mg.count = ms.count = n;
                for (int32_t i = 0; i < n; ++i)
                {
                    mg.data[i] = gains[2 * (start + static_cast<std::size_t> (i)) + lane];
                    ms.data[i] = signal[2 * (start + static_cast<std::size_t> (i)) + lane];
                }
                channel[lane].processGains (ms, mg);
                channel[lane].padDelay (ms, mg);
                for (int32_t i = 0; i < n; ++i)
                {
                    channelGains[2 * (start + static_cast<std::size_t> (i)) + lane] = mg.data[i];
                    channelSignal[2 * (start + static_cast<std::size_t> (i)) + lane] = ms.data[i];
                }
            }
        }
        EXPECT_TRUE (sameBits (stereoGains, channelGains)) << lookahead << "x";
        EXPECT_TRUE (sameBits (stereoSignal, channelSignal)) << lookahead << "x";
    }
}

// The peak limiter's bands go through processGainsSideBySide: at every instruction set, for
// windows in step and out of step (one window a few frames ahead), it gives what processGains
// gives one window after the other, bit for bit, with NaN and signed zeros among the gains.
template <typename Window>
void checkSideBySide()
{
    // The lane count comes from the window type, and gains and signal are laid out as L doubles
    // per frame.
    constexpr int L = Window::lanes;
    using Block = typename Window::Block;
    struct Case
    {
        double rate, lookahead;
        bool lowLatency;
        int32_t ahead;  // frames window 1 takes before the others
        int count;      // windows side by side
    };
    const Case cases[] = { { 384000.0, 1.0, false, 0, 3 }, { 192000.0, 3.0, false, 0, 4 }, { 44100.0, 2.0, false, 0, 2 },
                           { 96000.0, 1.0, true, 0, 3 },   { 384000.0, 1.0, false, 5, 3 }, { 192000.0, 2.0, false, 0, 1 },
                           { 192000.0, 1.0, false, 0, 5 } };
    // The baseline and the detected level; on a baseline-only processor the same level simply runs
    // twice.
    const simd::Level levels[] = { simd::Level::sse2, simd::detected() };
    const std::size_t frames = 2500;
    for (const Case& c : cases)
        for (simd::Level level : levels)
        {
            SCOPED_TRACE (testing::Message() << L << " lanes, " << c.rate << " Hz, " << c.lookahead << "x, low latency "
                                             << c.lowLatency << ", ahead " << c.ahead << ", " << c.count << " windows, "
                                             << simd::name (level));
            simd::limitTo (level);
            Window alone[5], together[5];
            std::vector<double> gains[5], signal[5];
            for (int b = 0; b < c.count; ++b)
            {
                gains[b] = laneGains (frames, L, 30 + static_cast<unsigned> (b));
                signal[b] = laneGains (frames, L, 40 + static_cast<unsigned> (b));
                for (Window* w : { &alone[b], &together[b] })
                {
                    w->prepare (c.lowLatency, c.rate, c.lookahead);
                    w->reset();
                    Block g {}, s {};
                    // Only window 1 is pushed ahead by c.ahead frames of gain 0.5; the others get
                    // empty blocks, so with ahead > 0 their positions differ.
                    g.count = s.count = b == 1 ? c.ahead : 0;
                    std::fill_n (g.data, L * g.count, 0.5);
                    w->processGains (s, g);
                }
            }
            std::mt19937 random (9);
            std::uniform_int_distribution<int32_t> sizeDist (1, 32);
            // Block sizes from 1 to 32; the same sizes are given to every window of both runs.
            for (std::size_t start = 0; start < frames;)
            {
                const auto n = static_cast<int32_t> (std::min<std::size_t> (sizeDist (random), frames - start));
                // Identical copies of the inputs: row 0 for the windows run one after another, row
                // 1 for the side-by-side call.
                Block g[2][5] {}, s[2][5] {};
                for (int run = 0; run < 2; ++run)
                    for (int b = 0; b < c.count; ++b)
                    {
                        g[run][b].count = s[run][b].count = n;
                        std::copy_n (&gains[b][L * start], L * n, g[run][b].data);
                        std::copy_n (&signal[b][L * start], L * n, s[run][b].data);
                    }
                for (int b = 0; b < c.count; ++b)
                    alone[b].processGains (s[0][b], g[0][b]);
                // One call processes all c.count windows, each with its own pair of blocks.
                Window::processGainsSideBySide (together, s[1], g[1], c.count);
                for (int b = 0; b < c.count; ++b)
                {
                    ASSERT_EQ (std::memcmp (g[0][b].data, g[1][b].data, L * sizeof (double) * n), 0) << "window " << b << " at " << start;
                    ASSERT_EQ (std::memcmp (s[0][b].data, s[1][b].data, L * sizeof (double) * n), 0) << "window " << b << " at " << start;
                }
                start += static_cast<std::size_t> (n);
            }
        }
    // Lifts the cap back to the detected level so later tests run with the widest kernels.
    simd::limitTo (simd::detected());
}

TEST (LookaheadWindow, WindowsSideBySideGiveTheWindowsOneAfterTheOther)
{
    // Run for both the stereo and the channel window.
    checkSideBySide<LookaheadWindow>();
    checkSideBySide<ChannelLookaheadWindow>();
}
