#pragma once
// The loops of the output kernels (OutputKernels.h) written once over a set of vector operations,
// and the 128-bit operations both forms use. Included only by OutputKernels.cpp and
// OutputKernelsAvx2.cpp: everything here has internal linkage, so that each file's copy is
// compiled for its own instruction set and the linker never mixes them.
#include <cstdint>
#include <emmintrin.h>

namespace vantel::output_kernels
{
namespace
{
    /** The sum of a phase's four lane sums as one history gives it: (l0 + l1) + (l2 + l3). */
    template <typename Sample>
    double pairwiseTotal (const Sample* lane) noexcept
    {
        return static_cast<double> ((lane[0] + lane[1]) + (lane[2] + lane[3]));
    }

    /** One history's group of four single-precision values in one register. */
    struct FloatQuad
    {
        using Sample = float;
        using Vector = __m128;
        static constexpr int historiesPerVector = 1;
        static constexpr int vectorsPerGroup = 1;

        static Vector zero() noexcept { return _mm_setzero_ps(); }
        static Vector history (const float* h, uint32_t k) noexcept { return _mm_loadu_ps (h + k); }
        static Vector taps (const float* t, uint32_t k) noexcept { return _mm_loadu_ps (t + k); }
        static Vector multiplyAdd (Vector sum, Vector h, Vector t) noexcept { return _mm_add_ps (sum, _mm_mul_ps (h, t)); }

        static void storeTotals (const Vector (&sums)[1], double (*out)[4], int phase) noexcept
        {
            float lane[4];
            _mm_storeu_ps (lane, sums[0]);
            out[0][phase] = pairwiseTotal (lane);
        }
    };

    /** One history's group of four double-precision values in two registers. */
    struct DoubleQuad
    {
        using Sample = double;
        using Vector = __m128d;
        static constexpr int historiesPerVector = 1;
        static constexpr int vectorsPerGroup = 2;

        static constexpr uint32_t width = 2;

        static Vector zero() noexcept { return _mm_setzero_pd(); }
        static Vector broadcast (double x) noexcept { return _mm_set1_pd (x); }
        static Vector load (const double* x) noexcept { return _mm_loadu_pd (x); }
        static void store (double* x, Vector v) noexcept { _mm_storeu_pd (x, v); }
        static Vector add (Vector a, Vector b) noexcept { return _mm_add_pd (a, b); }
        static Vector subtract (Vector a, Vector b) noexcept { return _mm_sub_pd (a, b); }
        static Vector multiply (Vector a, Vector b) noexcept { return _mm_mul_pd (a, b); }
        static Vector lower (Vector a, Vector b) noexcept { return _mm_min_pd (a, b); }

        static Vector history (const double* h, uint32_t k) noexcept { return load (h + k); }
        static Vector taps (const double* t, uint32_t k) noexcept { return load (t + k); }
        static Vector multiplyAdd (Vector sum, Vector h, Vector t) noexcept { return add (sum, multiply (h, t)); }

        static void storeTotals (const Vector (&sums)[2], double (*out)[4], int phase) noexcept
        {
            double lane[4];
            _mm_storeu_pd (lane, sums[0]);
            _mm_storeu_pd (lane + 2, sums[1]);
            out[0][phase] = pairwiseTotal (lane);
        }
    };

    /** Phases 1 to 3 of the `Slots * historiesPerVector` histories whose oldest starts at
        `oldest`, each the next newer one input lower in memory. */
    template <typename Lanes, int Slots>
    void threePhaseSlots (const typename Lanes::Sample* oldest, const typename Lanes::Sample* const (&taps)[3],
                          uint32_t groups, double (*out)[4]) noexcept
    {
        using Vector = typename Lanes::Vector;
        constexpr int histories = Lanes::historiesPerVector;
        constexpr int parts = Lanes::vectorsPerGroup;
        constexpr uint32_t partWidth = 4 / parts;

        Vector sums[3][Slots][parts];
#pragma GCC unroll 16
        for (int p = 0; p < 3; ++p)
#pragma GCC unroll 16
            for (int s = 0; s < Slots; ++s)
#pragma GCC unroll 16
                for (int part = 0; part < parts; ++part)
                    sums[p][s][part] = Lanes::zero();

        for (uint32_t k = 0; k < 4 * groups; k += 4)
#pragma GCC unroll 16
            for (int part = 0; part < parts; ++part)
            {
                const uint32_t at = k + static_cast<uint32_t> (part) * partWidth;
                Vector h[Slots];
#pragma GCC unroll 16
                for (int s = 0; s < Slots; ++s)
                    h[s] = Lanes::history (oldest - s * histories, at);
#pragma GCC unroll 16
                for (int p = 0; p < 3; ++p)
                {
                    const Vector t = Lanes::taps (taps[p], at);
#pragma GCC unroll 16
                    for (int s = 0; s < Slots; ++s)
                        sums[p][s][part] = Lanes::multiplyAdd (sums[p][s][part], h[s], t);
                }
            }

#pragma GCC unroll 16
        for (int p = 0; p < 3; ++p)
#pragma GCC unroll 16
            for (int s = 0; s < Slots; ++s)
                Lanes::storeTotals (sums[p][s], out + s * histories, p + 1);
    }

    /** A run of histories, `Slots` vectors of them at a time, then one vector at a time; the
        histories left over (fewer than a vector holds) go through `Rest`, one at a time. */
    template <typename Lanes, int Slots, typename Rest>
    void threePhaseRun (const typename Lanes::Sample* newest, uint32_t count,
                        const typename Lanes::Sample* const (&taps)[3], uint32_t groups, double (*out)[4]) noexcept
    {
        constexpr auto step = static_cast<uint32_t> (Lanes::historiesPerVector);
        uint32_t i = 0;
        for (; i + Slots * step <= count; i += Slots * step)
            threePhaseSlots<Lanes, Slots> (newest + (count - 1 - i), taps, groups, out + i);
        for (; i + step <= count; i += step)
            threePhaseSlots<Lanes, 1> (newest + (count - 1 - i), taps, groups, out + i);
        for (; i < count; ++i)
            threePhaseSlots<Rest, 1> (newest + (count - 1 - i), taps, groups, out + i);
    }

    /** The gain curve's dip (OutputKernels.h, lowerCurve), `Doubles::width` entries at a time,
        then one at a time. */
    template <typename Doubles>
    void lowerCurveBy (double* curve, const double* window, uint32_t count, double depth) noexcept
    {
        using Vector = typename Doubles::Vector;
        const Vector one = Doubles::broadcast (1.0);
        const Vector r = Doubles::broadcast (depth);
        uint32_t i = 0;
        for (; i + Doubles::width <= count; i += Doubles::width)
        {
            const Vector w = Doubles::load (window + i);
            const Vector dip = Doubles::add (Doubles::subtract (one, w), Doubles::multiply (r, w));
            // minpd gives its first operand where it is lower, else the second: dip < curve ? dip : curve.
            Doubles::store (curve + i, Doubles::lower (dip, Doubles::load (curve + i)));
        }
        for (; i < count; ++i)
        {
            const double dip = 1.0 - window[i] + depth * window[i];
            curve[i] = dip < curve[i] ? dip : curve[i];
        }
    }
} // namespace
} // namespace vantel::output_kernels
