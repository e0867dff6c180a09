#include "dsp/core/VectorOps.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
using Op = void (*) (const double*, const double*, double*, std::size_t);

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

        auto inPlace = a;
        c.op (inPlace.data(), b.data(), inPlace.data(), inPlace.size());
        EXPECT_EQ (inPlace, c.expected) << c.name << " in place";
    }
}

TEST (VectorOps, ScalarMultiplyLeavesValuesPastCountAlone)
{
    std::array<double, 4> x { 1.0, 2.0, 3.0, 4.0 };
    vantel::vec::multiplyScalar (x.data(), -0.5, x.data(), 3);
    EXPECT_EQ (x, (std::array<double, 4> { -0.5, -1.0, -1.5, 4.0 }));
}
} // namespace
