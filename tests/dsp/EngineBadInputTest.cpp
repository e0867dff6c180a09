// Broken and extreme input on both buses at every quality: the input guard turns broken chunks
// into silence, extreme but valid signals stay finite and under the ceiling, and the engine and
// its meters are back to normal afterwards.
#include "EngineHelpers.h"
#include "SignalHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace
{
using namespace enginetest;
using namespace testsignals;
using vantel::MonoSampleBlock;
using vantel::SampleBlock;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double denormal = 1e-310;

TEST (EngineInputGuard, ZeroesTheWholeChunkOnlyForBrokenSamples)
{
    struct Case
    {
        double value;
        bool zeroed;
    };
    const Case cases[] = {
        { nan, true },        { inf, true },           { -inf, true },      { 1e6, true },
        { 100000.0, true },   { -100000.0, true },     { 99999.99, false }, { -99999.99, false },
        { denormal, false },  { -denormal, false },    { 1.0, false },      { 0.0, false },
    };
    for (const auto& c : cases)
        for (int at : { 0, 9, 31 })  // first, middle and last value of a 16-frame chunk
        {
            const auto where = std::to_string (c.value) + " at " + std::to_string (at);
            SampleBlock stereo {};
            stereo.count = 16;
            for (int i = 0; i < 32; ++i)
                stereo.data[i] = 0.5;
            stereo.data[at] = c.value;
            const SampleBlock before = stereo;
            EXPECT_EQ (DynamicsEngine::guardChunk (stereo), c.zeroed) << where;
            for (int i = 0; i < 2 * vantel::blockCapacityFrames; ++i)
            {
                const double want = c.zeroed ? 0.0 : before.data[i];
                if (std::isnan (want))
                    ASSERT_TRUE (std::isnan (stereo.data[i])) << where;
                else
                    ASSERT_EQ (stereo.data[i], want) << where << ", value " << i;
            }
            EXPECT_EQ (stereo.count, 16);

            MonoSampleBlock mono {};
            mono.count = 32;
            for (int i = 0; i < 32; ++i)
                mono.data[i] = -0.5;
            mono.data[at] = c.value;
            EXPECT_EQ (DynamicsEngine::guardChunk (mono), c.zeroed) << where << ", mono";
            EXPECT_EQ (mono.data[at == 0 ? 1 : 0], c.zeroed ? 0.0 : -0.5) << where << ", mono";
        }

    // Only the frames in use are looked at.
    MonoSampleBlock mono {};
    mono.count = 4;
    mono.data[4] = nan;
    EXPECT_FALSE (DynamicsEngine::guardChunk (mono));
    SampleBlock stereo {};
    stereo.count = 4;
    stereo.data[8] = inf;
    EXPECT_FALSE (DynamicsEngine::guardChunk (stereo));
    stereo.data[7] = inf;
    EXPECT_TRUE (DynamicsEngine::guardChunk (stereo));
}

// ---------------------------------------------------------------------------------------------
// Whole engine.

constexpr int chunk = 32;
constexpr int chunksBefore = 40;     // programme before the trouble
constexpr int troubleChunks = 30;    // blocks of bad or extreme input, each followed by programme
constexpr int chunksAfter = 1200;    // programme after the trouble: almost a second at 44.1 kHz

/** What one troubled chunk holds, by kind; `k` is the chunk's index, `i` the sample in it. */
enum class Trouble
{
    brokenWhole,    // NaN, infinities, 1e6: the whole chunk
    brokenOne,      // one broken sample in programme
    denormals,
    square,         // full-scale square wave
    dc              // full-scale DC
};

double troubleValue (Trouble t, int k, int i, double programmeValue)
{
    static const double broken[] = { nan, inf, -inf, 1e6, -1e6, 100000.0 };
    switch (t)
    {
        case Trouble::brokenWhole: return broken[k % 6];
        case Trouble::brokenOne:   return i == (k * 7) % chunk ? broken[k % 6] : programmeValue;
        case Trouble::denormals:   return (i % 2 == 0 ? 1.0 : -1.0) * denormal * (1 + k % 3);
        case Trouble::square:      return ((i / (2 + k % 5)) % 2 == 0) ? 1.0 : -1.0;
        case Trouble::dc:          return k % 2 == 0 ? 1.0 : -1.0;
    }
    return 0.0;
}

const char* troubleName (Trouble t)
{
    static const char* const names[] = { "broken chunks", "one broken sample", "denormals", "square", "DC" };
    return names[static_cast<int> (t)];
}

/** The test signal for one lane: programme, then troubled chunks every other chunk, then
    programme. With `silenced` the troubled chunks are silence instead: what the guard should
    make of broken chunks. */
std::vector<double> troubledSignal (Trouble t, uint32_t seed, bool silenced)
{
    const int total = (chunksBefore + 2 * troubleChunks + chunksAfter) * chunk;
    auto x = loudProgramme (static_cast<std::size_t> (total), seed, 2.0);
    for (int k = 0; k < troubleChunks; ++k)
    {
        const int start = (chunksBefore + 2 * k) * chunk;
        for (int i = 0; i < chunk; ++i)
        {
            double& v = x[static_cast<std::size_t> (start + i)];
            v = silenced ? 0.0 : troubleValue (t, k, i, v);
        }
    }
    return x;
}

/** Every meter value the data interface reads is a finite number. */
void expectFiniteMeters (const DynamicsEngine& e, const std::string& where)
{
    const auto& a = e.analyser;
    const auto& peak = a.samplePeak();
    const auto& truePeak = a.truePeak();
    const auto& loudness = a.loudness();
    for (double v : { peak.average().left, peak.average().right, peak.maximum().left, peak.maximum().right,
                      truePeak.average().left, truePeak.average().right, truePeak.maximum().left, truePeak.maximum().right,
                      loudness.momentary(), loudness.shortTerm(), loudness.momentaryMax(), loudness.shortTermMax(),
                      a.integratedLoudness(), a.loudnessRange().low, a.loudnessRange().range })
        EXPECT_TRUE (std::isfinite (v)) << where << ": a meter value is " << v;
    for (const auto& m : e.chain.modules)
        for (const auto& meter : m.gainReductionMeters)
            EXPECT_TRUE (std::isfinite (meter.value)) << where << ": a gain-reduction meter is " << meter.value;
}

/** The largest output magnitude allowed: the output limiters' ceiling. */
double outputBound (const DynamicsEngine& e)
{
    return e.outputLimiters[0].ceiling * (1.0 + 1e-9);
}

struct Bus
{
    const char* name;
    std::function<std::vector<double> (DynamicsEngine&, const std::vector<double>&, const std::vector<double>&)> run;
    int outputLanes;
};

const Bus buses[] = {
    { "stereo bus",
      [] (DynamicsEngine& e, const std::vector<double>& l, const std::vector<double>& r) {
          ProductLoop loop { e };
          return loop.stereoBus (interleave (l, r), chunk);
      },
      2 },
    { "stereo bus in Mono mode",
      [] (DynamicsEngine& e, const std::vector<double>& l, const std::vector<double>& r) {
          e.channels = 0;
          ProductLoop loop { e };
          return channel (loop.stereoBus (interleave (l, r), chunk), 0);
      },
      1 },
    { "mono bus",
      [] (DynamicsEngine& e, const std::vector<double>& l, const std::vector<double>&) {
          ProductLoop loop { e };
          return loop.monoBus (l, chunk);
      },
      1 },
};

TEST (EngineBadInput, OutputStaysFiniteAndUnderTheCeilingAndRecovers)
{
    for (const auto& bus : buses)
        for (int32_t q : allQualities)
        {
            // The same signal with silence in place of every troubled chunk: what the guard
            // should make of broken chunks.
            auto reference = makeEngine (q, 44100);
            const auto expected = bus.run (*reference, troubledSignal (Trouble::dc, 1, true),
                                           troubledSignal (Trouble::dc, 2, true));

            for (Trouble t : { Trouble::brokenWhole, Trouble::brokenOne, Trouble::denormals, Trouble::square, Trouble::dc })
            {
                const auto where = std::string (bus.name) + ", " + label (q, 44100) + ", " + troubleName (t);
                auto e = makeEngine (q, 44100);
                const auto out = bus.run (*e, troubledSignal (t, 1, false), troubledSignal (t, 2, false));

                const double bound = outputBound (*e);
                for (std::size_t i = 0; i < out.size(); ++i)
                {
                    ASSERT_TRUE (std::isfinite (out[i])) << where << ", value " << i;
                    ASSERT_LE (std::fabs (out[i]), bound) << where << ", value " << i;
                }
                expectFiniteMeters (*e, where);

                // Guarded chunks are exactly silence, so the whole output is the reference's.
                // After squares, DC and denormals, once the modules have released, the output
                // is very nearly the reference's again.
                const bool guarded = t == Trouble::brokenWhole || t == Trouble::brokenOne;
                const std::size_t tail = out.size() - static_cast<std::size_t> (bus.outputLanes * chunk * chunksAfter / 3);
                if (guarded)
                    EXPECT_EQ (out, expected) << where;
                else
                    EXPECT_LE (maxDifference (out, expected, tail, out.size()), 1e-3) << where;
            }
        }
}
} // namespace
