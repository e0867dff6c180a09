// Sample peak, true peak, their ballistics and the analyser's life cycle.
#include "dsp/metering/MeterAnalyser.h"

#include "MeterAnalyserHelpers.h"
#include "SignalHelpers.h"

#include "dsp/engine/DynamicsEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
using metertests::makeAnalyser;
using metertests::probe;
using testsignals::pi;
using vantel::MeterAnalyser;

constexpr uint32_t sampleDelay = 352;    // frames the sample-peak path lags its input
constexpr uint32_t truePeakLead = 288;   // frames before the interpolation kernel's first tap reaches a step
constexpr uint32_t truePeakDelay = 416;  // frames the true-peak path lags its input (kernel centre)

using metertests::meterRates;

double db (double x)
{
    return MeterAnalyser::levelDb (x);
}

TEST (MeterAnalyser, LevelConversion)
{
    struct Case
    {
        double value, expected;
    };
    const Case cases[] = {
        { 0.0, -160.0 },
        { 5e-9, -160.0 },
        { 1e-8, std::log (1e-8) * 8.685889638065037 }, // the formula, not the floor
        { 1.0, 0.0 },
        { 0.5, -6.020599913279624 },
        { 2.0, 6.020599913279624 },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (MeterAnalyser::levelDb (c.value), c.expected, 1e-9) << c.value;
    EXPECT_NEAR (MeterAnalyser::levelDb (1e-8), -160.0, 1e-9);
}

TEST (MeterAnalyser, SilenceReadsSilenceEverywhere)
{
    auto m = makeAnalyser (48000.0);
    for (int i = 0; i < 48000; ++i)
        m->processStereoSample (0.0, 0.0);
    const auto& peak = m->samplePeak();
    const auto& truePeak = m->truePeak();
    for (double v : { peak.average().left, peak.average().right, peak.maximum().left, peak.maximum().right,
                      truePeak.average().left, truePeak.average().right, truePeak.maximum().left, truePeak.maximum().right })
        EXPECT_EQ (db (v), -160.0);
}

// A full-scale step at frame 0: the sample peak shows it after the alignment delay, the true
// peak as soon as the interpolation reaches it; nothing is held back after construction.
TEST (MeterAnalyser, StepReachesSamplePeakAfterTheDelayAndTruePeakThroughTheInterpolation)
{
    auto m = makeAnalyser (48000.0);
    for (uint32_t frame = 0; frame < truePeakDelay + 8; ++frame)
    {
        m->processStereoSample (1.0, 1.0);
        ASSERT_EQ (m->samplePeak().maximum().left, frame >= sampleDelay ? 1.0 : 0.0) << frame;
        if (frame < truePeakLead)
        {
            ASSERT_EQ (probe (*m).truePeakHold().left, 0.0) << frame;
            ASSERT_EQ (m->truePeak().maximum().right, 0.0) << frame;
        }
    }
    EXPECT_GT (probe (*m).truePeakHold().left, 0.99);
    EXPECT_GT (probe (*m).truePeakHold().right, 0.99);
}

// A burst in the very first frames after construction is measured like any later one: its true
// peak maximum reads its level, on the stereo road as on the mono road.
TEST (MeterAnalyser, TruePeakMeasuresFromTheFirstFrame)
{
    for (double rate : meterRates)
        for (bool stereo : { true, false })
        {
            SCOPED_TRACE (testing::Message() << (stereo ? "stereo" : "mono") << " at " << rate);
            auto m = makeAnalyser (rate);
            const double amplitude = std::pow (10.0, -1.0 / 20.0);
            const int burst = int (0.005 * rate), total = int (0.2 * rate);
            for (int i = 0; i < total; ++i)
            {
                const double x = i < burst ? amplitude * std::sin (2.0 * pi * 1000.0 / rate * i) : 0.0;
                if (stereo)
                    m->processStereoSample (x, x);
                else
                    m->processMonoSample (x);
            }
            EXPECT_NEAR (db (m->samplePeak().maximum().left), -1.0, 0.01);
            EXPECT_NEAR (db (m->truePeak().maximum().left), -1.0, 0.05);
            EXPECT_NEAR (db (m->truePeak().maximum().right), -1.0, 0.05);
        }
}

// An isolated peak is held for exactly one window; the average reaches it on the hold's last
// frame and the maximum one true-peak phase after the average does.
TEST (MeterAnalyser, IsolatedPeakIsHeldForOneWindow)
{
    const double rate = 48000.0;
    auto m = makeAnalyser (rate);
    const auto holdFrames = uint32_t (0.15 * rate);
    const double p = 0.8;
    m->processStereoSample (p, -p / 2);
    for (uint32_t frame = 1; frame < sampleDelay + holdFrames + 10; ++frame)
    {
        m->processStereoSample (0.0, 0.0);
        if (frame < sampleDelay)
            continue;
        const uint32_t held = frame - sampleDelay; // frames since the peak came out of the delay
        ASSERT_EQ (m->samplePeak().maximum().left, p);
        ASSERT_EQ (m->samplePeak().maximum().right, p / 2);
        ASSERT_EQ (probe (*m).peakHold().left, held < holdFrames ? p : 0.0) << held;
        if (held == holdFrames - 1)
        {
            EXPECT_NEAR (m->samplePeak().average().left, p, 1e-12);
            EXPECT_NEAR (m->samplePeak().average().right, p / 2, 1e-12);
        }
        if (held == holdFrames / 2 - 1)
        {
            EXPECT_NEAR (m->samplePeak().average().left, p / 2, 1e-12);
        }
    }
}

// On the one-channel road the right sample peak sees zeros while the true peak is reported in
// both channels.
TEST (MeterAnalyser, MonoRoadReportsTruePeakInBothChannels)
{
    auto m = makeAnalyser (44100.0);
    for (int i = 0; i < 20000; ++i)
    {
        m->processMonoSample (0.5 * std::sin (2.0 * pi * 1000.0 / 44100.0 * i));
        // The tone shows in the true peak once through the convolver (416 frames).
        if (i == 600)
        {
            EXPECT_NEAR (probe (*m).truePeakHold().left, 0.5, 5e-3);
        }
    }
    EXPECT_NEAR (m->samplePeak().maximum().left, 0.5, 1e-3);
    EXPECT_EQ (m->samplePeak().maximum().right, 0.0);
    EXPECT_EQ (m->samplePeak().average().right, 0.0);
    EXPECT_NEAR (m->truePeak().maximum().left, 0.5, 5e-3);
    EXPECT_EQ (m->truePeak().average().right, m->truePeak().average().left);
    EXPECT_EQ (m->truePeak().maximum().right, m->truePeak().maximum().left);
}

/** Stereo sine in phase on both channels, 10 ms linear fades, `seconds` long. */
void feedSine (MeterAnalyser& m, double rate, double frequency, double amplitude, double phaseDegrees, double seconds)
{
    const auto frames = int (seconds * rate);
    const auto fade = int (0.01 * rate);
    for (int i = 0; i < frames; ++i)
    {
        const double gain = std::min ({ 1.0, double (i) / fade, double (frames - 1 - i) / fade });
        const double x = gain * amplitude * std::sin (2.0 * pi * frequency / rate * i + phaseDegrees * pi / 180.0);
        m.processStereoSample (x, x);
    }
}

// True-peak conformance tones (fs/4, fs/6, fs/8 with phases that put the samples off the crest):
// the meter must read within +0.2 / -0.4 dB of the stated level; this interpolator comes within
// 0.01 dB of the exact crest. The sample peak of the fs/4 tone at 45 degrees lies 3 dB lower.
TEST (MeterAnalyser, TruePeakConformanceTones)
{
    struct Case
    {
        int number;
        double rateDivisor, amplitude, phaseDegrees, statedDbtp;
    };
    const Case cases[] = {
        { 15, 4.0, 0.50, 0.0, -6.0 },
        { 16, 4.0, 0.50, 45.0, -6.0 },
        { 17, 6.0, 0.50, 60.0, -6.0 },
        { 18, 8.0, 0.50, 67.5, -6.0 },
        { 19, 4.0, 1.41, 45.0, 3.0 },
    };
    for (double rate : meterRates)
        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << "case " << c.number << " at " << rate);
            auto m = makeAnalyser (rate);
            feedSine (*m, rate, rate / c.rateDivisor, c.amplitude, c.phaseDegrees, 0.6);
            const double truePeak = db (std::max (m->truePeak().maximum().left, m->truePeak().average().left));
            EXPECT_LE (truePeak, c.statedDbtp + 0.2);
            EXPECT_GE (truePeak, c.statedDbtp - 0.4);
            EXPECT_NEAR (truePeak, db (c.amplitude), 0.01);
            EXPECT_EQ (m->truePeak().maximum().left, m->truePeak().maximum().right);
            if (c.number == 16)
            {
                EXPECT_NEAR (truePeak - db (m->samplePeak().maximum().left), 3.01, 0.05);
            }
        }
}

