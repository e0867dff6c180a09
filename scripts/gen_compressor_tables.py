#!/usr/bin/env python3
"""Writes dsp/modules/CompressorTables.h: the polynomial rows of the compressor's static curves.

Each row is a degree-8 least-squares polynomial of x^(1/ratio), fitted on an evenly spaced grid
over 0..6, in exact rational arithmetic (the targets are computed to 80 digits):

- ratio table (99 rows, ratios 1.1 .. 10.9): grid step 0.01 (601 points); each row c0..c8, xmax.
  xmax, where the curve stops following the polynomial, is interpolated linearly in 1/ratio
  between the rows for ratios 1.1, 2.0, 10.0 and 10.9, whose values are fixed.
- Zirra table (105 rows, ratios 0.5 .. 10.9): grid step 0.005 (1201 points); each row ratio,
  c0..c8, xmax. xmax is the largest point below 7 at which the polynomial's slope equals the
  slope of x^(1/ratio), found by a downward scan and bisection; a row that is exact (ratios 0.5
  and 1.0: x^2 and x) has no such point and gets 7.

Only the standard library is used. Run from the repository root:
    python3 scripts/gen_compressor_tables.py
"""

import decimal
import os
from decimal import Decimal
from fractions import Fraction

decimal.getcontext().prec = 80
DEGREE = 8
GRID_END = Fraction(6)

# xmax of the ratio table at its anchor rows (ratio in tenths -> xmax).
RATIO_XMAX_ANCHORS = [(11, 5.930535366), (20, 5.910248388), (100, 5.90013476), (109, 5.900096872)]
ZIRRA_SLOPE_SEARCH_END = Decimal(7)
ZIRRA_SCAN_STEP = Decimal("0.001")
ZIRRA_SCAN_START = Decimal(5)


def power(x: Fraction, exponent: Fraction) -> Decimal:
    """x^exponent to 80 digits; exact when the exponent is an integer."""
    if exponent.denominator == 1:
        return Decimal(x.numerator) ** int(exponent) / Decimal(x.denominator) ** int(exponent)
    if x == 0:
        return Decimal(0)
    xd = Decimal(x.numerator) / Decimal(x.denominator)
    return (xd.ln() * Decimal(exponent.numerator) / Decimal(exponent.denominator)).exp()


def solve(matrix, rhs):
    """Gaussian elimination with exact fractions."""
    n = len(rhs)
    a = [row[:] + [rhs[i]] for i, row in enumerate(matrix)]
    for col in range(n):
        pivot = next(r for r in range(col, n) if a[r][col] != 0)
        a[col], a[pivot] = a[pivot], a[col]
        for r in range(n):
            if r != col and a[r][col] != 0:
                factor = a[r][col] / a[col][col]
                a[r] = [vr - factor * vc for vr, vc in zip(a[r], a[col])]
    return [a[i][n] / a[i][i] for i in range(n)]


class Grid:
    def __init__(self, points: int):
        self.xs = [GRID_END * i / (points - 1) for i in range(points)]
        self.normal = [[sum(x ** (j + k) for x in self.xs) for k in range(DEGREE + 1)] for j in range(DEGREE + 1)]

    def fit(self, exponent: Fraction):
        targets = [Fraction(power(x, exponent)) for x in self.xs]
        rhs = [sum(x ** j * t for x, t in zip(self.xs, targets)) for j in range(DEGREE + 1)]
        return solve(self.normal, rhs)


def slope_error(coefficients, exponent: Fraction, x: Decimal) -> Decimal:
    c = [Decimal(v.numerator) / Decimal(v.denominator) for v in coefficients]
    slope = sum(k * c[k] * x ** (k - 1) for k in range(1, DEGREE + 1))
    e = Decimal(exponent.numerator) / Decimal(exponent.denominator)
    return slope - e * (x.ln() * (e - 1)).exp()


def zirra_xmax(coefficients, exponent: Fraction) -> float:
    if exponent.denominator == 1:
        return float(ZIRRA_SLOPE_SEARCH_END)
    hi = ZIRRA_SLOPE_SEARCH_END
    f_hi = slope_error(coefficients, exponent, hi)
    while hi > ZIRRA_SCAN_START:
        lo = hi - ZIRRA_SCAN_STEP
        f_lo = slope_error(coefficients, exponent, lo)
        if (f_lo < 0) != (f_hi < 0):
            for _ in range(80):
                mid = (lo + hi) / 2
                f_mid = slope_error(coefficients, exponent, mid)
                if (f_mid < 0) == (f_lo < 0):
                    lo, f_lo = mid, f_mid
                else:
                    hi, f_hi = mid, f_mid
            return float((lo + hi) / 2)
        hi, f_hi = lo, f_lo
    return float(ZIRRA_SLOPE_SEARCH_END)


def ratio_xmax(tenths: int) -> float:
    e = 10.0 / tenths
    anchors = [(10.0 / t, x) for t, x in RATIO_XMAX_ANCHORS]  # descending in e
    for (e0, x0), (e1, x1) in zip(anchors, anchors[1:]):
        if e1 <= e <= e0:
            if e == e0:
                return x0
            if e == e1:
                return x1
            return x1 + (x0 - x1) * (e - e1) / (e0 - e1)
    raise ValueError(tenths)


def fmt(v) -> str:
    return repr(float(v))


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out_path = os.path.join(root, "dsp", "modules", "CompressorTables.h")

    ratio_grid = Grid(601)
    ratio_rows = []
    for tenths in range(11, 110):
        c = ratio_grid.fit(Fraction(10, tenths))
        ratio_rows.append([fmt(v) for v in c] + [fmt(ratio_xmax(tenths))])

    zirra_grid = Grid(1201)
    zirra_rows = []
    for tenths in range(5, 110):
        exponent = Fraction(10, tenths)
        c = zirra_grid.fit(exponent)
        zirra_rows.append([fmt(tenths / 10)] + [fmt(v) for v in c] + [fmt(zirra_xmax(c, exponent))])

    lines = [
        "#pragma once",
        "",
        "// Generated by scripts/gen_compressor_tables.py; do not edit by hand.",
        "// Degree-8 least-squares polynomials of x^(1/ratio) on 0..6 for the compressor's static curves.",
        "",
        "namespace vantel::compressor_tables",
        "{",
        "/** Rows of the ratio table: c0..c8 (lowest power first) and xmax. */",
        "inline constexpr int ratioRowCount = 99;",
        "/** Row i is for the ratio (i + 11) / 10, 1.1 .. 10.9. */",
        "inline constexpr double ratioTable[ratioRowCount][10] = {",
    ]
    for tenths, row in zip(range(11, 110), ratio_rows):
        lines.append("    { " + ", ".join(row) + " }, // " + str(tenths / 10))
    lines += [
        "};",
        "",
        "/** Rows of the Zirra table: the ratio, c0..c8 (lowest power first) and xmax. */",
        "inline constexpr int zirraRowCount = 105;",
        "/** Row i is for the ratio (i + 5) / 10, 0.5 .. 10.9. */",
        "inline constexpr double zirraTable[zirraRowCount][11] = {",
    ]
    for row in zirra_rows:
        lines.append("    { " + ", ".join(row) + " },")
    lines += ["};", "} // namespace vantel::compressor_tables", ""]

    with open(out_path, "w") as f:
        f.write("\n".join(lines))
    print("wrote", out_path)


if __name__ == "__main__":
    main()
