#include "dsp/modules/CompressorDesign.h"
#include "dsp/modules/EnvelopeFollower.h"

#include "SignalHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <vector>

namespace
{
using namespace vantel;
using namespace vantel::compressor_design;
using Complex = std::complex<double>;

using testsignals::standardRate;
using testsignals::twoPi;

// Magnitude response in dB of y = sum b_k x[n-k] + sum c_k y[n-k] at hz.
double responseDb (const double* b, int nb, const double* c, int nc, double hz)
{
    const Complex z1 = std::polar (1.0, -twoPi * hz / standardRate);
    Complex num = 0.0, den = 1.0, zk = 1.0;
    for (int k = 0; k < nb; ++k, zk *= z1)
        num += b[k] * zk;
    zk = z1;
    for (int k = 0; k < nc; ++k, zk *= z1)
        den -= c[k] * zk;
    return 20.0 * std::log10 (std::abs (num / den));
}

double responseDb (const BiquadFilter& s, double hz)
{
    const double b[] = { s.b0, s.b1, s.b2 };
    const double c[] = { s.c1, s.c2 };
    return responseDb (b, 3, c, 2, hz);
}

TEST (CompressorDesign, RumbleHighPassAndQuickOnePole)
{
    BiquadFilter rumble;
    designRumbleHighPass (rumble, 35.15 / standardRate);
    EXPECT_NEAR (responseDb (rumble, 20000.0), 0.0, 0.01);
    EXPECT_LT (responseDb (rumble, 35.15), -6.0); // Q 0.385: well down at its corner
    EXPECT_LT (responseDb (rumble, 5.0), -30.0);

    // At or above half the rate the quick one-pole passes the signal through.
    EXPECT_EQ (quickOnePole (0.6).b0, 1.0);
}

TEST (CompressorDesign, SmoothersAndBlend)
{
    // A smoother y += c (x - y) with the exact coefficient of T has its -3 dB point at
    // ln(10)/2 / (2 pi T) Hz.
    const double c = exactOnePoleCoefficient (0.01, standardRate);
    const double b[] = { c }, fb[] = { 1.0 - c };
    EXPECT_NEAR (responseDb (b, 1, fb, 1, 1.1512925464970227 / (twoPi * 0.01)), -3.0103, 1e-6);

    // The quick one-pole approximates the tangent design at low frequencies.
    const FirstOrderCoefficients tangent = designFirstOrderLowPass (100.0, standardRate);
    const OnePole quick = quickOnePole (100.0 / standardRate);
    EXPECT_NEAR (quick.b0, tangent.b0, 1e-6);
    EXPECT_NEAR (quick.c1, tangent.a1, 1e-6);

    struct BlendCase
    {
        double d;
        double expected;
    };
    const BlendCase cases[] = { { -1.0, 0.0 }, { 0.0, 0.0 }, { 0.05, 0.5 }, { 0.1, 1.0 }, { 0.2, 1.0 }, { std::nan (""), 0.0 } };
    for (const auto& bc : cases)
        EXPECT_NEAR (blend (bc.d, 0.1), bc.expected, 1e-12) << bc.d;
}

TEST (CompressorDesign, RatioComparisonsTellWhatTheDivisionTells)
{
    // Around every scale from the smallest subnormal to the largest double: the quotient's
    // neighbourhoods of 1 and of 10, and the edges (zeros, signs, infinities, not a number).
    const double inf = std::numeric_limits<double>::infinity();
    const double scales[] = { std::numeric_limits<double>::denorm_min(), 3.0 * std::numeric_limits<double>::denorm_min(),
                              1e-310, std::numeric_limits<double>::min(), 1e-300, 0.3, 1.0, 7.0, 1e300,
                              std::numeric_limits<double>::max() };
    std::vector<double> values { 0.0, -0.0, -1.0, inf, -inf, std::nan ("") };
    for (const double s : scales)
        for (const double x : { s, belowTenDbPowerRatio * s, 10.0 * s, tenDbPowerRatio * s })
            values.insert (values.end(), { x, std::nextafter (x, inf), std::nextafter (x, 0.0), -x });
    int toldByComparison = 0;
    for (const double a : values)
        for (const double b : values)
        {
            const double q = a / b;
            if (ratioNotAboveOne (a, b))
            {
                EXPECT_FALSE (q - 1.0 > 0.0) << a << " / " << b;
            }
            if (ratioBelowTenDb (a, b))
            {
                EXPECT_FALSE (q - tenDbPowerRatio > 0.0) << a << " / " << b;
            }
            // Above 0 the first comparison tells every case, never leaving one to the division.
            if (b > 0.0 && b < inf && std::isfinite (a))
            {
                EXPECT_EQ (ratioNotAboveOne (a, b), ! (q - 1.0 > 0.0)) << a << " / " << b;
            }
            toldByComparison += ratioNotAboveOne (a, b) + ratioBelowTenDb (a, b);
        }
    EXPECT_GT (toldByComparison, static_cast<int> (values.size() * values.size() / 2));
}

TEST (EnvelopeFollower, OnsetMeetsTheLineAtItsThreshold)
{
    EnvelopeFollower f;
    f.setOnset();
    const double t = f.onsetThreshold;
    EXPECT_EQ (t, 0.025);
    EXPECT_NEAR (f.onset (t), t, 1e-12);
    EXPECT_NEAR ((f.onset (t) - f.onset (t - 1e-7)) / 1e-7, 1.0, 1e-4);
    EXPECT_EQ (f.onset (-0.01), 0.0);
    EXPECT_EQ (f.onset (0.5), 0.5);
    EXPECT_LT (f.onset (0.5 * t), 0.5 * t); // small rises get less than the straight line
    EXPECT_GT (f.onset (0.5 * t), 0.0);
}
} // namespace
