// The wide kernels chosen at run time give the baseline's output and meter readings bit for bit:
// the whole engine on loud programme at every quality and rate, on both buses, once with each
// instruction set this processor runs.
#include "EngineHelpers.h"
#include "SignalHelpers.h"

#include "dsp/core/SimdLevel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using namespace enginetest;
using namespace testsignals;

struct LevelLimit
{
    explicit LevelLimit (vantel::simd::Level level) { vantel::simd::limitTo (level); }
    ~LevelLimit() { vantel::simd::limitTo (vantel::simd::Level::avx2); }
};

struct Outputs
{
    std::vector<double> stereo, mono;
    std::vector<double> stereoMeters, monoMeters;
};

/** The analyser's readings: peaks, true peaks (maxima and averages), loudness powers and the
    integrated loudness. */
std::vector<double> meterReadings (const vantel::MeterAnalyser& m)
{
    const auto peak = m.samplePeak().maximum(), truePeak = m.truePeak().maximum();
    const auto truePeakAverage = m.truePeak().average();
    return { peak.left,           peak.right,            truePeak.left,           truePeak.right,
             truePeakAverage.left, truePeakAverage.right, m.loudness().momentary(), m.loudness().momentaryMax(),
             m.loudness().shortTerm(), m.integratedLoudness() };
}

Outputs run (vantel::simd::Level level, int32_t quality, double rate, const std::vector<double>& frames,
             const std::vector<double>& samples)
{
    const LevelLimit limit (level);
    EXPECT_EQ (vantel::simd::active(), level);
    auto s = makeEngine (quality, rate);
    auto m = makeEngine (quality, rate);
    Outputs out { ProductLoop { *s }.stereoBus (frames), ProductLoop { *m }.monoBus (samples), {}, {} };
    out.stereoMeters = meterReadings (s->analyser);
    out.monoMeters = meterReadings (m->analyser);
    return out;
}
} // namespace

TEST (InstructionSetPaths, EveryWiderPathGivesTheBaselineOutputBitForBit)
{
    using vantel::simd::Level;
    std::vector<Level> wider;
    if (vantel::simd::detected() == Level::avx2)
        wider.push_back (Level::avx2);
    if (wider.empty())
        GTEST_SKIP() << "this processor runs only the baseline (" << vantel::simd::name (vantel::simd::detected()) << ")";

    const auto left = loudProgramme (3000, 21);
    const auto right = loudProgramme (3000, 22);
    const auto frames = interleave (left, right);
    for (int32_t q : allQualities)
        for (double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
        {
            const Outputs baseline = run (Level::sse2, q, rate, frames, left);
            for (Level level : wider)
            {
                const Outputs w = run (level, q, rate, frames, left);
                const std::string where = label (q, rate) + ", " + vantel::simd::name (level);
                EXPECT_EQ (w.stereo, baseline.stereo) << where << ", stereo bus";
                EXPECT_EQ (w.mono, baseline.mono) << where << ", mono bus";
                EXPECT_EQ (w.stereoMeters, baseline.stereoMeters) << where << ", stereo bus meters";
                EXPECT_EQ (w.monoMeters, baseline.monoMeters) << where << ", mono bus meters";
            }
        }
}
