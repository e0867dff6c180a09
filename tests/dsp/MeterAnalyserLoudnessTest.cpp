// Loudness: momentary, short-term, integrated, range and histograms, against the public
// loudness-meter conformance cases (1 kHz stereo tones synthesised here) and the edge cases of
// the gating arithmetic.
#include "dsp/metering/MeterAnalyser.h"

#include "MeterAnalyserHelpers.h"
#include "SignalHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace
{
using metertests::makeAnalyser;
using metertests::probe;
using testsignals::pi;
using vantel::LoudnessWindows;
using vantel::MeterAnalyser;

/** One of the momentary and short-term readings (a mean square). */
using Reading = double (LoudnessWindows::*)() const noexcept;

constexpr double silence = -160.0;

using metertests::meterRates;

/** One stretch of a tone: its length and its per-channel peak level. */
struct Segment
{
    double seconds;
    double dbfs;
};

double lufs (double power)
{
    return MeterAnalyser::loudnessLufs (power);
}

/** Feeds a phase-continuous 1 kHz sine, in phase on both channels, through the loudness step
    (the whole frame path when `wholeFrame`), calling `afterFrame` (frame index) after each frame. */
void feedTone (MeterAnalyser& m, double rate, const std::vector<Segment>& segments,
               const std::function<void (long)>& afterFrame = {}, bool wholeFrame = false)
{
    long frame = 0;
    for (const auto& segment : segments)
    {
        const double amplitude = std::pow (10.0, segment.dbfs / 20.0);
        const long end = frame + std::lround (segment.seconds * rate);
        for (; frame < end; ++frame)
        {
            const double x = amplitude * std::sin (2.0 * pi * 1000.0 / rate * double (frame));
            if (wholeFrame)
                m.processStereoSample (x, x);
            else
                m.processLoudness (x, x);
            if (afterFrame)
                afterFrame (frame);
        }
    }
}

TEST (MeterAnalyserLoudness, SilenceCountsNothing)
{
    auto m = makeAnalyser (48000.0);
    // Right after construction, and after five seconds of digital silence.
    for (int pass = 0; pass < 2; ++pass)
    {
        const auto& levels = m->loudness();
        for (double p : { levels.momentary(), levels.momentaryMax(), levels.shortTerm(), levels.shortTermMax() })
            EXPECT_EQ (lufs (p), silence);
        EXPECT_EQ (m->integratedLoudness(), silence);
        const auto range = m->loudnessRange();
        EXPECT_EQ (range.low, -180.0);
        EXPECT_EQ (range.range, 0.0);
        const auto histogram = m->loudnessHistogram(); // nothing counted: all 0, not 0/0
        EXPECT_TRUE (std::all_of (histogram.begin(), histogram.end(), [] (double v) { return v == 0.0; }));
        feedTone (*m, 48000.0, { { 5.0, -400.0 } });
        EXPECT_EQ (probe (*m).integratedCount(), 0);
        EXPECT_EQ (probe (*m).rangeCount(), 0);
    }
}

class MeterAnalyserLoudnessAtRate : public testing::TestWithParam<double>
{
};

// EBU loudness-meter cases 1 to 5 (momentary, short-term and integrated within 0.1 LU). Case 1 at
// 48 kHz runs the whole frame path, true peak included.
TEST_P (MeterAnalyserLoudnessAtRate, ConformanceTonesReadTheirLoudness)
{
    const double rate = GetParam();
    struct Case
    {
        int number;
        std::vector<Segment> signal;
        double expected;
        bool steady; // momentary and short-term are checked at the end as well
    };
    const Case cases[] = {
        { 1, { { 20.0, -23.0 } }, -23.0, true },
        { 2, { { 20.0, -33.0 } }, -33.0, true },
        { 3, { { 10.0, -36.0 }, { 60.0, -23.0 }, { 10.0, -36.0 } }, -23.0, false },
        { 4, { { 10.0, -72.0 }, { 10.0, -36.0 }, { 60.0, -23.0 }, { 10.0, -36.0 }, { 10.0, -72.0 } }, -23.0, false },
        { 5, { { 20.0, -26.0 }, { 20.1, -20.0 }, { 20.0, -26.0 } }, -23.0, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.number);
        auto m = makeAnalyser (rate);
        feedTone (*m, rate, c.signal, {}, c.number == 1 && rate == 48000.0);
        EXPECT_NEAR (m->integratedLoudness(), c.expected, 0.1);
        if (c.steady)
        {
            EXPECT_NEAR (lufs (m->loudness().momentary()), c.expected, 0.1);
            EXPECT_NEAR (lufs (m->loudness().shortTerm()), c.expected, 0.1);
            EXPECT_NEAR (lufs (m->loudness().momentaryMax()), c.expected, 0.1);
        }
        if (c.number == 5) // the loudest stretch sets the maxima
        {
            EXPECT_NEAR (lufs (m->loudness().momentaryMax()), -20.0, 0.1);
            EXPECT_NEAR (lufs (m->loudness().shortTermMax()), -20.0, 0.1);
        }
    }
}

INSTANTIATE_TEST_SUITE_P (HostRates, MeterAnalyserLoudnessAtRate, testing::ValuesIn (meterRates));

// EBU cases 9 and 12: tone bursts whose period equals the window, so the short-term (case 9) or
// momentary (case 12) value stays at -23 within 0.1 LU once the window has filled.
TEST (MeterAnalyserLoudness, BurstsMatchingTheWindowReadConstantly)
{
    struct Case
    {
        const char* name;
        Segment loud, soft;
        int repeats;
        double settledSeconds;
        Reading power;
    };
    const Case cases[] = {
        { "short-term", { 1.34, -20.0 }, { 1.66, -30.0 }, 5, 3.0, &LoudnessWindows::shortTerm },
        { "momentary", { 0.18, -20.0 }, { 0.22, -30.0 }, 25, 1.0, &LoudnessWindows::momentary },
    };
    for (double rate : meterRates)
        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << c.name << " at " << rate);
            std::vector<Segment> bursts;
            for (int i = 0; i < c.repeats; ++i)
                bursts.insert (bursts.end(), { c.loud, c.soft });
            auto m = makeAnalyser (rate);
            double lowest = 0.0, highest = -200.0;
            feedTone (*m, rate, bursts, [&] (long frame) {
                if (frame < long (c.settledSeconds * rate))
                    return;
                lowest = std::min (lowest, lufs ((m->loudness().*c.power)()));
                highest = std::max (highest, lufs ((m->loudness().*c.power)()));
            });
            EXPECT_NEAR (lowest, -23.0, 0.1);
            EXPECT_NEAR (highest, -23.0, 0.1);
        }
}