/** The inter-sample-peak signal of the true-peak conformance cases 20 to 23, at the host rate: a
    fs/6 tone of amplitude 0.5 made at four times the rate, with one period of fs/4 at amplitude 1.0
    put in at a positive-going zero crossing (both tones resume from phase 0), low-passed at
    23.5 kHz of a 192 kHz grid by a long Kaiser-windowed sinc, and every fourth sample kept from
    `offset` on. `burstFrame` is the host frame near which the burst lies. */
std::vector<double> interSamplePeakSignal (int frames, int burstFrame, int offset)
{
    constexpr int factor = 4;
    constexpr int taps = 2049;             // low-pass length at four times the rate; centre 1024 on the grid
    constexpr double cutoff = 23500.0 / 192000.0; // cycles per sample at four times the rate
    constexpr double kaiserBeta = 10.0;
    const int length = factor * frames + taps;
    const int centre = taps / 2;
    const int burstStart = 24 * ((factor * burstFrame + centre) / 24); // a zero crossing of the fs/6 tone
    std::vector<double> fine (std::size_t (length), 0.0);
    for (int n = 0; n < length; ++n)
    {
        if (n < burstStart)
            fine[std::size_t (n)] = 0.5 * std::sin (2.0 * pi * n / 24.0);
        else if (n < burstStart + 16)
            fine[std::size_t (n)] = std::sin (2.0 * pi * (n - burstStart) / 16.0);
        else
            fine[std::size_t (n)] = 0.5 * std::sin (2.0 * pi * (n - burstStart - 16) / 24.0);
    }
    std::vector<double> kernel (static_cast<std::size_t> (taps));
    double sum = 0.0;
    for (int i = 0; i < taps; ++i)
    {
        const double t = i - centre;
        const double sinc = t == 0.0 ? 2.0 * cutoff : std::sin (2.0 * pi * cutoff * t) / (pi * t);
        const double r = t / centre;
        kernel[std::size_t (i)] = sinc * std::cyl_bessel_i (0.0, kaiserBeta * std::sqrt (1.0 - r * r)) / std::cyl_bessel_i (0.0, kaiserBeta);
        sum += kernel[std::size_t (i)];
    }
    std::vector<double> coarse (static_cast<std::size_t> (frames));
    for (int f = 0; f < frames; ++f)
    {
        const int n = factor * f + offset; // the filter centred on fine sample n + centre
        double y = 0.0;
        for (int i = 0; i < taps; ++i)
            y += kernel[std::size_t (i)] * fine[std::size_t (n + i)];
        coarse[std::size_t (f)] = y / sum;
    }
    return coarse;
}

