// The engine's filter designs: corners where designed, complementary splits that add up to the
// input, and the one rule at and above half the rate (low-passes pass, high-passes pass nothing).
#include "dsp/core/FilterDesign.h"

#include "SignalHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <string>
#include <vector>

namespace
{
using namespace vantel;
using Complex = std::complex<double>;

using testsignals::twoPi;
constexpr double minus3Db = -3.0102999566398121;

/** A design as the transfer function b(z) / (1 - c(z)) it runs. */
struct Response
{
    std::vector<double> b, c;

    Complex at (double hz, double rate) const
    {
        const Complex z1 = std::polar (1.0, -twoPi * hz / rate);
        Complex num = 0.0, den = 1.0, zk = 1.0;
        for (double bk : b)
        {
            num += bk * zk;
            zk *= z1;
        }
        zk = z1;
        for (double ck : c)
        {
            den -= ck * zk;
            zk *= z1;
        }
        return num / den;
    }
    double db (double hz, double rate) const { return 20.0 * std::log10 (std::abs (at (hz, rate))); }
};

Response of (const FirstOrderCoefficients& c) { return { { c.b0, c.b1 }, { c.a1 } }; }
Response of (const BiquadCoefficients& c) { return { { c.b0, c.b1, c.b2 }, { c.c1, c.c2 } }; }
Response of (const ThirdOrderCoefficients& c) { return { { c.b0, c.b1, c.b2, c.b3 }, { c.c1, c.c2, c.c3 } }; }

Response cascade (const Response& a, const Response& b)
{
    auto multiply = [] (const std::vector<double>& x, const std::vector<double>& y) {
        std::vector<double> r (x.size() + y.size() - 1, 0.0);
        for (size_t i = 0; i < x.size(); ++i)
            for (size_t j = 0; j < y.size(); ++j)
                r[i + j] += x[i] * y[j];
        return r;
    };
    // Denominators 1 - c(z): multiply them as polynomials and return to the c form.
    std::vector<double> da { 1.0 }, db { 1.0 };
    for (double c : a.c)
        da.push_back (-c);
    for (double c : b.c)
        db.push_back (-c);
    const auto d = multiply (da, db);
    Response r { multiply (a.b, b.b), {} };
    for (size_t k = 1; k < d.size(); ++k)
        r.c.push_back (-d[k]);
    return r;
}

bool isIdentity (const Response& r)
{
    for (size_t k = 0; k < r.b.size(); ++k)
        if (r.b[k] != (k == 0 ? 1.0 : 0.0))
            return false;
    for (double c : r.c)
        if (c != 0.0)
            return false;
    return true;
}

bool passesNothing (const Response& r)
{
    for (double v : r.b)
        if (v != 0.0)
            return false;
    return true;
}

struct Design
{
    const char* name;
    std::function<Response (double hz, double rate)> make;
    bool lowPass;       // a low-pass (unity at DC) or a high-pass (unity at half the rate)
    double cornerDb;    // the response at the design frequency
};

const Design designs[] = {
    { "first-order low-pass", [] (double f, double r) { return of (designFirstOrderLowPass (f, r)); }, true, minus3Db },
    { "first-order high-pass", [] (double f, double r) { return of (designFirstOrderHighPass (f, r)); }, false, minus3Db },
    { "Butterworth low-pass", [] (double f, double r) { return of (designSecondOrderLowPass (f, r, butterworthInverseQ)); }, true, minus3Db },
    // Critically damped: two equal real poles, each -3 dB at the design frequency.
    { "critically damped low-pass", [] (double f, double r) { return of (designSecondOrderLowPass (f, r, 2.0)); }, true, 2 * 10 * std::log10 (0.5) },
    { "Bessel low-pass", [] (double f, double r) { return of (designBesselLowPass (f, r)); }, true, minus3Db },
    { "fourth-order Butterworth low-pass", [] (double f, double r) {
          BiquadCoefficients s[2];
          designButterworth4 (s, f, r, false);
          return cascade (of (s[0]), of (s[1]));
      }, true, minus3Db },
    { "fourth-order Butterworth high-pass", [] (double f, double r) {
          BiquadCoefficients s[2];
          designButterworth4 (s, f, r, true);
          return cascade (of (s[0]), of (s[1]));
      }, false, minus3Db },
};

TEST (FilterDesign, EveryDesignHasItsCornerWhereDesignedAndItsPassbandAtUnity)
{
    struct Case
    {
        double hz, rate;
    };
    const Case cases[] = { { 20.0, 44100.0 }, { 1000.0, 48000.0 }, { 6410.0, 44100.0 }, { 15000.0, 96000.0 } };
    for (const auto& d : designs)
        for (const auto& c : cases)
        {
            const auto where = std::string (d.name) + " at " + std::to_string (c.hz) + " Hz, rate " + std::to_string (c.rate);
            const Response r = d.make (c.hz, c.rate);
            EXPECT_NEAR (r.db (c.hz, c.rate), d.cornerDb, 0.01) << where;
            const double passband = d.lowPass ? std::abs (r.at (0.0, c.rate)) : std::abs (r.at (c.rate / 2, c.rate));
            EXPECT_NEAR (passband, 1.0, 1e-6) << where;
        }
}

TEST (FilterDesign, AtAndAboveHalfTheRateLowPassesPassAndHighPassesPassNothing)
{
    const double rate = 11025.0;
    for (const auto& d : designs)
        for (const double hz : { rate / 2, 6410.0, 1e9, std::nan ("") })
        {
            const Response r = d.make (hz, rate);
            const auto where = std::string (d.name) + " at " + std::to_string (hz) + " Hz";
            if (d.lowPass)
                EXPECT_TRUE (isIdentity (r)) << where;
            else
                EXPECT_TRUE (passesNothing (r)) << where;
        }
}

TEST (FilterDesign, ThreeBandSplitAddsUpToTheInputAtEveryRate)
{
    // Low band, scaled mid band and high band of the 162 / 6410 Hz split: 1 - 162/6410 scales the
    // mid band so the bands add up; at rates where 6410 Hz is at or above half the rate the high
    // band is empty and the low and mid bands alone still add up.
    constexpr double low = 162.0, high = 6410.0, scale = 1.0 - 162.0 / 6410.0;
    for (const double rate : { 8000.0, 11025.0, 12820.0, 22050.0, 44100.0, 192000.0 })
    {
        const Response l = of (designFirstOrderLowPass (low, rate));
        const Response m = of (designFirstOrderBand (low, high, scale, rate));
        const Response h = of (designFirstOrderHighPass (high, rate));
        for (const double hz : { 10.0, 162.0, 1000.0, 3000.0, 0.45 * rate })
        {
            const Complex sum = l.at (hz, rate) + m.at (hz, rate) + h.at (hz, rate);
            EXPECT_NEAR (std::abs (sum), 1.0, rate >= 44100.0 ? 0.0024 : 0.05) << rate << " Hz rate, at " << hz << " Hz";
        }
    }
}
} // namespace