// EBU cases 10, 11, 13 and 14: a tone as long as the window, started at 20 shifts of a step. Each
// "file" (cases 10 and 13) is measured from a loudness reset and its maximum reads -23; "live"
// (cases 11 and 14) the tones rise by 1 LU each, without reset, and the maximum follows them
// from -38 to -19.
TEST (MeterAnalyserLoudness, MaximaOfShiftedTones)
{
    constexpr double silent = -400.0;
    struct Case
    {
        int number;
        double toneSeconds, shiftSeconds;
        bool live;
        Reading maxPower;
    };
    const Case cases[] = {
        { 10, 3.0, 0.15, false, &LoudnessWindows::shortTermMax },
        { 11, 3.0, 0.15, true, &LoudnessWindows::shortTermMax },
        { 13, 0.4, 0.02, false, &LoudnessWindows::momentaryMax },
        { 14, 0.4, 0.02, true, &LoudnessWindows::momentaryMax },
    };
    for (double rate : meterRates)
        for (const auto& c : cases)
        {
            auto m = makeAnalyser (rate);
            for (int i = 0; i < 20; ++i)
            {
                SCOPED_TRACE (testing::Message() << "case " << c.number << ", tone " << i << " at " << rate);
                const double shift = i * c.shiftSeconds;
                if (c.live)
                    feedTone (*m, rate, { { shift, silent }, { c.toneSeconds, -38.0 + i }, { c.toneSeconds - shift, silent } });
                else
                {
                    m->resetLoudness();
                    feedTone (*m, rate, { { shift, silent }, { c.toneSeconds, -23.0 }, { 1.0, silent } });
                }
                EXPECT_NEAR (lufs ((m->loudness().*c.maxPower)()), c.live ? -38.0 + i : -23.0, 0.1);
            }
        }
}