// True-peak cases 20 to 23: one period of fs/4 inside a fs/6 tone, sampled at four offsets, so
// that the sample peak ranges from -0.13 to -2.50 dBFS while the true peak stays near -0.1. The meter must read 0.0 +0.2 / -0.4
// dBTP whatever the offset; its four phases fall on the grid the signal was made on, so it reads
// that grid's largest value, the sample peak of offset 0, every time.
TEST (MeterAnalyser, TruePeakOfAnInterSamplePeak)
{
    const double publishedSamplePeaks[] = { -0.13, -0.46, -2.50, -0.46 }; // dBFS, offsets 0 to 3
    for (double rate : meterRates)
        for (int offset = 0; offset < 4; ++offset)
        {
            SCOPED_TRACE (testing::Message() << "case " << 20 + offset << " at " << rate);
            const auto signal = interSamplePeakSignal (int (0.45 * rate), int (0.2 * rate), offset);
            double samplePeak = 0.0;
            for (double x : signal)
                samplePeak = std::max (samplePeak, std::abs (x));
            ASSERT_NEAR (db (samplePeak), publishedSamplePeaks[offset], 0.01); // the signal as published

            auto m = makeAnalyser (rate);
            for (double x : signal)
                m->processStereoSample (x, x);
            const double truePeak = db (std::max (m->truePeak().maximum().left, m->truePeak().average().left));
            EXPECT_LE (truePeak, 0.2);
            EXPECT_GE (truePeak, -0.4);
            EXPECT_NEAR (truePeak, publishedSamplePeaks[0], 0.01);
            EXPECT_NEAR (db (m->samplePeak().maximum().left), db (samplePeak), 1e-9);
        }
}

