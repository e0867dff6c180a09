#pragma once
// The loops of the output kernels (OutputKernels.h) written once over a set of vector operations,
// and the 128-bit operations both forms use. Included only by OutputKernels.cpp and
// OutputKernelsAvx2.cpp: everything here has internal linkage, so that each file's copy is
// compiled for its own instruction set and the linker never mixes them.
#include "dsp/output/OutputKernels.h"

#include <cstdint>
#include <emmintrin.h>
#include <limits>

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

    /** Two double-precision lanes in one register. */
    struct Sse2Doubles
    {
        using Vector = __m128d;
        static constexpr uint32_t width = 2;

        static Vector zero() noexcept { return _mm_setzero_pd(); }
        static Vector broadcast (double x) noexcept { return _mm_set1_pd (x); }
        static Vector load (const double* x) noexcept { return _mm_loadu_pd (x); }
        static void store (double* x, Vector v) noexcept { _mm_storeu_pd (x, v); }
        static Vector add (Vector a, Vector b) noexcept { return _mm_add_pd (a, b); }
        static Vector subtract (Vector a, Vector b) noexcept { return _mm_sub_pd (a, b); }
        static Vector multiply (Vector a, Vector b) noexcept { return _mm_mul_pd (a, b); }
        /** minpd: a where a < b, else b (b also where either is not a number). */
        static Vector lower (Vector a, Vector b) noexcept { return _mm_min_pd (a, b); }
        /** maxpd: a where a > b, else b (b also where either is not a number). */
        static Vector upper (Vector a, Vector b) noexcept { return _mm_max_pd (a, b); }
        static Vector squareRoot (Vector a) noexcept { return _mm_sqrt_pd (a); }
        /** All bits of a lane set where its magnitude is below `limit`, none elsewhere. */
        static Vector below (Vector magnitude, Vector limit) noexcept { return _mm_cmplt_pd (magnitude, limit); }
        static Vector bitAnd (Vector a, Vector b) noexcept { return _mm_and_pd (a, b); }
        static Vector bitAndNot (Vector a, Vector b) noexcept { return _mm_andnot_pd (a, b); }
    };

    /** One history's group of four double-precision values in two registers. */
    struct DoubleQuad : Sse2Doubles
    {
        using Sample = double;
        static constexpr int historiesPerVector = 1;
        static constexpr int vectorsPerGroup = 2;

        static Vector history (const double* h, uint32_t k) noexcept { return load (h + k); }
        static Vector taps (const double* t, uint32_t k) noexcept { return load (t + k); }
        static Vector multiplyAdd (Vector sum, Vector h, Vector t) noexcept { return add (sum, multiply (h, t)); }

        static void storeTotals (const Vector (&sums)[2], double (*out)[4], int phase) noexcept
        {
            double lane[4];
            store (lane, sums[0]);
            store (lane + 2, sums[1]);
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

    /** A run of histories, `Slots` vectors of them at a time, then two and one vector at a
        time; the histories left over (fewer than a vector holds) go through `Rest`, one at a
        time. */
    template <typename Lanes, int Slots, typename Rest>
    void threePhaseRun (const typename Lanes::Sample* newest, uint32_t count,
                        const typename Lanes::Sample* const (&taps)[3], uint32_t groups, double (*out)[4]) noexcept
    {
        constexpr auto step = static_cast<uint32_t> (Lanes::historiesPerVector);
        uint32_t i = 0;
        for (; i + Slots * step <= count; i += Slots * step)
            threePhaseSlots<Lanes, Slots> (newest + (count - 1 - i), taps, groups, out + i);
        // Two vectors still overlap their sums where one alone would wait on its additions.
        if constexpr (Slots > 2)
            for (; i + 2 * step <= count; i += 2 * step)
                threePhaseSlots<Lanes, 2> (newest + (count - 1 - i), taps, groups, out + i);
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

    /** BiquadFilter's step on `Doubles::width` lanes side by side, the lanes' coefficients and
        state in registers: y = b0·x + b1·x1 + b2·x2 + c1·y1 + c2·y2, added in that order. */
    template <typename Doubles>
    struct SectionLanes
    {
        using Vector = typename Doubles::Vector;
        Vector b0, b1, b2, c1, c2, x1, x2, y1, y2;

        /** Packs the section `part` of each lane. */
        void pack (const FollowerLane* lanes, BiquadFilter FollowerLane::*part) noexcept
        {
            const auto pack = [&] (double BiquadFilter::*field) {
                double v[Doubles::width];
                for (uint32_t l = 0; l < Doubles::width; ++l)
                    v[l] = lanes[l].*part.*field;
                return Doubles::load (v);
            };
            b0 = pack (&BiquadFilter::b0);
            b1 = pack (&BiquadFilter::b1);
            b2 = pack (&BiquadFilter::b2);
            c1 = pack (&BiquadFilter::c1);
            c2 = pack (&BiquadFilter::c2);
            x1 = pack (&BiquadFilter::x1);
            x2 = pack (&BiquadFilter::x2);
            y1 = pack (&BiquadFilter::y1);
            y2 = pack (&BiquadFilter::y2);
        }

        /** Writes the state back to section `part` of each lane. */
        void unpack (FollowerLane* lanes, BiquadFilter FollowerLane::*part) const noexcept
        {
            const auto unpackField = [&] (Vector value, double BiquadFilter::*field) {
                double v[Doubles::width];
                Doubles::store (v, value);
                for (uint32_t l = 0; l < Doubles::width; ++l)
                    lanes[l].*part.*field = v[l];
            };
            unpackField (x1, &BiquadFilter::x1);
            unpackField (x2, &BiquadFilter::x2);
            unpackField (y1, &BiquadFilter::y1);
            unpackField (y2, &BiquadFilter::y2);
        }

        Vector process (Vector x) noexcept
        {
            using D = Doubles;
            const Vector y = D::add (D::add (D::add (D::add (D::multiply (b0, x), D::multiply (b1, x1)), D::multiply (b2, x2)),
                                            D::multiply (c1, y1)),
                                     D::multiply (c2, y2));
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
            return y;
        }
    };

    /** One register of follower lanes: the three sections and the steps around them. */
    template <typename Doubles>
    struct FollowerRegister
    {
        using Vector = typename Doubles::Vector;
        SectionLanes<Doubles> shelf, highPass, rmsLowPass;

        void pack (const FollowerLane* lanes) noexcept
        {
            shelf.pack (lanes, &FollowerLane::shelf);
            highPass.pack (lanes, &FollowerLane::highPass);
            rmsLowPass.pack (lanes, &FollowerLane::rmsLowPass);
        }

        void unpack (FollowerLane* lanes) const noexcept
        {
            shelf.unpack (lanes, &FollowerLane::shelf);
            highPass.unpack (lanes, &FollowerLane::highPass);
            rmsLowPass.unpack (lanes, &FollowerLane::rmsLowPass);
        }

        Vector process (Vector x) noexcept
        {
            using D = Doubles;
            // Not finite (|x| not below infinity, a NaN included): 0. The mask keeps x bit for bit.
            const Vector magnitude = D::bitAndNot (D::broadcast (-0.0), x);
            x = D::bitAnd (x, D::below (magnitude, D::broadcast (std::numeric_limits<double>::infinity())));
            const Vector v = highPass.process (shelf.process (x));
            const Vector power = rmsLowPass.process (D::multiply (v, v));
            // std::max (power, 0.0): 0 only where power < 0; a NaN or a -0 passes as it is.
            return D::squareRoot (D::upper (D::zero(), power));
        }
    };

    /** The weighted RMS step on `Registers` registers of lanes side by side, `lanes` holding
        Registers * Doubles::width of them (idle ones past those in use); frames[k] loads and
        stores the values of register k's lanes. */
    template <typename Doubles, typename Frames, int Registers>
    void followBy (FollowerLane* lanes, const Frames (&frames)[Registers], uint32_t count) noexcept
    {
        FollowerRegister<Doubles> r[Registers];
        for (int k = 0; k < Registers; ++k)
            r[k].pack (lanes + k * Doubles::width);
        for (uint32_t i = 0; i < count; ++i)
#pragma GCC unroll 4
            for (int k = 0; k < Registers; ++k)
                frames[k].store (i, r[k].process (frames[k].load (i)));
        for (int k = 0; k < Registers; ++k)
            r[k].unpack (lanes + k * Doubles::width);
    }

    /** The frames of a stereo block: both channels in one register. */
    struct StereoFrames
    {
        double* data;
        __m128d load (uint32_t i) const noexcept { return _mm_loadu_pd (data + 2 * i); }
        void store (uint32_t i, __m128d v) const noexcept { _mm_storeu_pd (data + 2 * i, v); }
    };

    /** The frames of one or two one-channel blocks, in the low and the high lane of a register
        (the high lane idle without a second block). */
    struct MonoFrames
    {
        double* low;
        double* high;
        __m128d load (uint32_t i) const noexcept
        {
            const __m128d v = _mm_load_sd (low + i);
            return high != nullptr ? _mm_loadh_pd (v, high + i) : v;
        }
        void store (uint32_t i, __m128d v) const noexcept
        {
            _mm_storel_pd (low + i, v);
            if (high != nullptr)
                _mm_storeh_pd (high + i, v);
        }
    };

    /** followLanes (OutputKernels.h) on two-lane registers: a stereo block in one, two in two;
        one-channel blocks share one. */
    inline void followInPairs (FollowerLane* lanes, double* a, double* b, uint32_t lanesEach, uint32_t count) noexcept
    {
        if (lanesEach == 2)
        {
            if (b == nullptr)
                return followBy<Sse2Doubles> (lanes, { StereoFrames { a } }, count);
            return followBy<Sse2Doubles> (lanes, { StereoFrames { a }, StereoFrames { b } }, count);
        }
        FollowerLane padded[2] { lanes[0], b != nullptr ? lanes[1] : FollowerLane {} };
        followBy<Sse2Doubles> (padded, { MonoFrames { a, b } }, count);
        lanes[0] = padded[0];
        if (b != nullptr)
            lanes[1] = padded[1];
    }
} // namespace
} // namespace vantel::output_kernels
