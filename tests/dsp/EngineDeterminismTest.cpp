// With dither off the engine is a pure function of its input, settings and chunking: fresh
// engines give bit-identical output on every bus; chunks of 1, 7, 31 and 32 frames all run.
#include "EngineHelpers.h"
#include "SignalHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace
{
using namespace enginetest;
using namespace testsignals;

struct ChunkedBus
{
    const char* name;
    std::function<std::vector<double> (DynamicsEngine&, int chunk)> run;
};

TEST (EngineDeterminism, FreshEnginesAgreeBitForBitAtEveryChunkSize)
{
    const auto left = loudProgramme (5000, 11);
    const auto right = loudProgramme (5000, 12);
    const ChunkedBus buses[] = {
        { "stereo bus", [&] (DynamicsEngine& e, int chunk) { return ProductLoop { e }.stereoBus (interleave (left, right), chunk); } },
        { "Mono mode",
          [&] (DynamicsEngine& e, int chunk) {
              e.channels = 0;
              return ProductLoop { e }.stereoBus (interleave (left, right), chunk);
          } },
        { "mono bus", [&] (DynamicsEngine& e, int chunk) { return ProductLoop { e }.monoBus (left, chunk); } },
    };

    // Some detectors work per chunk by design, so different chunkings need not agree exactly;
    // they must stay close.
    constexpr double chunkingTolerance = 0.05;
    for (const auto& bus : buses)
        for (int32_t q : allQualities)
        {
            std::vector<double> reference;
            for (int chunk : { 32, 1, 7, 31 })
            {
                const auto where = std::string (bus.name) + ", " + label (q, 44100) + ", chunk " + std::to_string (chunk);
                auto a = makeEngine (q, 44100);
                auto b = makeEngine (q, 44100);
                const auto ya = bus.run (*a, chunk);
                EXPECT_EQ (ya, bus.run (*b, chunk)) << where;
                for (double v : ya)
                    ASSERT_TRUE (std::isfinite (v)) << where;
                if (reference.empty())
                    reference = ya;
                else
                    EXPECT_LE (maxDifference (ya, reference, 0, ya.size()), chunkingTolerance) << where;
            }
        }
}
} // namespace