// EBU loudness-range cases 1 to 4 (within 1 LU). Shorter than 60 s the range is provisional and
// reported negated; case 4 runs 100 s and is reported as it is.
TEST (MeterAnalyserLoudness, LoudnessRangeConformance)
{
    struct Case
    {
        int number;
        std::vector<Segment> signal;
        double expected;
    };
    const Case cases[] = {
        { 1, { { 20.0, -20.0 }, { 20.0, -30.0 } }, 10.0 },
        { 2, { { 20.0, -20.0 }, { 20.0, -15.0 } }, 5.0 },
        { 3, { { 20.0, -40.0 }, { 20.0, -20.0 } }, 20.0 },
        { 4, { { 20.0, -50.0 }, { 20.0, -35.0 }, { 20.0, -20.0 }, { 20.0, -35.0 }, { 20.0, -50.0 } }, 15.0 },
    };
    for (double rate : meterRates)
        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << "case " << c.number << " at " << rate);
            auto m = makeAnalyser (rate);
            feedTone (*m, rate, c.signal);
            const auto result = m->loudnessRange();
            const bool provisional = c.number != 4;
            EXPECT_EQ (result.range < 0.0, provisional);
            EXPECT_NEAR (std::abs (result.range), c.expected, 1.0);
        }
}

// A 997 Hz sine of amplitude 1.0 in one channel reads -3.01 LUFS momentary; amplitude 0.1 in both
// reads -20.00 LUFS.
TEST (MeterAnalyserLoudness, FullScaleAndTenthScaleSines)
{
    for (double rate : meterRates)
    {
        SCOPED_TRACE (rate);
        for (const auto& [leftAmplitude, rightAmplitude, expected] :
             { std::tuple { 1.0, 0.0, -3.01 }, std::tuple { 0.1, 0.1, -20.0 } })
        {
            auto m = makeAnalyser (rate);
            for (int i = 0; i < int (rate); ++i)
            {
                const double s = std::sin (2.0 * pi * 997.0 / rate * i);
                m->processLoudness (leftAmplitude * s, rightAmplitude * s);
            }
            EXPECT_NEAR (lufs (m->loudness().momentary()), expected, 0.02);
        }
    }
}

TEST (MeterAnalyserLoudness, ShortTermReadsSilenceUntilItsWindowIsFull)
{
    const double rate = 48000.0;
    auto m = makeAnalyser (rate);
    feedTone (*m, rate, { { 3.0, -23.0 } }, [&] (long frame) {
        if (frame + 1 < long (3.0 * rate))
        {
            ASSERT_EQ (lufs (m->loudness().shortTerm()), silence) << frame;
            ASSERT_EQ (lufs (m->loudness().shortTermMax()), silence) << frame;
        }
    });
    EXPECT_TRUE (probe (*m).shortTermFull());
    EXPECT_NEAR (lufs (m->loudness().shortTerm()), -23.0, 0.1);
}