TEST (MeterAnalyser, ResetPeaksDuringASteadyTone)
{
    const double rate = 48000.0;
    auto m = makeAnalyser (rate);
    auto tone = [&] (int frames, int& i) {
        for (int end = i + frames; i < end; ++i)
        {
            const double x = 0.5 * std::sin (2.0 * pi * 1000.0 / rate * i);
            m->processStereoSample (x, x);
        }
    };
    int i = 0;
    tone (int (rate), i);
    const double average = m->samplePeak().average().left;
    const double truePeakAverage = m->truePeak().average().left;
    EXPECT_NEAR (average, 0.5, 1e-3);

    m->resetPeaks();
    for (double v : { m->samplePeak().average().left, probe (*m).peakHold().right, m->samplePeak().maximum().left,
                      m->truePeak().average().right, probe (*m).truePeakHold().left, m->truePeak().maximum().left })
        EXPECT_EQ (v, 0.0);
    EXPECT_EQ (probe (*m).peakHoldCounter().left, probe (*m).peakHoldLength());
    EXPECT_EQ (probe (*m).truePeakHoldCounter().right, probe (*m).truePeakHoldLength());
    EXPECT_EQ (probe (*m).truePeakWindow().sumLeft, 0.0);

    // The sample-peak window still holds the old held values, so its average resumes at once;
    // the true-peak window starts empty and fills again over one window.
    tone (1, i);
    EXPECT_NEAR (m->samplePeak().average().left, average, 1e-3);
    EXPECT_LT (m->truePeak().average().left, 0.01 * truePeakAverage);
    EXPECT_GT (m->samplePeak().maximum().left, 0.0);
    tone (48, i); // one period of the tone
    EXPECT_NEAR (m->samplePeak().maximum().left, 0.5, 1e-3);
    tone (int (0.15 * rate), i);
    EXPECT_NEAR (m->truePeak().average().left, truePeakAverage, 1e-3);
    EXPECT_NEAR (m->truePeak().maximum().left, truePeakAverage, 1e-3);
}

// A peak reset shortly after a loud passage: what follows is measured on its own, the loud
// passage's held values do not come back through the averaging window.
TEST (MeterAnalyser, PeakResetAfterALoudPassageForgetsIt)
{
    struct Case
    {
        double loudDb, quietDb, resetAfterSeconds;
    };
    const Case cases[] = { { -6.0, -20.0, 0.02 }, { 0.0, -30.0, 0.05 }, { -6.0, -20.0, 0.2 } };
    for (double rate : meterRates)
        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << c.loudDb << " then " << c.quietDb << " at " << rate);
            auto m = makeAnalyser (rate);
            long frame = 0;
            auto tone = [&] (double dbfs, double seconds) {
                const double amplitude = std::pow (10.0, dbfs / 20.0);
                for (const long end = frame + long (seconds * rate); frame < end; ++frame)
                {
                    const double x = amplitude * std::sin (2.0 * pi * 997.0 / rate * double (frame));
                    m->processStereoSample (x, x);
                }
            };
            tone (c.loudDb, 0.5);
            tone (-400.0, c.resetAfterSeconds);
            m->resetPeaks();
            tone (c.quietDb, 0.5);
            EXPECT_NEAR (db (m->truePeak().maximum().left), c.quietDb, 0.1);
            EXPECT_NEAR (db (m->truePeak().maximum().right), c.quietDb, 0.1);
            EXPECT_NEAR (db (m->samplePeak().maximum().left), c.quietDb, 0.01);
        }
}

// A changed rate resizes the windows, which restart empty; the same rate again changes nothing.
TEST (MeterAnalyser, RateChangeRestartsWindowsAndTheSameRateKeepsThem)
{
    auto m = makeAnalyser (96000.0);
    const auto p = probe (*m);
    EXPECT_EQ (p.momentaryWindow().length, 38400u);
    EXPECT_EQ (p.shortTermWindow().length, 288000u);
    EXPECT_EQ (p.peakWindow().length, 14400u);
    EXPECT_EQ (p.truePeakWindow().length, 57600u);
    EXPECT_EQ (p.peakHoldLength(), 14400);
    EXPECT_EQ (p.truePeakHoldLength(), 57600);
    EXPECT_EQ (p.gatingStep(), 9600);
    EXPECT_EQ (p.rangeTimerLimit(), 5760000u);

    auto feed = [&] {
        for (int i = 0; i < 2000; ++i)
            m->processStereoSample (0.25, -0.25);
    };
    feed();
    const double momentarySum = p.momentaryWindow().sumLeft;
    const double peakSum = p.peakWindow().sumLeft;
    ASSERT_GT (momentarySum, 0.0);
    ASSERT_GT (peakSum, 0.0);

    m->prepare (96000.0);
    EXPECT_EQ (p.momentaryWindow().sumLeft, momentarySum);
    EXPECT_EQ (p.peakWindow().sumLeft, peakSum);

    for (double rate : { 48000.0, 96000.0 })
    {
        m->prepare (rate);
        EXPECT_EQ (p.momentaryWindow().length, uint32_t (0.4 * rate));
        EXPECT_EQ (p.momentaryWindow().sumLeft, 0.0);
        EXPECT_EQ (p.peakWindow().sumLeft, 0.0);
        EXPECT_EQ (p.truePeakWindow().sumRight, 0.0);
        feed();
    }
}
// The engine sets its analyser up for the host rate, whatever the oversampling of the quality.
TEST (MeterAnalyser, EngineSetsItUpForTheHostRate)
{
    auto engine = std::make_unique<vantel::DynamicsEngine>();
    for (int32_t quality : { vantel::qualityInsane, vantel::qualityLowLatency })
    {
        engine->quality = quality;
        engine->prepare (48000.0);
        const auto p = probe (engine->analyser);
        EXPECT_EQ (p.sampleRate(), 48000.0);
        EXPECT_EQ (p.momentaryWindow().length, 19200u);
        EXPECT_EQ (p.peakHoldLength(), 7200);
    }
}

