#pragma once
// The engine's stored reference: for every quality, host rate and bus, the "Default" engine's
// output on loud programme, sampled sparsely over its last stretch, and the meters' readings at
// the end. `tools/vantel-reference` writes it once from an engine whose output is trusted; the
// reference test renders the same cases and compares. Work that changes the order of
// arithmetic (and with it the rounding) must stay within a tolerance of this file.
#include "EngineHelpers.h"
#include "SignalHelpers.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace enginereference
{
using namespace enginetest;

constexpr double rates[] = { 44100.0, 48000.0, 96000.0, 192000.0 };
/** Seconds rendered per case: long enough for every latency and for the meters to fill. */
constexpr double renderSeconds = 0.5;
/** Frames kept per case: every `keptStride`-th frame of the rendering's last stretch. */
constexpr int keptFrames = 512;
constexpr int keptStride = 8;
/** Meter readings kept per case (see `render`). */
constexpr int meterValues = 7;

struct Case
{
    int32_t quality;
    double rate;
    bool monoBus;

    std::string name() const { return label (quality, rate) + (monoBus ? ", mono bus" : ", stereo bus"); }
    int lanes() const { return monoBus ? 1 : 2; }
    std::size_t values() const { return static_cast<std::size_t> (keptFrames * lanes() + meterValues); }
};

inline std::vector<Case> cases()
{
    std::vector<Case> all;
    for (int32_t q : allQualities)
        for (double rate : rates)
            for (bool mono : { false, true })
                all.push_back ({ q, rate, mono });
    return all;
}

/** The kept frames of the case's output (interleaved on the stereo bus), then the meters:
    sample peak and true peak maxima of both channels, momentary and short-term power, and the
    integrated loudness. */
inline std::vector<double> render (const Case& c)
{
    const auto frames = static_cast<std::size_t> (c.rate * renderSeconds);
    const auto left = testsignals::loudProgramme (frames, 11);
    const auto right = testsignals::loudProgramme (frames, 12);
    auto engine = makeEngine (c.quality, c.rate);
    ProductLoop loop { *engine };
    const auto out = c.monoBus ? loop.monoBus (left) : loop.stereoBus (testsignals::interleave (left, right));

    std::vector<double> kept;
    kept.reserve (c.values());
    const std::size_t first = frames - static_cast<std::size_t> (keptFrames * keptStride);
    for (int k = 0; k < keptFrames; ++k)
        for (int lane = 0; lane < c.lanes(); ++lane)
            kept.push_back (out[(first + static_cast<std::size_t> (k * keptStride)) * static_cast<std::size_t> (c.lanes())
                                + static_cast<std::size_t> (lane)]);
    const auto& m = engine->analyser;
    const auto peak = m.samplePeak().maximum(), truePeak = m.truePeak().maximum();
    for (double v : { peak.left, peak.right, truePeak.left, truePeak.right, m.loudness().momentary(),
                      m.loudness().shortTerm(), m.integratedLoudness() })
        kept.push_back (v);
    return kept;
}

/** The stored file: a tag, then per case its values as little-endian doubles, in case order. */
constexpr char fileTag[8] = { 'V', 'R', 'E', 'F', '0', '0', '0', '1' };

inline bool write (const std::string& path, const std::vector<std::vector<double>>& all)
{
    std::ofstream file (path, std::ios::binary);
    file.write (fileTag, sizeof (fileTag));
    for (const auto& values : all)
        file.write (reinterpret_cast<const char*> (values.data()), static_cast<std::streamsize> (values.size() * sizeof (double)));
    return static_cast<bool> (file);
}

/** The stored values per case; empty when the file is missing or does not match the cases. */
inline std::vector<std::vector<double>> read (const std::string& path)
{
    std::ifstream file (path, std::ios::binary);
    char tag[sizeof (fileTag)] = {};
    if (! file.read (tag, sizeof (tag)) || std::memcmp (tag, fileTag, sizeof (tag)) != 0)
        return {};
    std::vector<std::vector<double>> all;
    for (const auto& c : cases())
    {
        std::vector<double> values (c.values());
        if (! file.read (reinterpret_cast<char*> (values.data()), static_cast<std::streamsize> (values.size() * sizeof (double))))
            return {};
        all.push_back (std::move (values));
    }
    return file.peek() == std::ifstream::traits_type::eof() ? all : std::vector<std::vector<double>> {};
}
} // namespace enginereference