TEST (MeterAnalyserLoudness, ResetStartsAfresh)
{
    const double rate = 48000.0;
    auto m = makeAnalyser (rate);
    feedTone (*m, rate, { { 5.0, -20.0 } });
    ASSERT_GT (probe (*m).integratedCount(), 0);
    m->resetLoudness();
    const auto& levels = m->loudness();
    for (double p : { levels.momentary(), levels.momentaryMax(), levels.shortTerm(), levels.shortTermMax() })
        EXPECT_EQ (lufs (p), silence);
    EXPECT_EQ (m->integratedLoudness(), silence);
    EXPECT_EQ (m->loudnessRange().low, -180.0);
    EXPECT_EQ (probe (*m).integratedCount(), 0);
    EXPECT_EQ (probe (*m).rangeCount(), 0);
    EXPECT_EQ (probe (*m).rangeTimer(), 0u);
    EXPECT_FALSE (probe (*m).momentaryFull());

    // The window restarts from zeros: after 0.1 s of the tone the momentary value is the tone's
    // power over a quarter of the window, 6 dB down.
    feedTone (*m, rate, { { 0.1, -20.0 } });
    EXPECT_NEAR (lufs (m->loudness().momentary()), -20.0 - 6.02, 0.15);
}

// A steady tone: the range is 0 and still provisional (-1e-5); the histogram has its peak of 1.0
// at the tone's loudness.
TEST (MeterAnalyserLoudness, SteadyToneRangeAndHistogram)
{
    auto m = makeAnalyser (48000.0);
    feedTone (*m, 48000.0, { { 10.0, -23.0 } });
    const auto range = m->loudnessRange();
    EXPECT_NEAR (range.low, -23.0, 0.1);
    EXPECT_EQ (range.range, -1e-5);

    const auto histogram = m->loudnessHistogram();
    const auto peak = std::max_element (histogram.begin(), histogram.end()) - histogram.begin();
    EXPECT_EQ (peak - 70, -23);
    EXPECT_EQ (histogram[std::size_t (peak)], 1.0);
    EXPECT_EQ (histogram[0], 0.0);
}

/** An analyser whose K-weighting passes the signal unchanged, so that a constant in the left
    channel reads exactly 10 log10 (c^2) - 0.647763 LUFS. */
std::unique_ptr<MeterAnalyser> makeUnweighted()
{
    auto m = makeAnalyser (48000.0);
    const auto p = probe (*m);
    p.kShelf() = vantel::KWeightingFilter {};
    p.kHighPass() = vantel::KWeightingFilter {};
    p.kShelf().b0 = 1.0;
    p.kHighPass().b0 = 1.0;
    return m;
}

double amplitudeForLufs (double loudness)
{
    return std::sqrt (std::pow (10.0, (loudness + 0.647763) / 10.0));
}

// The absolute gate is strict, the bins round to the nearest 0.1 LU (or 1 LU), and loudness
// beyond the top bin counts in the top bin.
TEST (MeterAnalyserLoudness, GateAndBinEdges)
{
    struct Case
    {
        double loudness;
        int fineBin;   // -1: not counted
        int coarseBin; // -1: not counted
    };
    const Case cases[] = {
        { -70.05, -1, -1 },
        { -69.96, 0, 0 },          // -70.0 in both histograms
        { -23.04, 470, 47 },       // -23.0
        { 19.51, 895, 90 },        // +19.5 and above: the top 1 LU bin
        { 19.96, 900, 90 },        // +19.95 and above: the top 0.1 LU bin
        { 25.0, 900, 90 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.loudness);
        auto m = makeUnweighted();
        const double x = amplitudeForLufs (c.loudness);
        for (int i = 0; i < 48000; ++i)
            m->processLoudness (x, 0.0);
        ASSERT_NEAR (lufs (m->loudness().momentary()), c.loudness, 1e-9);
        const auto& fineBins = probe (*m).integratedHistogram();
        const auto& coarseBins = probe (*m).momentaryHistogram();
        const auto fine = std::find_if (fineBins.begin(), fineBins.end(), [] (int32_t n) { return n > 0; });
        const auto coarse = std::find_if (coarseBins.begin(), coarseBins.end(), [] (int64_t n) { return n > 0; });
        EXPECT_EQ (fine == fineBins.end() ? -1 : int (fine - fineBins.begin()), c.fineBin);
        EXPECT_EQ (coarse == coarseBins.end() ? -1 : int (coarse - coarseBins.begin()), c.coarseBin);
        // 0.6 s of blocks after the window filled at 0.4 s: one at the fill, then every 0.1 s.
        EXPECT_EQ (probe (*m).integratedCount(), c.fineBin < 0 ? 0 : 7);
    }
}