/** Every reading of an analyser, compared bit for bit. */
std::vector<double> readings (const MeterAnalyser& m)
{
    const auto p = probe (m);
    const auto& peak = m.samplePeak();
    const auto& truePeak = m.truePeak();
    const auto& loudness = m.loudness();
    std::vector<double> r = { peak.average().left, peak.average().right, p.peakHold().left, p.peakHold().right,
                              peak.maximum().left, peak.maximum().right, truePeak.average().left, truePeak.average().right,
                              p.truePeakHold().left, p.truePeakHold().right, truePeak.maximum().left, truePeak.maximum().right,
                              loudness.momentary(), loudness.momentaryMax(), loudness.shortTerm(), loudness.shortTermMax(),
                              m.integratedLoudness(), m.loudnessRange().low, m.loudnessRange().range,
                              double (p.peakHoldCounter().right), double (p.truePeakHoldCounter().left) };
    for (double h : m.loudnessHistogram())
        r.push_back (h);
    return r;
}

// The engine feeds the analyser a chunk at a time; runs of any length, across the convolvers'
// block ends, a peak reset and a change of rate, read bit for bit as frame by frame.
TEST (MeterAnalyser, RunsOfFramesReadAsFrameByFrame)
{
    enum class Road { stereo, mono, oneChannelOnStereo };
    struct Case
    {
        Road road;
        std::vector<int> runs; // run lengths, used in turn
    };
    const Case cases[] = {
        { Road::stereo, { 1 } },
        { Road::stereo, { 32 } },
        { Road::stereo, { 7, 13, 64, 300, 1 } },
        { Road::mono, { 32 } },
        { Road::mono, { 7, 13, 64, 300, 1 } },
        { Road::oneChannelOnStereo, { 29, 32, 3 } },
    };
    const auto left = testsignals::loudProgramme (96000, 3);
    const auto right = testsignals::loudProgramme (96000, 8, 1.5);
    const auto frames = testsignals::interleave (left, right);
    for (const auto& c : cases)
    {
        auto byFrame = makeAnalyser (48000.0);
        auto byRun = makeAnalyser (48000.0);
        std::size_t at = 0, run = 0;
        const auto feed = [&] (std::size_t count) {
            for (const std::size_t end = at + count; at < end;)
            {
                const auto n = std::min (end - at, std::size_t (c.runs[run++ % c.runs.size()]));
                for (std::size_t i = at; i < at + n; ++i)
                    if (c.road == Road::stereo)
                        byFrame->processStereoSample (left[i], right[i]);
                    else if (c.road == Road::mono)
                        byFrame->processMonoSample (left[i]);
                    else
                        byFrame->processStereoSample (left[i], left[i]);
                if (c.road == Road::stereo)
                    byRun->processStereoFrames (&frames[2 * at], &frames[2 * at + 1], 2, int32_t (n));
                else if (c.road == Road::mono)
                    byRun->processMonoFrames (&left[at], int32_t (n));
                else
                    byRun->processStereoFrames (&left[at], &left[at], 1, int32_t (n));
                at += n;
            }
        };
        feed (30000);
        byFrame->resetPeaks();
        byRun->resetPeaks();
        feed (20000);
        byFrame->prepare (44100.0);
        byRun->prepare (44100.0);
        feed (46000);
        const auto expected = readings (*byFrame), actual = readings (*byRun);
        ASSERT_EQ (expected.size(), actual.size());
        EXPECT_EQ (std::memcmp (expected.data(), actual.data(), expected.size() * sizeof (double)), 0)
            << "road " << int (c.road) << ", first run " << c.runs[0];
        EXPECT_GT (byRun->integratedLoudness(), -70.0);
    }
}
} // namespace
