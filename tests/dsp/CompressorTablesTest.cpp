#include "dsp/modules/CompressorTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
using namespace vantel::compressor_tables;

// Half a unit in the last digit of a printed number ("0.125437303" -> 5e-10, "-1.71e-05" -> 5e-8).
double halfUnitOfLastDigit (const std::string& text)
{
    const auto e = text.find_first_of ("eE");
    const std::string mantissa = text.substr (0, e);
    const int exponent = e == std::string::npos ? 0 : std::atoi (text.c_str() + e + 1);
    const auto dot = mantissa.find ('.');
    const int decimals = dot == std::string::npos ? 0 : static_cast<int> (mantissa.size() - dot - 1);
    return 0.5 * std::pow (10.0, exponent - decimals);
}

struct PrintedRow
{
    int row;
    std::vector<std::string> values; // c0 .. c8, xmax
};

// The generator fits in exact arithmetic; the printed figures carry the rounding of a double
// precision fit, so a generated value may differ from a printed one by its printing precision
// or by 1e-8 of its size, whichever is larger. xmax of the Zirra rows is found by bisection, to
// 1e-8.
void expectRowsAsPrinted (const double* generated, const PrintedRow& printed, const char* table)
{
    for (size_t k = 0; k < printed.values.size(); ++k)
    {
        const double value = std::stod (printed.values[k]);
        const bool isXmax = k + 1 == printed.values.size();
        double tolerance = std::max (halfUnitOfLastDigit (printed.values[k]), 1e-8 * std::fabs (value));
        if (isXmax)
            tolerance = std::max (tolerance, 1e-8);
        EXPECT_NEAR (generated[k], value, tolerance) << table << " row " << printed.row << " column " << k;
    }
}

TEST (CompressorTables, TellingRatioRowsComeOutAsPrinted)
{
    const PrintedRow rows[] = {
        { 0, { "0.008089369", "1.165029822", "-0.319041799", "0.224483703", "-0.103484717", "0.029307465",
               "-0.004919235", "0.000448306", "-1.71e-05", "5.930535366" } },
        { 9, { "0.125437303", "1.89355926", "-2.10291268", "1.712803103", "-0.836935333", "0.244613268",
               "-0.041879389", "0.003868929", "-0.000148771", "5.910248388" } },
        { 89, { "0.609941924", "1.526249696", "-2.633322055", "2.436333055", "-1.267239513", "0.38448223",
                "-0.067487284", "0.006346825", "-0.000247345", "5.90013476" } },
        { 98, { "0.628504776", "1.484238647", "-2.589532909", "2.405696759", "-1.254009316", "0.380975608",
                "-0.066932332", "0.006298759", "-0.000245593", "5.900096872" } },
    };
    for (const auto& r : rows)
        expectRowsAsPrinted (ratioTable[r.row], r, "ratio");
}

TEST (CompressorTables, TellingZirraRowsComeOutAsPrinted)
{
    const PrintedRow rows[] = {
        { 6, { "0.008403706461", "1.162948884", "-0.3146319809", "0.220118842", "-0.1011458078", "0.02858788541",
               "-0.004792201724", "0.0004363479386", "-1.660304492e-05", "5.737301673" } },
        { 15, { "0.1311476143", "1.855607376", "-2.022107347", "1.632414876", "-0.7936304199", "0.2312171368",
                "-0.03950113083", "0.003643767812", "-0.0001399637904", "5.735845243" } },
        { 95, { "0.648031105", "1.272728281", "-2.092030799", "1.896041571", "-0.9751329503", "0.2937778403",
                "-0.05132118059", "0.004810169427", "-0.0001869917392", "5.733583648" } },
        { 104, { "0.668093796", "1.220734585", "-2.026910213", "1.84408838", "-0.9503624108", "0.2866825735",
                 "-0.05012566938", "0.004701121931", "-0.0001828414933", "5.733483313" } },
    };
    for (const auto& r : rows)
    {
        EXPECT_DOUBLE_EQ (zirraTable[r.row][0], (r.row + 5) / 10.0);
        expectRowsAsPrinted (zirraTable[r.row] + 1, r, "zirra");
    }
}

double polynomial (const double* c, double x)
{
    double y = c[8];
    for (int k = 7; k >= 0; --k)
        y = y * x + c[k];
    return y;
}

TEST (CompressorTables, EveryRowFollowsItsPowerLawUpToXmax)
{
    // Away from the origin (where x^(1/ratio) is steepest) each fit stays within 0.02 of the power
    // law over its range, and the ranges lie where the tables say.
    for (int row = 0; row < ratioRowCount; ++row)
    {
        const double* c = ratioTable[row];
        const double exponent = 10.0 / (row + 11);
        EXPECT_GE (c[9], 5.900096872) << row;
        EXPECT_LE (c[9], 5.930535366) << row;
        for (double x = 0.5; x <= c[9]; x += 0.05)
            EXPECT_NEAR (polynomial (c, x), std::pow (x, exponent), 0.02) << "ratio row " << row << " x " << x;
    }
    for (int row = 0; row < zirraRowCount; ++row)
    {
        const double* c = zirraTable[row] + 1;
        const double exponent = 1.0 / zirraTable[row][0];
        EXPECT_GE (c[9], 5.7334) << row;
        EXPECT_LE (c[9], 7.0) << row;
        for (double x = 0.5; x <= c[9]; x += 0.05)
            EXPECT_NEAR (polynomial (c, x), std::pow (x, exponent), 0.02) << "zirra row " << row << " x " << x;
    }
    // The rows for ratios 0.5 and 1.0 are exactly x^2 and x.
    const double square[] = { 0, 0, 1, 0, 0, 0, 0, 0, 0 };
    const double identity[] = { 0, 1, 0, 0, 0, 0, 0, 0, 0 };
    for (int k = 0; k < 9; ++k)
    {
        EXPECT_EQ (zirraTable[0][1 + k], square[k]);
        EXPECT_EQ (zirraTable[5][1 + k], identity[k]);
    }
}
} // namespace
