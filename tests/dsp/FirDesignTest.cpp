/*
 * Checks the windowed-sinc FIR designer for several lengths and divisors. It checks exact zeros on
 * the sinc's zero crossings, a centre tap of 1 / divisor, taps summing to 1, symmetry, trimmed and
 * single-precision forms, and the window curves. Kernels come through the kernel helper, which
 * takes ownership of the designer's array. Taps are compared exactly where the design should give
 * exact zeros, identical copies or plain rounding, and within a tolerance elsewhere.
 */
#include "dsp/core/FirDesign.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numeric>

namespace
{
using vantel::SincWindow;

// The default window is BlackmanHarris7 and the default trim is 0, so callers name only length and
// divisor; for example, kernel (33, 4.0) gives a 33-tap halfband.
std::unique_ptr<double[]> kernel (uint32_t n, double divisor, SincWindow window = SincWindow::BlackmanHarris7, uint32_t trim = 0)
{
    return std::unique_ptr<double[]> (vantel::designWindowedSincKernel (n, window, trim, divisor));
}

TEST (FirDesign, HalfbandKernelsHaveExactZerosAndHalfCentre)
{
    for (uint32_t n : { 31u, 33u, 47u, 345u })
    {
        const auto h = kernel (n, 4.0);
        // With odd n the centre is n / 2, for example tap 15 of 31, and after normalisation the
        // centre tap should be 1 / divisor, which is 0.5 for divisor 4.
        const uint32_t c = n / 2;
        EXPECT_NEAR (h[c], 0.5, 1e-9) << n;
        for (uint32_t i = 0; i < n; ++i)
        {
            const int distance = static_cast<int> (i) - static_cast<int> (c);
            // With divisor 4, taps an even distance from the centre fall on the sinc's zero
            // crossings and must be exactly zero, while taps an odd distance away must not be.
            if (distance != 0 && distance % 2 == 0)
                EXPECT_EQ (h[i], 0.0) << n << " tap " << i;  // exactly, not a residue
            else
                EXPECT_NE (h[i], 0.0) << n << " tap " << i;
        }
    }
}

TEST (FirDesign, EndTapsExactlyZeroWhereTheyFallOnAZeroCrossing)
{
    struct Case
    {
        uint32_t n;
        double divisor;
        double centre;  // expected centre tap after normalisation; 0 to skip
    };
    // In every case (n − 1) / 2 is a multiple of the divisor, for example 688 / 16 = 43 for 1377
    // taps, so both end taps land on zero crossings.
    const Case cases[] = {
        { 689, 8.0, 0.25 }, { 97, 8.0, 0.25 }, { 1377, 16.0, 0.125 },
        { 33, 4.0, 0.5 }, { 345, 4.0, 0.5 }, { 1025, 8.0, 0.25 },
    };
    for (const auto& c : cases)
    {
        const auto h = kernel (c.n, c.divisor);
        EXPECT_EQ (h[0], 0.0) << c.n;
        EXPECT_EQ (h[c.n - 1], 0.0) << c.n;
        EXPECT_NEAR (h[c.n / 2], c.centre, 1e-9) << c.n;
        // Normalisation scales the kernel so its taps sum to 1, whatever the window.
        EXPECT_NEAR (std::accumulate (h.get(), h.get() + c.n, 0.0), 1.0, 1e-12) << c.n;
        for (uint32_t i = 0; i < c.n; ++i)
            ASSERT_NEAR (h[i], h[c.n - 1 - i], 1e-15) << c.n << " symmetric at " << i;
    }
    // 47 taps with divisor 4: (47 − 1) / 2 = 23 is odd, so the ends are real taps.
    const auto h47 = kernel (47, 4.0);
    EXPECT_NE (h47[0], 0.0);
}

TEST (FirDesign, TrimmedSinglePrecisionKernelKeepsUntaperedEnds)
{
    // Trimming 128 taps from each end of 1025 designed taps keeps 769, which moves the old centre
    // tap 512 to index 384.
    const std::unique_ptr<float[]> h (vantel::designWindowedSincFir (1025, SincWindow::BlackmanHarris4, 128, 8.0));
    double sum = 0.0;
    for (int i = 0; i < 769; ++i)
        sum += h[i];
    EXPECT_NEAR (sum, 1.0, 1e-6);
    EXPECT_NEAR (h[384], 0.2500109, 1e-6);
    // The window spans the 1025 designed taps, so the kept ends are not tapered to zero.
    EXPECT_GT (std::abs (h[1]), 1e-6);

    // The double designer gives the same taps before rounding to float.
    const auto d = kernel (1025, 8.0, SincWindow::BlackmanHarris4, 128);
    // Exact equality holds because the float taps are the double taps rounded, with no separate
    // float arithmetic.
    for (int i = 0; i < 769; ++i)
        ASSERT_EQ (h[i], static_cast<float> (d[i])) << i;
}

TEST (FirDesign, WindowValues)
{
    struct Case
    {
        SincWindow window;
        double u;
        double expected;
        double tolerance;
    };
    // u runs from 0 to 1 across the window with 0.5 at its middle; enum values outside the named
    // windows give 1, the same as Rectangular.
    const Case cases[] = {
        { SincWindow::BlackmanHarris4, 0.0, 6.000056537e-05, 1e-13 },
        { SincWindow::BlackmanHarris4, 1.0, 6.000056537e-05, 1e-13 },
        { SincWindow::BlackmanHarris4, 0.5, 1.0, 1e-12 },
        { SincWindow::BlackmanHarris7, 0.0, 6.33327e-08, 1e-13 },
        { SincWindow::BlackmanHarris7, 1.0, 6.33327e-08, 1e-13 },
        { SincWindow::BlackmanHarris7, 0.5, 1.0, 1e-12 },
        { SincWindow::Hann, 0.0, 0.0, 0.0 },
        { SincWindow::Hann, 0.5, 1.0, 0.0 },
        { SincWindow::Lanczos, 0.5, 1.0, 0.0 },
        { SincWindow::Lanczos, 0.0, 0.0, 1e-15 },
        { SincWindow::Lanczos, 0.75, 2.0 / 3.14159265358979323846, 1e-15 },
        { SincWindow::Rectangular, 0.3, 1.0, 0.0 },
        { static_cast<SincWindow> (7), 0.3, 1.0, 0.0 },
        { static_cast<SincWindow> (-1), 0.0, 1.0, 0.0 },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (vantel::sincWindowValue (c.window, c.u), c.expected, c.tolerance)
            << static_cast<int> (c.window) << " at " << c.u;
}

TEST (FirDesign, UnknownWindowDesignsTheRectangularKernelAndBlackmanHarrisFormMatches)
{
    // An out-of-range window value must design exactly the same taps as Rectangular.
    const auto unknown = kernel (65, 4.0, static_cast<SincWindow> (9));
    const auto rectangular = kernel (65, 4.0, SincWindow::Rectangular);
    for (int i = 0; i < 65; ++i)
        EXPECT_EQ (unknown[i], rectangular[i]);

    for (uint32_t n : { 97u, 689u })
    {
        // The Blackman-Harris shortcut must match the general designer's default BlackmanHarris7
        // kernel bit for bit.
        const std::unique_ptr<double[]> a (vantel::designBlackmanHarrisSincKernel (n, 8.0));
        const auto b = kernel (n, 8.0);
        for (uint32_t i = 0; i < n; ++i)
            ASSERT_EQ (a[i], b[i]) << n << " tap " << i;
    }
}
} // namespace
