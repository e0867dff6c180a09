// The engine's latency at every host rate and quality, and an impulse through the whole engine
// (the product's loop with its latency pad, every module on) arriving exactly that late.
#include "EngineHelpers.h"
#include "SignalHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using namespace enginetest;

/** One row of the latency table: factor, module latency S (chain-rate frames) and latency per
    quality, the output limiter's latency O, the fixed latency and the "Low Latency" latency. */
struct LatencyRow
{
    double rate;
    struct
    {
        uint32_t factor, modules, latency;
    } quality[3];  // Eco, Precise, Insane
    uint32_t outputLatency;
    uint32_t fixedLatency;
    uint32_t lowLatency;
};

const LatencyRow latencyTable[] = {
    { 44100, { { 2, 63, 360 }, { 4, 96, 353 }, { 8, 206, 355 } }, 157, 360, 12 },
    { 48000, { { 2, 67, 369 }, { 4, 104, 362 }, { 8, 222, 364 } }, 164, 369, 14 },
    { 88200, { { 1, 63, 280 }, { 2, 96, 288 }, { 4, 206, 293 } }, 217, 293, 24 },
    { 96000, { { 1, 67, 287 }, { 2, 104, 295 }, { 4, 222, 300 } }, 220, 300, 26 },
    { 176400, { { 1, 111, 352 }, { 1, 96, 337 }, { 2, 206, 359 } }, 241, 359, 48 },
    { 192000, { { 1, 119, 365 }, { 1, 104, 350 }, { 2, 222, 372 } }, 246, 372, 52 },
};

TEST (EngineLatency, TableOfRatesAndQualities)
{
    for (const auto& row : latencyTable)
    {
        for (int32_t q : { eco, precise, insane })
        {
            const auto e = makeEngine (q, row.rate);
            const auto& cell = row.quality[q];
            const auto where = label (q, row.rate);
            EXPECT_EQ (e->oversampling, cell.factor) << where;
            EXPECT_EQ (e->moduleLatency(), cell.modules) << where;
            EXPECT_EQ (e->outputLimiterLatency(), row.outputLatency) << where;
            EXPECT_EQ (e->latency(), cell.latency) << where;
            EXPECT_EQ (e->fixedLatency, row.fixedLatency) << where;

            // The align pad rounds the module latency up to whole host samples.
            const uint32_t remainder = cell.modules % cell.factor;
            EXPECT_EQ (e->alignPadActive, remainder != 0) << where;
            if (remainder != 0)
            {
                EXPECT_EQ (e->alignPadStereo.length, cell.factor - remainder) << where;
            }

            // The latency pad makes up the rest to the fixed latency.
            const uint32_t pad = row.fixedLatency - cell.latency;
            EXPECT_EQ (e->latencyPadActive, pad != 0) << where;
            if (pad != 0)
            {
                EXPECT_EQ (e->latencyPadStereo.length, pad) << where;
            }
        }
        const auto low = makeEngine (lowLatency, row.rate);
        EXPECT_EQ (low->oversampling, 1u);
        EXPECT_EQ (low->latency(), row.lowLatency) << label (lowLatency, row.rate);
        EXPECT_EQ (low->fixedLatency, row.fixedLatency) << label (lowLatency, row.rate);
    }

    // The figures called out on their own: the align pads and the "Precise" pad at 44.1 kHz.
    EXPECT_EQ (makeEngine (insane, 44100)->alignPadStereo.length, 2u);
    EXPECT_EQ (makeEngine (eco, 44100)->alignPadStereo.length, 1u);
    EXPECT_EQ (makeEngine (precise, 44100)->latencyPadStereo.length, 7u);
}

/** Where a small impulse comes out of the whole engine: the index of the largest output
    magnitude, and that magnitude. */
struct Arrival
{
    std::size_t index;
    double amplitude;
};

constexpr std::size_t impulseAt = 40;
constexpr double impulseLevel = 0.001;  // -60 dB: no module, no ceiling reduces it

/** The peak is the impulse itself, not a ringing tail: same sign, nearly its level. The
    resampling and the modules' band filters take the very top of the spectrum off a single
    sample, so at the higher rates the peak is a little lower. */
bool carriesTheImpulse (double amplitude)
{
    return amplitude > 0.85 * impulseLevel && amplitude < 1.05 * impulseLevel;
}

Arrival stereoArrival (DynamicsEngine& e, uint32_t expected, int channel)
{
    const auto x = testsignals::impulse (impulseAt + expected + 400, impulseAt, impulseLevel);
    const auto silent = std::vector<double> (x.size(), 0.0);
    ProductLoop loop { e };
    const auto out = loop.stereoBus (channel == 0 ? testsignals::interleave (x, silent)
                                                  : testsignals::interleave (silent, x));
    const auto y = testsignals::channel (out, channel);
    const std::size_t at = testsignals::peakIndex (y);
    return { at, y[at] };
}

Arrival monoArrival (DynamicsEngine& e, uint32_t expected)
{
    const auto x = testsignals::impulse (impulseAt + expected + 400, impulseAt, impulseLevel);
    ProductLoop loop { e };
    const auto y = loop.monoBus (x, 29);
    const std::size_t at = testsignals::peakIndex (y);
    return { at, y[at] };
}

TEST (EngineLatency, ImpulseArrivesAfterTheReportedLatency)
{
    // The reported latency: the fixed latency, or the engine's own in "Low Latency", which the
    // product does not pad. Its figures are those of the table above.
    for (const auto& row : latencyTable)
        for (int32_t q : allQualities)
        {
            const auto where = label (q, row.rate);
            uint32_t reported = 0;
            for (int channel : { 0, 1 })
            {
                const auto e = makeEngine (q, row.rate);
                reported = q == lowLatency ? e->latency() : e->fixedLatency;
                const auto got = stereoArrival (*e, reported, channel);
                EXPECT_EQ (got.index, impulseAt + reported) << where << ", channel " << channel;
                EXPECT_TRUE (carriesTheImpulse (got.amplitude)) << where << ": " << got.amplitude;
            }
            const auto e = makeEngine (q, row.rate);
            const auto got = monoArrival (*e, reported);
            EXPECT_EQ (got.index, impulseAt + reported) << where << ", mono bus";
            EXPECT_TRUE (carriesTheImpulse (got.amplitude)) << where << ", mono bus: " << got.amplitude;
        }
}

TEST (EngineLatency, SwitchingAmongTheFixedQualitiesKeepsTheReportedLatency)
{
    // A running engine moves through the qualities the way the product's handler does it; the
    // reported latency of Eco, Precise and Insane never moves, and the impulse keeps arriving
    // on it.
    for (double rate : { 44100.0, 96000.0, 192000.0 })
    {
        auto e = makeEngine (precise, rate);
        const uint32_t fixed = e->fixedLatency;
        for (int32_t q : { eco, insane, precise, eco, lowLatency, insane })
        {
            changeQuality (*e, q);
            const auto where = label (q, rate);
            EXPECT_EQ (e->fixedLatency, fixed) << where;
            const uint32_t reported = q == lowLatency ? e->latency() : e->fixedLatency;
            EXPECT_EQ (stereoArrival (*e, reported, 0).index, impulseAt + reported) << where;
        }
    }
}
} // namespace