/** Fills the integrated or range histogram directly: `count` blocks at each listed loudness
    (LUFS), each at its exact power and in the bin the loudness rounds to. */
void fillBlocks (MeterAnalyser& m, bool range, std::initializer_list<std::pair<double, int>> blocks)
{
    const auto p = probe (m);
    for (const auto& [loudness, count] : blocks)
    {
        const auto k = std::size_t (std::clamp (std::floor (10.0 * loudness + 0.5), -700.0, 200.0) + 700.0);
        const double power = std::pow (10.0, (loudness + 0.647763) / 10.0);
        if (range)
        {
            p.rangeHistogram()[k] += count;
            p.rangeCount() += count;
            p.rangeEnergy() += count * power;
        }
        else
        {
            if (p.integratedHistogram()[k] == 0)
                p.integratedBinLowest()[k] = p.integratedBinHighest()[k] = power;
            p.integratedBinLowest()[k] = std::min (p.integratedBinLowest()[k], power);
            p.integratedBinHighest()[k] = std::max (p.integratedBinHighest()[k], power);
            p.integratedHistogram()[k] += count;
            p.integratedBinEnergy()[k] += count * power;
            p.integratedCount() += count;
            p.integratedEnergy() += count * power;
        }
    }
}

// The gated mean counts every block at or above the relative gate (10 LU below the ungated mean)
// at its own power, also where the gate and the blocks just above it share a 0.1 LU bin, and no
// block below the gate.
TEST (MeterAnalyserLoudness, IntegratedCountsEveryBlockAtOrAboveTheGate)
{
    using Blocks = std::vector<std::pair<double, int>>; // (LUFS, count)
    const auto power = [] (double loudness) { return std::pow (10.0, (loudness + 0.647763) / 10.0); };
    // The gated mean block by block: every block at or above 10 LU below the power mean of all.
    const auto gatedMean = [&] (const Blocks& blocks) {
        double energy = 0.0, n = 0.0;
        for (const auto& [loudness, count] : blocks)
        {
            energy += count * power (loudness);
            n += count;
        }
        const double gate = lufs (energy / n) - 10.0;
        energy = n = 0.0;
        for (const auto& [loudness, count] : blocks)
            if (loudness >= gate)
            {
                energy += count * power (loudness);
                n += count;
            }
        return lufs (energy / n);
    };
    Blocks spread { { -20.0, 90 } };
    for (int i = 0; i < 10; ++i)
        spread.push_back ({ -30.445 + 0.01 * i, 1 });

    struct Case
    {
        const char* name;
        Blocks blocks;
        double tolerance; // LU
    };
    const Case cases[] = {
        // Nine at -20 and one at -30.4: the mean is -20.41, the gate -30.41, so the quiet block
        // counts although it lies in the gate's own 0.1 LU bin.
        { "just above, same bin", { { -20.0, 9 }, { -30.4, 1 } }, 1e-9 },
        // One at -30.43, in the same bin, lies below the gate of -30.41: left out.
        { "just below, same bin", { { -20.0, 9 }, { -30.43, 1 } }, 1e-9 },
        // Blocks spread through the gate's bin (the gate at -30.414): the six above count, the
        // four below not. Inside one bin the blocks are no longer told apart, so the share above
        // the gate is estimated from the bin's lowest and highest block: off by a fraction of
        // one quiet block, where leaving the bin out would be 0.25 LU off.
        { "spread through the gate's bin", spread, 0.03 },
        // Every block at one level: the gate is 10 LU under all of them.
        { "steady", { { -23.0, 30 } }, 1e-9 },
        // Blocks far above the top bin's +20 LUFS still count at their own power.
        { "beyond the top bin", { { 40.0, 5 } }, 1e-9 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto m = makeAnalyser (48000.0);
        for (const auto& block : c.blocks)
            fillBlocks (*m, false, { block });
        EXPECT_NEAR (m->integratedLoudness(), gatedMean (c.blocks), c.tolerance);
    }
}

// Ten seconds at -20 dBFS, then thirty at a level whose blocks lie a little above the gate that
// their own share of the mean sets (a 1 kHz stereo tone): the integrated loudness is their power
// mean with the loud stretch, -25.7 LUFS, not the loud stretch alone (-20.1).
TEST (MeterAnalyserLoudness, QuietStretchJustAboveTheGateCounts)
{
    for (double rate : meterRates)
    {
        SCOPED_TRACE (rate);
        auto m = makeAnalyser (rate);
        feedTone (*m, rate, { { 10.0, -20.0 }, { 30.0, -35.69 } });
        EXPECT_NEAR (m->integratedLoudness(), -25.71, 0.03);
    }
}

// Blocks at -10, -35 and eight at -40.0 LUFS, the range gate's bin (20 LU below the mean of
// -19.95): with the gate bin kept, the 10th percentile lies in it and the range is 30 LU (without
// it, -35 to -10 would give 25).
TEST (MeterAnalyserLoudness, RangeIncludesItsGateBin)
{
    auto m = makeAnalyser (48000.0);
    fillBlocks (*m, true, { { -10.0, 1 }, { -35.0, 1 }, { -40.0, 8 } });
    const double mean = lufs (probe (*m).rangeEnergy() / probe (*m).rangeCount());
    ASSERT_EQ (std::floor (10.0 * (mean - 20.0) + 0.5), -400.0);
    const auto result = m->loudnessRange();
    EXPECT_NEAR (result.low, -40.0, 1e-9);
    EXPECT_NEAR (result.range, -30.0, 1e-9); // provisional: negated
}

// After 60 s the range is reported as it is.
TEST (MeterAnalyserLoudness, RangeIsProvisionalForSixtySeconds)
{
    const double rate = 8000.0; // a low rate keeps the minute short to run
    auto m = makeAnalyser (rate);
    feedTone (*m, rate, { { 30.0, -20.0 }, { 29.9, -30.0 } });
    const auto range = m->loudnessRange();
    EXPECT_LT (range.range, 0.0);
    feedTone (*m, rate, { { 0.2, -30.0 } });
    EXPECT_EQ (probe (*m).rangeTimer(), probe (*m).rangeTimerLimit());
    const auto settled = m->loudnessRange();
    EXPECT_GT (settled.range, 0.0);
    EXPECT_NEAR (settled.range, 10.0, 1.0);
}
} // namespace

