#pragma once
#include <cstddef>
#include <cstdint>

namespace vantel
{
/** The result of `r = pick (r, value)` over `count` values (count ≥ 1) in order, value i loaded
    from values + stride·i, where pick keeps r unless the value is strictly better (a minimum's
    `b < a ? b : a`, a maximum's `b > a ? b : a`). It runs as four independent chains so that
    they overlap: the first value and the first quarter of the rest, then three later quarters,
    each started from `never` (the infinity no value can beat), joined in order. A later chain
    only replaces an earlier result when strictly better, and then holds the first of its best
    values, so the result is bit-for-bit the single chain's, NaN and signed zeros included. */
template <typename V, typename Load, typename Pick>
V pickInOrder (const double* values, uint32_t count, std::size_t stride, V never, Load load, Pick pick) noexcept
{
    const uint32_t rest = count - 1;
    const uint32_t quarter = rest / 4;
    const double* run0 = values + stride;
    const double* run1 = run0 + stride * quarter;
    const double* run2 = run1 + stride * quarter;
    const double* run3 = run2 + stride * quarter;
    V r0 = load (values), r1 = never, r2 = never, r3 = never;
    for (uint32_t i = 0; i < quarter; ++i)
    {
        r0 = pick (r0, load (run0 + stride * i));
        r1 = pick (r1, load (run1 + stride * i));
        r2 = pick (r2, load (run2 + stride * i));
        r3 = pick (r3, load (run3 + stride * i));
    }
    for (uint32_t i = quarter; i < rest - 3 * quarter; ++i)
        r3 = pick (r3, load (run3 + stride * i));
    return pick (pick (pick (r0, r1), r2), r3);
}
} // namespace vantel
