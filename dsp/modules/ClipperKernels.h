#pragma once
// The clipper's full-band clip over a run of values: four values side by side in the AVX2 form
// (ClipperKernelsAvx2.cpp, chosen at run time), one by one on the baseline and for the values
// left over. Every value gets bit for bit the per-value clip of the plain loop, so the output
// does not depend on the instruction set.
#include "dsp/modules/SoftKneeCurve.h"

#include <cstddef>
#include <cstring>

namespace vantel::clipper
{
/** What the full-band clip of a value x with gain g is, for the paths that run it. */
enum class FullBand
{
    alone,        ///< separation 0: g of |x| / threshold; out g·x + 0, gain g + 0 (-0 becomes +0, as the mix with a silent band path makes it)
    ofMagnitude,  ///< beside the band path: g of |x| / threshold; out g·x, gain g
    ofValue,      ///< "LF Clipper": g of x / threshold; out g·x, gain g
};

/** The full-band clip over `count` interleaved values of alternating lanes (value k of lane
    k mod 2, the run starting on lane 0; one lane passes its threshold twice): values from `x`,
    results to `out` (which may be `x`) and `gains`. */
void clipFullBand (FullBand form, const SoftKneeCurve& curve, double threshold0, double threshold1, const double* x,
                   double* out, double* gains, std::size_t count) noexcept;

/** The same clip, one value. */
template <FullBand form>
inline void clipValue (const SoftKneeCurve& curve, double threshold, double x, double& out, double& gain) noexcept
{
    const double g = curve.gain ((form == FullBand::ofValue ? x : std::fabs (x)) / threshold);
    out = form == FullBand::alone ? g * x + 0.0 : g * x;
    gain = form == FullBand::alone ? g + 0.0 : g;
}

/** A magnitude below which a value's |x| / threshold is surely below the curve's knee start, so
    that its gain is 1 without the division; 0 (below no value) unless the threshold and the knee
    start are plain positive numbers. */
inline double surelyBelowKnee (const SoftKneeCurve& curve, double threshold) noexcept
{
    // |x| < bound keeps |x| / threshold under kneeStart by more than the two roundings (of the
    // bound and of the quotient, each at most 2^-53 of the value) can take back; the ranges keep
    // the product and the quotient clear of overflow and of subnormals. With a positive threshold
    // x / threshold has the magnitude |x| / threshold, so the bound serves both forms.
    const double kneeStart = curve.kneeStart;
    const bool plain = threshold >= 1e-150 && threshold <= 1e150 && kneeStart >= 1e-150 && kneeStart <= 1e150;
    return plain ? kneeStart * threshold * (1.0 - 0x1p-50) : 0.0;
}

/** The clip over whole groups of V (an even number of values each, so lanes keep their place)
    from the start of the run; returns how many values it clipped. `below` holds each lane's
    surelyBelowKnee: a group wholly below it gets unity gains without dividing. */
template <FullBand form, typename V>
std::size_t clipGroups (const SoftKneeCurve& curve, V threshold, V below, const double* x, double* out, double* gains,
                        std::size_t count) noexcept
{
    using Mask = decltype (threshold < threshold);
    constexpr std::size_t width = sizeof (V) / sizeof (double);
    // A copy the stores cannot alias: its fields stay in registers across the loop.
    const SoftKneeCurve c = curve;
    const V one = V {} + 1.0;
    std::size_t k = 0;
    for (; k + width <= count; k += width)
    {
        V v;
        std::memcpy (&v, x + k, sizeof v);
        const V magnitude = (V) ((Mask) v & INT64_MAX);
        const V g = SoftKneeCurve::everywhere (magnitude < below)
                        ? one
                        : c.gainsOf ((form == FullBand::ofValue ? v : magnitude) / threshold);
        const V o = form == FullBand::alone ? g * v + 0.0 : g * v;
        const V gain = form == FullBand::alone ? g + 0.0 : g;
        std::memcpy (out + k, &o, sizeof o);
        std::memcpy (gains + k, &gain, sizeof gain);
    }
    return k;
}

namespace avx2
{
/** clipGroups on groups of four; only where simd::active() is AVX2. */
std::size_t clipFullBand (FullBand form, const SoftKneeCurve& curve, double threshold0, double threshold1, const double* x,
                          double* out, double* gains, std::size_t count) noexcept;
} // namespace avx2
} // namespace vantel::clipper