// The momentary histogram compares each power with exact edges instead of taking its log: on a
// programme that sweeps through every bin and back, with silence and a jump, it counts what the
// reading by logs counts.
TEST (MeterAnalyserLoudness, MomentaryHistogramByEdgesEqualsTheReadingByLogs)
{
    for (double rate : { 44100.0, 48000.0 })
    {
        vantel::MeterAnalyser byEdges, byLogs;
        byEdges.prepare (rate);
        byLogs.prepare (rate);
        probe (byLogs).momentaryEdgesGate() = std::numeric_limits<double>::quiet_NaN();  // never matches: logs
        const int n = static_cast<int> (rate * 24.0);
        for (int i = 0; i < n; ++i)
        {
            const double t = i / rate;
            // -80 dB up to +6 dB over 10 s, back down, silence, then a jump to full scale.
            double db = t < 10.0 ? -80.0 + 8.6 * t : t < 20.0 ? 6.0 - 8.6 * (t - 10.0) : -200.0;
            if (t > 22.0)
                db = 0.0;
            const double x = std::pow (10.0, db / 20.0) * std::sin (0.07 * i);
            byEdges.processStereoSample (x, 0.5 * x);
            byLogs.processStereoSample (x, 0.5 * x);
        }
        EXPECT_EQ (byEdges.loudnessHistogram(), byLogs.loudnessHistogram()) << rate;
    }
}
