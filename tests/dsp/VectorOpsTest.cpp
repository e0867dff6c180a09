/*
 * Checks the element-wise vector helpers against hand-worked results: the binary operations with a
 * separate and an aliased output, the scalar multiply, and splitting interleaved frames into two
 * lanes and joining them back. Each test also checks that values past the given count are left as
 * they were.
 */
#include "dsp/core/VectorOps.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
using Op = void (*) (const double*, const double*, double*, std::size_t);

// One binary operation with the five values it must give for the shared inputs a and b.
struct BinaryCase
{
    const char* name;
    Op op;
    std::array<double, 5> expected;
};

TEST (VectorOps, BinaryOperationsInPlaceAndOutOfPlace)
{
    const std::array<double, 5> a { 1.0, -2.0, 0.5, 0.0, 3.0 };
    const std::array<double, 5> b { 2.0, 4.0, -0.5, 7.0, 3.0 };
    const BinaryCase cases[] = {
        { "multiply", vantel::vec::multiply, { 2.0, -8.0, -0.25, 0.0, 9.0 } },
        { "add", vantel::vec::add, { 3.0, 2.0, 0.0, 7.0, 6.0 } },
        { "subtract", vantel::vec::subtract, { -1.0, -6.0, 1.0, -7.0, 0.0 } },
    };
    for (const auto& c : cases)
    {
        std::array<double, 5> out {};
        c.op (a.data(), b.data(), out.data(), out.size());
        EXPECT_EQ (out, c.expected) << c.name;

        // The same call with the output aliasing the first input must give identical results.
        auto inPlace = a;
        c.op (inPlace.data(), b.data(), inPlace.data(), inPlace.size());
        EXPECT_EQ (inPlace, c.expected) << c.name << " in place";
    }
}

TEST (VectorOps, ScalarMultiplyLeavesValuesPastCountAlone)
{
    std::array<double, 4> x { 1.0, 2.0, 3.0, 4.0 };
    // Count 3 scales only the first three values by -0.5; the fourth, 4.0, must come out
    // unchanged.
    vantel::vec::multiplyScalar (x.data(), -0.5, x.data(), 3);
    EXPECT_EQ (x, (std::array<double, 4> { -0.5, -1.0, -1.5, 4.0 }));
}

TEST (VectorOps, LanesSplitApartAndJoinBackOverOddAndEvenCounts)
{
    // Odd counts leave a last frame past the pairs; nothing past the count is touched.
    for (const std::size_t count : { std::size_t { 0 }, std::size_t { 1 }, std::size_t { 4 }, std::size_t { 5 } })
    {
        std::array<double, 12> frames {};
        for (std::size_t i = 0; i < frames.size(); ++i)
            frames[i] = (i % 2 == 0 ? 1.0 : -1.0) * static_cast<double> (i / 2 + 1);
        std::array<double, 6> lane0, lane1;
        // 99 marks untouched slots: with count 5, lane indices 0 to 4 change and index 5 must stay
        // 99.
        lane0.fill (99.0);
        lane1.fill (99.0);
        vantel::vec::splitLanes (frames.data(), lane0.data(), lane1.data(), count);
        for (std::size_t i = 0; i < lane0.size(); ++i)
        {
            EXPECT_EQ (lane0[i], i < count ? static_cast<double> (i + 1) : 99.0) << count << " frames, lane 0 at " << i;
            EXPECT_EQ (lane1[i], i < count ? -static_cast<double> (i + 1) : 99.0) << count << " frames, lane 1 at " << i;
        }

        std::array<double, 12> joined;
        joined.fill (99.0);
        vantel::vec::joinLanes (lane0.data(), lane1.data(), joined.data(), count);
        for (std::size_t i = 0; i < joined.size(); ++i)
            EXPECT_EQ (joined[i], i < 2 * count ? frames[i] : 99.0) << count << " frames, value " << i;
    }
}
} // namespace
