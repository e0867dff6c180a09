#pragma once
// The real FFT's passes, merge and spectral product, written once over a vector form (four-float
// lanes, portable or SSE, or AVX2 holding two neighbouring four-float vectors). Included by
// RealFft.cpp and by RealFftAvx2.cpp, which builds the AVX2 form for the processors that have
// it; everything here is local to the including file, so the baseline build never runs code
// compiled for AVX2.
#include "dsp/metering/RealFft.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#if (defined(__SSE__) || defined(__x86_64__)) && ! defined(VANTEL_FFT_PORTABLE)
 #include <xmmintrin.h>
 #define VANTEL_FFT_USE_SSE 1
#endif

// The butterflies' small steps are forced inline: the compiler otherwise leaves some of the AVX2
// form's out of line, passing its registers through memory.
#define VANTEL_FFT_INLINE [[gnu::always_inline]]

namespace vantel
{
namespace fft_avx2
{
/** The whole transform on the AVX2 form (RealFftAvx2.cpp); `work` is never null. */
void transform (const RealFft& s, const float* input, float* output, float* work, bool isForward) noexcept;

/** RealFft::transformLanePair on the AVX2 form. */
void transformLanePair (const RealFft& s, const float* input, float* spectrumA, float* spectrumB, float* work) noexcept;

/** RealFft::multiplySpectra on the AVX2 form. */
void multiplySpectra (const RealFft& s, const float* a, const float* b, float* output, float scale) noexcept;
} // namespace fft_avx2

namespace
{
// Butterfly constants in single precision.
constexpr float halfSqrt2 = 0.70710677f;   // cos(pi/4), radix-4 Nyquist term and merge of bin N/8
constexpr float sqrt2 = 1.4142135f;        // its inverse times 2, backward
constexpr float radix3Real = -0.5f;        // cos(2pi/3)
constexpr float radix3Imag = 0.8660254f;   // sin(2pi/3)
constexpr float radix5Real1 = 0.309017f;   // cos(2pi/5)
constexpr float radix5Imag1 = 0.95105654f; // sin(2pi/5)
constexpr float radix5Real2 = -0.809017f;  // cos(4pi/5)
constexpr float radix5Imag2 = 0.58778524f; // sin(4pi/5)

constexpr int floatsPerVector = 4;
constexpr int floatsPerMergeBlock = 32;   // four (real, imaginary) vector pairs
constexpr int floatsPerTwiddleGroup = 24; // cos and sin of three angle multiples, four lanes

//==============================================================================
// The vector forms. All run the same operations in the same order on IEEE single precision,
// so their results agree bit for bit. A form is `width` four-float vectors wide: a wider one
// holds the same vector of `width` neighbouring columns (or merge blocks, or slot groups), the
// next one `pairOffset` floats after the first; loads and stores take that offset.

struct PortableLanes
{
    struct Vec
    {
        float x[4];
    };

    static constexpr int width = 1;

    static Vec load (const float* p, int = 0) noexcept { return { { p[0], p[1], p[2], p[3] } }; }
    static void store (float* p, int, Vec v) noexcept
    {
        for (int i = 0; i < 4; ++i)
            p[i] = v.x[i];
    }
    static Vec splat (float f) noexcept { return { { f, f, f, f } }; }
    static Vec zero() noexcept { return splat (0.0f); }
    static Vec add (Vec a, Vec b) noexcept
    {
        return { { a.x[0] + b.x[0], a.x[1] + b.x[1], a.x[2] + b.x[2], a.x[3] + b.x[3] } };
    }
    static Vec sub (Vec a, Vec b) noexcept
    {
        return { { a.x[0] - b.x[0], a.x[1] - b.x[1], a.x[2] - b.x[2], a.x[3] - b.x[3] } };
    }
    static Vec mul (Vec a, Vec b) noexcept
    {
        return { { a.x[0] * b.x[0], a.x[1] * b.x[1], a.x[2] * b.x[2], a.x[3] * b.x[3] } };
    }
    static Vec neg (Vec a) noexcept { return { { -a.x[0], -a.x[1], -a.x[2], -a.x[3] } }; }
    /** Rows become columns: afterwards lane t of a holds what was lane 0 of the t-th input. */
    static void transpose (Vec& a, Vec& b, Vec& c, Vec& d) noexcept
    {
        const Vec r[4] = { a, b, c, d };
        for (int t = 0; t < 4; ++t)
        {
            a.x[t] = r[t].x[0];
            b.x[t] = r[t].x[1];
            c.x[t] = r[t].x[2];
            d.x[t] = r[t].x[3];
        }
    }
};

#if VANTEL_FFT_USE_SSE
struct SseLanes
{
    struct Vec
    {
        __m128 v;
    };

    static constexpr int width = 1;

    static Vec load (const float* p, int = 0) noexcept { return { _mm_load_ps (p) }; }
    static void store (float* p, int, Vec v) noexcept { _mm_store_ps (p, v.v); }
    static Vec splat (float f) noexcept { return { _mm_set1_ps (f) }; }
    static Vec zero() noexcept { return { _mm_setzero_ps() }; }
    static Vec add (Vec a, Vec b) noexcept { return { _mm_add_ps (a.v, b.v) }; }
    static Vec sub (Vec a, Vec b) noexcept { return { _mm_sub_ps (a.v, b.v) }; }
    static Vec mul (Vec a, Vec b) noexcept { return { _mm_mul_ps (a.v, b.v) }; }
    static Vec neg (Vec a) noexcept { return { _mm_xor_ps (a.v, _mm_set1_ps (-0.0f)) }; }
    static void transpose (Vec& a, Vec& b, Vec& c, Vec& d) noexcept
    {
        _MM_TRANSPOSE4_PS (a.v, b.v, c.v, d.v);
    }
};
#endif

// Operators so that the butterflies read as formulas (RealFftAvx2.cpp defines its own form's).
#define VANTEL_FFT_LANE_OPERATORS(Lanes)                                                                           \
    VANTEL_FFT_INLINE inline Lanes::Vec operator+ (Lanes::Vec a, Lanes::Vec b) noexcept { return Lanes::add (a, b); }                 \
    VANTEL_FFT_INLINE inline Lanes::Vec operator- (Lanes::Vec a, Lanes::Vec b) noexcept { return Lanes::sub (a, b); }                 \
    VANTEL_FFT_INLINE inline Lanes::Vec operator* (Lanes::Vec a, Lanes::Vec b) noexcept { return Lanes::mul (a, b); }                 \
    VANTEL_FFT_INLINE inline Lanes::Vec operator* (float a, Lanes::Vec b) noexcept { return Lanes::mul (Lanes::splat (a), b); }

VANTEL_FFT_LANE_OPERATORS (PortableLanes)
#if VANTEL_FFT_USE_SSE
VANTEL_FFT_LANE_OPERATORS (SseLanes)
#endif

//==============================================================================
// The mixed-radix real passes of one lane length n, run on all four lanes at once.
// Forward passes read cc as (ido, l1, ip) and write ch as (ido, ip, l1); backward passes the
// other way round. Each index names a four-float vector.

template <class L>
struct LanePasses
{
    using Vec = typename L::Vec;

    struct ComplexVec
    {
        Vec re, im;
    };

    // Twiddle w at position i of the loops below: (cos, sin) = (w[i - 2], w[i - 1]).
    VANTEL_FFT_INLINE static Vec twCos (const float* w, int i) noexcept { return L::splat (w[i - 2]); }
    VANTEL_FFT_INLINE static Vec twSin (const float* w, int i) noexcept { return L::splat (w[i - 1]); }

    struct Forward
    {
        const float* cc;
        float* ch;
        int ido, l1, ip;
        std::ptrdiff_t inK, inJ, outJ, outK; // float strides of the indices

        Forward (const float* input, float* output, int columns, int transforms, int radix) noexcept
            : cc (input), ch (output), ido (columns), l1 (transforms), ip (radix),
              inK (floatsPerVector * std::ptrdiff_t (columns)), inJ (inK * transforms), outJ (inK), outK (inK * radix)
        {
        }
        VANTEL_FFT_INLINE Vec in (int i, int k, int j) const noexcept
        {
            return L::load (cc + floatsPerVector * std::ptrdiff_t (i) + k * inK + j * inJ, int (inK));
        }
        VANTEL_FFT_INLINE void out (int i, int j, int k, Vec v) const noexcept
        {
            L::store (ch + floatsPerVector * std::ptrdiff_t (i) + j * outJ + k * outK, int (outK), v);
        }
        /** The complex input at (i - 1, i) times the conjugate of twiddle w at i. */
        VANTEL_FFT_INLINE ComplexVec inTwiddled (int i, int k, int j, const float* w) const noexcept
        {
            const Vec wr = twCos (w, i), wi = twSin (w, i);
            return { wr * in (i - 1, k, j) + wi * in (i, k, j), wr * in (i, k, j) - wi * in (i - 1, k, j) };
        }
    };

    struct Backward
    {
        const float* cc;
        float* ch;
        int ido, l1, ip;
        std::ptrdiff_t inJ, inK, outK, outJ; // float strides of the indices

        Backward (const float* input, float* output, int columns, int transforms, int radix) noexcept
            : cc (input), ch (output), ido (columns), l1 (transforms), ip (radix),
              inJ (floatsPerVector * std::ptrdiff_t (columns)), inK (inJ * radix), outK (inJ), outJ (inJ * transforms)
        {
        }
        VANTEL_FFT_INLINE Vec in (int i, int j, int k) const noexcept
        {
            return L::load (cc + floatsPerVector * std::ptrdiff_t (i) + j * inJ + k * inK, int (inK));
        }
        VANTEL_FFT_INLINE void out (int i, int k, int j, Vec v) const noexcept
        {
            L::store (ch + floatsPerVector * std::ptrdiff_t (i) + k * outK + j * outJ, int (outK), v);
        }
        /** Writes (re, im) times twiddle w at i to the complex output at (i - 1, i). */
        VANTEL_FFT_INLINE void outTwiddled (int i, int k, int j, const float* w, Vec re, Vec im) const noexcept
        {
            const Vec wr = twCos (w, i), wi = twSin (w, i);
            out (i - 1, k, j, wr * re - wi * im);
            out (i, k, j, wr * im + wi * re);
        }
    };

    /** The column loops every pass shares, over the l1 transforms (`width` of them at a time, so
        l1 must be a multiple of it): column 0, then the complex columns (i - 1, i) with their
        mirror ic = ido - i, then, when ido is even, the last column. */
    template <class First, class Middle, class Last>
    VANTEL_FFT_INLINE static void columns (int ido, int l1, First first, Middle middle, Last last) noexcept
    {
        for (int k = 0; k < l1; k += L::width)
            first (k);
        if (ido < 2)
            return;
        for (int k = 0; k < l1; k += L::width)
            for (int i = 2; i < ido; i += 2)
                middle (k, i, ido - i);
        if (ido % 2 == 0)
            for (int k = 0; k < l1; k += L::width)
                last (k);
    }

    /** Radices 3 and 5 always see an odd ido (the radices 2 and 4 run first): no last column. */
    static void noLastColumn (int) noexcept {}

    /** The radix-5 cosine terms of c0 with the pair sums a and b: the second and the third
        output's real parts (c0 + cos(2pi/5) a + cos(4pi/5) b, c0 + cos(4pi/5) a + cos(2pi/5) b). */
    VANTEL_FFT_INLINE static std::pair<Vec, Vec> radix5Cosines (Vec c0, Vec a, Vec b) noexcept
    {
        return { c0 + radix5Real1 * a + radix5Real2 * b, c0 + radix5Real2 * a + radix5Real1 * b };
    }

    /** The radix-5 sine terms of the pair differences a and b, for the second and third outputs. */
    VANTEL_FFT_INLINE static std::pair<Vec, Vec> radix5Sines (Vec a, Vec b) noexcept
    {
        return { radix5Imag1 * a + radix5Imag2 * b, radix5Imag2 * a - radix5Imag1 * b };
    }

    static void radf2 (int ido, int l1, const float* cc, float* ch, const float* wa1) noexcept
    {
        const Forward p { cc, ch, ido, l1, 2 };
        columns (
            ido, l1,
            [&] (int k) {
                const Vec a = p.in (0, k, 0), b = p.in (0, k, 1);
                p.out (0, 0, k, a + b);
                p.out (ido - 1, 1, k, a - b);
            },
            [&] (int k, int i, int ic) {
                const auto [tr2, ti2] = p.inTwiddled (i, k, 1, wa1);
                p.out (i, 0, k, p.in (i, k, 0) + ti2);
                p.out (ic, 1, k, ti2 - p.in (i, k, 0));
                p.out (i - 1, 0, k, p.in (i - 1, k, 0) + tr2);
                p.out (ic - 1, 1, k, p.in (i - 1, k, 0) - tr2);
            },
            [&] (int k) {
                p.out (0, 1, k, L::neg (p.in (ido - 1, k, 1)));
                p.out (ido - 1, 0, k, p.in (ido - 1, k, 0));
            });
    }

    static void radb2 (int ido, int l1, const float* cc, float* ch, const float* wa1) noexcept
    {
        const Backward p { cc, ch, ido, l1, 2 };
        columns (
            ido, l1,
            [&] (int k) {
                const Vec a = p.in (0, 0, k), b = p.in (ido - 1, 1, k);
                p.out (0, k, 0, a + b);
                p.out (0, k, 1, a - b);
            },
            [&] (int k, int i, int ic) {
                p.out (i - 1, k, 0, p.in (i - 1, 0, k) + p.in (ic - 1, 1, k));
                const Vec tr2 = p.in (i - 1, 0, k) - p.in (ic - 1, 1, k);
                p.out (i, k, 0, p.in (i, 0, k) - p.in (ic, 1, k));
                const Vec ti2 = p.in (i, 0, k) + p.in (ic, 1, k);
                p.outTwiddled (i, k, 1, wa1, tr2, ti2);
            },
            [&] (int k) {
                const Vec a = p.in (ido - 1, 0, k), b = p.in (0, 1, k);
                p.out (ido - 1, k, 0, a + a);
                p.out (ido - 1, k, 1, L::neg (b + b));
            });
    }

    static void radf3 (int ido, int l1, const float* cc, float* ch, const float* wa1, const float* wa2) noexcept
    {
        const Forward p { cc, ch, ido, l1, 3 };
        columns (
            ido, l1,
            [&] (int k) {
                const Vec c1 = p.in (0, k, 0), c2 = p.in (0, k, 1), c3 = p.in (0, k, 2);
                const Vec cr2 = c2 + c3;
                p.out (0, 0, k, c1 + cr2);
                p.out (0, 2, k, radix3Imag * (c3 - c2));
                p.out (ido - 1, 1, k, c1 + radix3Real * cr2);
            },
            [&] (int k, int i, int ic) {
                const auto [dr2, di2] = p.inTwiddled (i, k, 1, wa1);
                const auto [dr3, di3] = p.inTwiddled (i, k, 2, wa2);
                const Vec cr2 = dr2 + dr3;
                const Vec ci2 = di2 + di3;
                p.out (i - 1, 0, k, p.in (i - 1, k, 0) + cr2);
                p.out (i, 0, k, p.in (i, k, 0) + ci2);
                const Vec tr2 = p.in (i - 1, k, 0) + radix3Real * cr2;
                const Vec ti2 = p.in (i, k, 0) + radix3Real * ci2;
                const Vec tr3 = radix3Imag * (di2 - di3);
                const Vec ti3 = radix3Imag * (dr3 - dr2);
                p.out (i - 1, 2, k, tr2 + tr3);
                p.out (ic - 1, 1, k, tr2 - tr3);
                p.out (i, 2, k, ti2 + ti3);
                p.out (ic, 1, k, ti3 - ti2);
            },
            noLastColumn);
    }

    static void radb3 (int ido, int l1, const float* cc, float* ch, const float* wa1, const float* wa2) noexcept
    {
        const Backward p { cc, ch, ido, l1, 3 };
        columns (
            ido, l1,
            [&] (int k) {
                const Vec tr2 = p.in (ido - 1, 1, k) + p.in (ido - 1, 1, k);
                const Vec cr2 = p.in (0, 0, k) + radix3Real * tr2;
                p.out (0, k, 0, p.in (0, 0, k) + tr2);
                const Vec ci3 = radix3Imag * (p.in (0, 2, k) + p.in (0, 2, k));
                p.out (0, k, 1, cr2 - ci3);
                p.out (0, k, 2, cr2 + ci3);
            },
            [&] (int k, int i, int ic) {
                const Vec tr2 = p.in (i - 1, 2, k) + p.in (ic - 1, 1, k);
                const Vec cr2 = p.in (i - 1, 0, k) + radix3Real * tr2;
                p.out (i - 1, k, 0, p.in (i - 1, 0, k) + tr2);
                const Vec ti2 = p.in (i, 2, k) - p.in (ic, 1, k);
                const Vec ci2 = p.in (i, 0, k) + radix3Real * ti2;
                p.out (i, k, 0, p.in (i, 0, k) + ti2);
                const Vec cr3 = radix3Imag * (p.in (i - 1, 2, k) - p.in (ic - 1, 1, k));
                const Vec ci3 = radix3Imag * (p.in (i, 2, k) + p.in (ic, 1, k));
                const Vec dr2 = cr2 - ci3, dr3 = cr2 + ci3;
                const Vec di2 = ci2 + cr3, di3 = ci2 - cr3;
                p.outTwiddled (i, k, 1, wa1, dr2, di2);
                p.outTwiddled (i, k, 2, wa2, dr3, di3);
            },
            noLastColumn);
    }

    static void radf4 (int ido, int l1, const float* cc, float* ch, const float* wa1, const float* wa2,
                       const float* wa3) noexcept
    {
        const Forward p { cc, ch, ido, l1, 4 };
        columns (
            ido, l1,
            [&] (int k) {
                const Vec a0 = p.in (0, k, 0), a1 = p.in (0, k, 1), a2 = p.in (0, k, 2), a3 = p.in (0, k, 3);
                const Vec tr1 = a1 + a3, tr2 = a0 + a2;
                p.out (0, 0, k, tr1 + tr2);
                p.out (ido - 1, 3, k, tr2 - tr1);
                p.out (ido - 1, 1, k, a0 - a2);
                p.out (0, 2, k, a3 - a1);
            },
            [&] (int k, int i, int ic) {
                const auto [cr2, ci2] = p.inTwiddled (i, k, 1, wa1);
                const auto [cr3, ci3] = p.inTwiddled (i, k, 2, wa2);
                const auto [cr4, ci4] = p.inTwiddled (i, k, 3, wa3);
                const Vec tr1 = cr2 + cr4, tr4 = cr4 - cr2;
                const Vec ti1 = ci2 + ci4, ti4 = ci2 - ci4;
                const Vec ti2 = p.in (i, k, 0) + ci3, ti3 = p.in (i, k, 0) - ci3;
                const Vec tr2 = p.in (i - 1, k, 0) + cr3, tr3 = p.in (i - 1, k, 0) - cr3;
                p.out (i - 1, 0, k, tr1 + tr2);
                p.out (ic - 1, 3, k, tr2 - tr1);
                p.out (i, 0, k, ti1 + ti2);
                p.out (ic, 3, k, ti1 - ti2);
                p.out (i - 1, 2, k, ti4 + tr3);
                p.out (ic - 1, 1, k, tr3 - ti4);
                p.out (i, 2, k, tr4 + ti3);
                p.out (ic, 1, k, tr4 - ti3);
            },
            [&] (int k) {
                const Vec ti1 = (-halfSqrt2) * (p.in (ido - 1, k, 1) + p.in (ido - 1, k, 3));
                const Vec tr1 = halfSqrt2 * (p.in (ido - 1, k, 1) - p.in (ido - 1, k, 3));
                p.out (ido - 1, 0, k, tr1 + p.in (ido - 1, k, 0));
                p.out (ido - 1, 2, k, p.in (ido - 1, k, 0) - tr1);
                p.out (0, 1, k, ti1 - p.in (ido - 1, k, 2));
                p.out (0, 3, k, ti1 + p.in (ido - 1, k, 2));
            });
    }

    static void radb4 (int ido, int l1, const float* cc, float* ch, const float* wa1, const float* wa2,
                       const float* wa3) noexcept
    {
        const Backward p { cc, ch, ido, l1, 4 };
        columns (
            ido, l1,
            [&] (int k) {
                const Vec tr1 = p.in (0, 0, k) - p.in (ido - 1, 3, k);
                const Vec tr2 = p.in (0, 0, k) + p.in (ido - 1, 3, k);
                const Vec tr3 = p.in (ido - 1, 1, k) + p.in (ido - 1, 1, k);
                const Vec tr4 = p.in (0, 2, k) + p.in (0, 2, k);
                p.out (0, k, 0, tr2 + tr3);
                p.out (0, k, 1, tr1 - tr4);
                p.out (0, k, 2, tr2 - tr3);
                p.out (0, k, 3, tr1 + tr4);
            },
            [&] (int k, int i, int ic) {
                const Vec ti1 = p.in (i, 0, k) + p.in (ic, 3, k);
                const Vec ti2 = p.in (i, 0, k) - p.in (ic, 3, k);
                const Vec ti3 = p.in (i, 2, k) - p.in (ic, 1, k);
                const Vec tr4 = p.in (i, 2, k) + p.in (ic, 1, k);
                const Vec tr1 = p.in (i - 1, 0, k) - p.in (ic - 1, 3, k);
                const Vec tr2 = p.in (i - 1, 0, k) + p.in (ic - 1, 3, k);
                const Vec ti4 = p.in (i - 1, 2, k) - p.in (ic - 1, 1, k);
                const Vec tr3 = p.in (i - 1, 2, k) + p.in (ic - 1, 1, k);
                p.out (i - 1, k, 0, tr2 + tr3);
                const Vec cr3 = tr2 - tr3;
                p.out (i, k, 0, ti2 + ti3);
                const Vec ci3 = ti2 - ti3;
                const Vec cr2 = tr1 - tr4, cr4 = tr1 + tr4;
                const Vec ci2 = ti1 + ti4, ci4 = ti1 - ti4;
                p.outTwiddled (i, k, 1, wa1, cr2, ci2);
                p.outTwiddled (i, k, 2, wa2, cr3, ci3);
                p.outTwiddled (i, k, 3, wa3, cr4, ci4);
            },
            [&] (int k) {
                const Vec ti1 = p.in (0, 1, k) + p.in (0, 3, k);
                const Vec ti2 = p.in (0, 3, k) - p.in (0, 1, k);
                const Vec tr1 = p.in (ido - 1, 0, k) - p.in (ido - 1, 2, k);
                const Vec tr2 = p.in (ido - 1, 0, k) + p.in (ido - 1, 2, k);
                p.out (ido - 1, k, 0, tr2 + tr2);
                p.out (ido - 1, k, 1, sqrt2 * (tr1 - ti1));
                p.out (ido - 1, k, 2, ti2 + ti2);
                p.out (ido - 1, k, 3, (-sqrt2) * (tr1 + ti1));
            });
    }

    static void radf5 (int ido, int l1, const float* cc, float* ch, const float* wa1, const float* wa2,
                       const float* wa3, const float* wa4) noexcept
    {
        const Forward p { cc, ch, ido, l1, 5 };
        columns (
            ido, l1,
            [&] (int k) {
                const Vec cr2 = p.in (0, k, 4) + p.in (0, k, 1);
                const Vec ci5 = p.in (0, k, 4) - p.in (0, k, 1);
                const Vec cr3 = p.in (0, k, 3) + p.in (0, k, 2);
                const Vec ci4 = p.in (0, k, 3) - p.in (0, k, 2);
                const Vec c0 = p.in (0, k, 0);
                p.out (0, 0, k, c0 + cr2 + cr3);
                const auto [tr2, tr3] = radix5Cosines (c0, cr2, cr3);
                const auto [ti5, ti4] = radix5Sines (ci5, ci4);
                p.out (ido - 1, 1, k, tr2);
                p.out (0, 2, k, ti5);
                p.out (ido - 1, 3, k, tr3);
                p.out (0, 4, k, ti4);
            },
            [&] (int k, int i, int ic) {
                const auto [dr2, di2] = p.inTwiddled (i, k, 1, wa1);
                const auto [dr3, di3] = p.inTwiddled (i, k, 2, wa2);
                const auto [dr4, di4] = p.inTwiddled (i, k, 3, wa3);
                const auto [dr5, di5] = p.inTwiddled (i, k, 4, wa4);
                const Vec cr2 = dr2 + dr5, ci5 = dr5 - dr2, cr5 = di2 - di5, ci2 = di2 + di5;
                const Vec cr3 = dr3 + dr4, ci4 = dr4 - dr3, cr4 = di3 - di4, ci3 = di3 + di4;
                const Vec c0r = p.in (i - 1, k, 0), c0i = p.in (i, k, 0);
                p.out (i - 1, 0, k, c0r + cr2 + cr3);
                p.out (i, 0, k, c0i + ci2 + ci3);
                const auto [tr2, tr3] = radix5Cosines (c0r, cr2, cr3);
                const auto [ti2, ti3] = radix5Cosines (c0i, ci2, ci3);
                const auto [tr5, tr4] = radix5Sines (cr5, cr4);
                const auto [ti5, ti4] = radix5Sines (ci5, ci4);
                p.out (i - 1, 2, k, tr2 + tr5);
                p.out (ic - 1, 1, k, tr2 - tr5);
                p.out (i, 2, k, ti2 + ti5);
                p.out (ic, 1, k, ti5 - ti2);
                p.out (i - 1, 4, k, tr3 + tr4);
                p.out (ic - 1, 3, k, tr3 - tr4);
                p.out (i, 4, k, ti3 + ti4);
                p.out (ic, 3, k, ti4 - ti3);
            },
            noLastColumn);
    }

    static void radb5 (int ido, int l1, const float* cc, float* ch, const float* wa1, const float* wa2,
                       const float* wa3, const float* wa4) noexcept
    {
        const Backward p { cc, ch, ido, l1, 5 };
        columns (
            ido, l1,
            [&] (int k) {
                const Vec ti5 = p.in (0, 2, k) + p.in (0, 2, k);
                const Vec ti4 = p.in (0, 4, k) + p.in (0, 4, k);
                const Vec tr2 = p.in (ido - 1, 1, k) + p.in (ido - 1, 1, k);
                const Vec tr3 = p.in (ido - 1, 3, k) + p.in (ido - 1, 3, k);
                const Vec c0 = p.in (0, 0, k);
                p.out (0, k, 0, c0 + tr2 + tr3);
                const auto [cr2, cr3] = radix5Cosines (c0, tr2, tr3);
                const auto [ci5, ci4] = radix5Sines (ti5, ti4);
                p.out (0, k, 1, cr2 - ci5);
                p.out (0, k, 2, cr3 - ci4);
                p.out (0, k, 3, cr3 + ci4);
                p.out (0, k, 4, cr2 + ci5);
            },
            [&] (int k, int i, int ic) {
                const Vec ti5 = p.in (i, 2, k) + p.in (ic, 1, k);
                const Vec ti2 = p.in (i, 2, k) - p.in (ic, 1, k);
                const Vec ti4 = p.in (i, 4, k) + p.in (ic, 3, k);
                const Vec ti3 = p.in (i, 4, k) - p.in (ic, 3, k);
                const Vec tr5 = p.in (i - 1, 2, k) - p.in (ic - 1, 1, k);
                const Vec tr2 = p.in (i - 1, 2, k) + p.in (ic - 1, 1, k);
                const Vec tr4 = p.in (i - 1, 4, k) - p.in (ic - 1, 3, k);
                const Vec tr3 = p.in (i - 1, 4, k) + p.in (ic - 1, 3, k);
                const Vec c0r = p.in (i - 1, 0, k), c0i = p.in (i, 0, k);
                p.out (i - 1, k, 0, c0r + tr2 + tr3);
                p.out (i, k, 0, c0i + ti2 + ti3);
                const auto [cr2, cr3] = radix5Cosines (c0r, tr2, tr3);
                const auto [ci2, ci3] = radix5Cosines (c0i, ti2, ti3);
                const auto [cr5, cr4] = radix5Sines (tr5, tr4);
                const auto [ci5, ci4] = radix5Sines (ti5, ti4);
                const Vec dr3 = cr3 - ci4, dr4 = cr3 + ci4, di3 = ci3 + cr4, di4 = ci3 - cr4;
                const Vec dr5 = cr2 + ci5, dr2 = cr2 - ci5, di5 = ci2 - cr5, di2 = ci2 + cr5;
                p.outTwiddled (i, k, 1, wa1, dr2, di2);
                p.outTwiddled (i, k, 2, wa2, dr3, di3);
                p.outTwiddled (i, k, 3, wa3, dr4, di4);
                p.outTwiddled (i, k, 4, wa4, dr5, di5);
            },
            noLastColumn);
    }

    //==========================================================================
    // Merge of the four lane spectra into the block's spectrum, and its inverse.

    /** Cosines and sines of one, two and three times the angles of merge block b's four bins. */
    struct TwiddleGroup
    {
        Vec c1, s1, c2, s2, c3, s3;
    };

    VANTEL_FFT_INLINE static TwiddleGroup twiddleGroup (const float* twiddles, int b) noexcept
    {
        const float* w = twiddles + floatsPerTwiddleGroup * b;
        constexpr int next = floatsPerTwiddleGroup;
        return { L::load (w, next),      L::load (w + 4, next),  L::load (w + 8, next),
                 L::load (w + 12, next), L::load (w + 16, next), L::load (w + 20, next) };
    }

    /** Merge block b's bins q = 4b + t of the lane spectra (lane bin 0 counts as zero), transposed:
        afterwards re[j], im[j] hold lane j's bins 4b .. 4b + 3. */
    VANTEL_FFT_INLINE static void laneBins (const float* lanes, int b, Vec (&re)[4], Vec (&im)[4]) noexcept
    {
        constexpr int next = floatsPerMergeBlock; // the following block: four bins on
        for (int t = 0; t < 4; ++t)
        {
            const int q = 4 * b + t;
            re[t] = q == 0 ? L::zero() : L::load (lanes + floatsPerVector * (2 * q - 1), next);
            im[t] = q == 0 ? L::zero() : L::load (lanes + floatsPerVector * (2 * q), next);
        }
        L::transpose (re[0], re[1], re[2], re[3]);
        L::transpose (im[0], im[1], im[2], im[3]);
    }

    /** Forward merge of block b (and the `width` - 1 blocks after it): lane spectra (packed real
        FFT per lane: DC, (re, im) of bins 1 .. n/2 - 1, Nyquist) to the half spectrum of the
        whole block in the internal order. */
    VANTEL_FFT_INLINE static void mergeBlock (const RealFft& s, const float* lanes, float* out, int b) noexcept
    {
        constexpr int next = floatsPerMergeBlock; // the following block: four bins on
        // a..d are the four interleaved lanes.
        Vec re[4], im[4];
        laneBins (lanes, b, re, im);

        const auto [c1, s1, c2, s2, c3, s3] = twiddleGroup (s.finalTwiddles(), b);

        // B, C, D times e^(-i theta), e^(-2i theta), e^(-3i theta).
        const Vec br = re[1] * c1 - im[1] * s1, bi = re[1] * s1 + im[1] * c1;
        const Vec cr = re[2] * c2 - im[2] * s2, ci = re[2] * s2 + im[2] * c2;
        const Vec dr = re[3] * c3 - im[3] * s3, di = re[3] * s3 + im[3] * c3;

        const Vec pr = re[0] + cr, pi = im[0] + ci; // P = A + C'
        const Vec mr = re[0] - cr, mi = im[0] - ci; // M = A - C'
        const Vec sr = br + dr, si = bi + di;       // S = B' + D'
        const Vec tr = br - dr, ti = bi - di;       // T = B' - D'

        float* o = out + floatsPerMergeBlock * b;
        L::store (o, next, pr + sr); // X[q] = P + S
        L::store (o + 4, next, pi + si);
        L::store (o + 8, next, mr - ti); // X[N/4 - q] = conj (M + iT)
        L::store (o + 12, next, L::neg (mi + tr));
        L::store (o + 16, next, mr + ti); // X[N/4 + q] = M - iT
        L::store (o + 20, next, mi - tr);
        L::store (o + 24, next, pr - sr); // X[N/2 - q] = conj (P - S)
        L::store (o + 28, next, si - pi);
    }

    /** Backward: undoes the merge of block b (and the `width` - 1 blocks after it), giving four
        times each lane spectrum (so that the unscaled lane passes end at N times the signal). */
    VANTEL_FFT_INLINE static void splitBlock (const RealFft& s, const float* in, float* lanes, int b) noexcept
    {
        constexpr int next = floatsPerMergeBlock;
        const float* x = in + floatsPerMergeBlock * b;
        const Vec qr = L::load (x, next), qi = L::load (x + 4, next);       // X[q]
        const Vec ar = L::load (x + 8, next), ai = L::load (x + 12, next);  // X[N/4 - q]
        const Vec br = L::load (x + 16, next), bi = L::load (x + 20, next); // X[N/4 + q]
        const Vec hr = L::load (x + 24, next), hi = L::load (x + 28, next); // X[N/2 - q]

        const Vec p2r = qr + hr, p2i = qi - hi;           // 2P = X[q] + conj X[N/2 - q]
        const Vec s2r = qr - hr, s2i = qi + hi;           // 2S
        const Vec m2r = br + ar, m2i = bi - ai;           // 2M = X[N/4 + q] + conj X[N/4 - q]
        const Vec t2r = L::neg (ai + bi), t2i = br - ar;  // 2T = (conj X[N/4 - q] - X[N/4 + q]) / i

        Vec re[4], im[4];
        re[0] = p2r + m2r; // 4A
        im[0] = p2i + m2i;
        const Vec cpr = p2r - m2r, cpi = p2i - m2i; // 4C e^(-2i theta)
        const Vec bpr = s2r + t2r, bpi = s2i + t2i; // 4B e^(-i theta)
        const Vec dpr = s2r - t2r, dpi = s2i - t2i; // 4D e^(-3i theta)

        const auto [c1, s1, c2, s2, c3, s3] = twiddleGroup (s.finalTwiddles(), b);
        // Multiply by the conjugate twiddles.
        re[1] = bpr * c1 + bpi * s1;
        im[1] = bpi * c1 - bpr * s1;
        re[2] = cpr * c2 + cpi * s2;
        im[2] = cpi * c2 - cpr * s2;
        re[3] = dpr * c3 + dpi * s3;
        im[3] = dpi * c3 - dpr * s3;

        L::transpose (re[0], re[1], re[2], re[3]);
        L::transpose (im[0], im[1], im[2], im[3]);
        for (int t = 0; t < 4; ++t)
        {
            const int q = 4 * b + t;
            if (q == 0)
                continue;
            L::store (lanes + floatsPerVector * (2 * q - 1), next, re[t]);
            L::store (lanes + floatsPerVector * (2 * q), next, im[t]);
        }
    }

    /** The merge's five bins of block 0, lane 0 that the block rule leaves out, from the lanes'
        DC terms c and Nyquist terms d, without twiddles. */
    static void mergeEdges (const RealFft& s, const float* lanes, float* out) noexcept
    {
        const float* c = lanes;
        const float* d = lanes + floatsPerVector * (s.factors[0] - 1);
        const float evenDc = c[0] + c[2], oddDc = c[1] + c[3];
        out[0] = evenDc + oddDc;                          // DC
        out[4] = evenDc - oddDc;                          // Nyquist
        out[8] = d[0] + halfSqrt2 * (d[1] - d[3]);        // bin N/8
        out[12] = -d[2] - halfSqrt2 * (d[1] + d[3]);
        out[16] = c[0] - c[2];                            // bin N/4
        out[20] = c[3] - c[1];
        out[24] = d[0] - halfSqrt2 * (d[1] - d[3]);       // bin 3N/8
        out[28] = d[2] - halfSqrt2 * (d[1] + d[3]);
    }

    /** The split's inverse of mergeEdges. */
    static void splitEdges (const RealFft& s, const float* in, float* lanes) noexcept
    {
        const float dc = in[0], nyquist = in[4];
        const float e1 = in[8], f1 = in[12];   // bin N/8
        const float g = in[16], h = in[20];    // bin N/4
        const float e3 = in[24], f3 = in[28];  // bin 3N/8
        const float evenDc = dc + nyquist, oddDc = dc - nyquist;
        float* c = lanes;
        c[0] = evenDc + 2.0f * g;
        c[1] = oddDc - 2.0f * h;
        c[2] = evenDc - 2.0f * g;
        c[3] = oddDc + 2.0f * h;
        float* d = lanes + floatsPerVector * (s.factors[0] - 1);
        const float sumDiff = e1 - e3, sumImag = f1 + f3;
        d[0] = 2.0f * (e1 + e3);
        d[1] = sqrt2 * (sumDiff - sumImag);
        d[2] = 2.0f * (f3 - f1);
        d[3] = -sqrt2 * (sumDiff + sumImag);
    }

    /** The merge of block b (and the `width` - 1 blocks after it) for a block whose lanes 2 and 3
        are 0: lane 0's spectrum spread to `a`, lane 1's to `b` (null: not wanted). With one lane
        alone, the merge's P and M are that lane's bins and S and T are 0, so every slot pair is a
        bin of the lane or its conjugate: the merge's results, without its products (only an
        exact zero may come out with the other sign). */
    VANTEL_FFT_INLINE static void spreadBlock (const float* lanes, float* a, float* b, int block) noexcept
    {
        constexpr int next = floatsPerMergeBlock;
        Vec re[4], im[4];
        laneBins (lanes, block, re, im);
        const auto spread = [&] (float* out, Vec r, Vec i) {
            float* o = out + floatsPerMergeBlock * block;
            const Vec conjugate = L::neg (i);
            L::store (o, next, r); // X[q]
            L::store (o + 4, next, i);
            L::store (o + 8, next, r); // X[N/4 - q]
            L::store (o + 12, next, conjugate);
            L::store (o + 16, next, r); // X[N/4 + q]
            L::store (o + 20, next, i);
            L::store (o + 24, next, r); // X[N/2 - q]
            L::store (o + 28, next, conjugate);
        };
        spread (a, re[0], im[0]);
        if (b != nullptr)
            spread (b, re[1], im[1]);
    }

    /** mergeEdges for one lane alone: lane `lane`'s DC term c and Nyquist term d to `out`. */
    static void spreadEdges (const RealFft& s, const float* lanes, int lane, float* out) noexcept
    {
        const float c = lanes[lane];
        const float d = lanes[floatsPerVector * (s.factors[0] - 1) + lane];
        out[0] = out[4] = out[16] = c; // DC, Nyquist, bin N/4
        out[8] = out[24] = d;          // bins N/8 and 3N/8
        out[12] = out[20] = out[28] = 0.0f;
    }

    //==========================================================================

    /** Float offset of stage s's pass twiddles; stages before it reserve (ip - 1) * ido each. */
    static int twiddleOffset (const RealFft& s, int stage) noexcept
    {
        const int n = s.factors[0];
        int offset = 0, l1 = 1;
        for (int t = 0; t < stage; ++t)
        {
            const int ip = s.factors[2 + t];
            const int l2 = l1 * ip;
            offset += (ip - 1) * (n / l2);
            l1 = l2;
        }
        return offset;
    }

    /** One radix pass of the lane transforms, forward or backward, with the stage's twiddles. */
    static void pass (const RealFft& s, int stage, int l1, const float* src, float* dst, bool isForward) noexcept
    {
        const int n = s.factors[0];
        const int ip = s.factors[2 + stage];
        const int ido = n / (l1 * ip);
        const float* w1 = s.passTwiddles() + twiddleOffset (s, stage);
        const float* w2 = w1 + ido;
        const float* w3 = w2 + ido;
        const float* w4 = w3 + ido;
        switch (ip)
        {
            case 2: (isForward ? radf2 : radb2) (ido, l1, src, dst, w1); break;
            case 3: (isForward ? radf3 : radb3) (ido, l1, src, dst, w1, w2); break;
            case 4: (isForward ? radf4 : radb4) (ido, l1, src, dst, w1, w2, w3); break;
            default: (isForward ? radf5 : radb5) (ido, l1, src, dst, w1, w2, w3, w4); break;
        }
    }
};

/** A whole transform on the form Wide wherever its width fits (the passes whose transform count
    l1 is a multiple of it, the merge blocks after the first) and on Narrow elsewhere; each form
    gives the same bits, so the mix does too. */
template <class Wide, class Narrow>
struct Transform
{
    static void pass (const RealFft& s, int stage, int l1, const float* src, float* dst, bool isForward) noexcept
    {
        if (l1 % Wide::width == 0)
            LanePasses<Wide>::pass (s, stage, l1, src, dst, isForward);
        else
            LanePasses<Narrow>::pass (s, stage, l1, src, dst, isForward);
    }

    /** step (form, b) over the merge blocks, block 0 (it holds the lanes' DC terms) on Narrow. */
    template <class Step>
    static void overBlocks (const RealFft& s, Step step) noexcept
    {
        const int blocks = s.length / floatsPerMergeBlock;
        step (LanePasses<Narrow> {}, 0);
        int b = 1;
        for (; b + Wide::width <= blocks; b += Wide::width)
            step (LanePasses<Wide> {}, b);
        for (; b < blocks; ++b)
            step (LanePasses<Narrow> {}, b);
    }

    static void merge (const RealFft& s, const float* lanes, float* out) noexcept
    {
        overBlocks (s, [&] (auto form, int b) { decltype (form)::mergeBlock (s, lanes, out, b); });
        LanePasses<Narrow>::mergeEdges (s, lanes, out);
    }

    static void split (const RealFft& s, const float* in, float* lanes) noexcept
    {
        overBlocks (s, [&] (auto form, int b) { decltype (form)::splitBlock (s, in, lanes, b); });
        LanePasses<Narrow>::splitEdges (s, in, lanes);
    }

    /** Runs the radix count + 1 steps, alternating between output and work so that the last step
        writes output; when input is output, the first step must not write there, and a copy ends
        the run. */
    static void run (const RealFft& s, const float* input, float* output, float* work, bool isForward) noexcept
    {
        const int n = s.factors[0];
        const int radixCount = s.factors[1];
        float* buffers[2] = { output, work };
        int next = radixCount % 2;
        if (input == output && next == 0)
            next = 1;

        const float* src = input;
        auto target = [&]() {
            float* dst = buffers[next];
            next ^= 1;
            return dst;
        };

        if (isForward)
        {
            // Passes from the last radix to the first.
            int l2 = n;
            for (int stage = radixCount - 1; stage >= 0; --stage)
            {
                const int l1 = l2 / s.factors[2 + stage];
                float* dst = target();
                pass (s, stage, l1, src, dst, true);
                src = dst;
                l2 = l1;
            }
            float* dst = target();
            merge (s, src, dst);
            src = dst;
        }
        else
        {
            float* dst = target();
            split (s, src, dst);
            src = dst;
            int l1 = 1;
            for (int stage = 0; stage < radixCount; ++stage)
            {
                dst = target();
                pass (s, stage, l1, src, dst, false);
                src = dst;
                l1 *= s.factors[2 + stage];
            }
        }
        if (src != output)
            std::memcpy (output, src, sizeof (float) * std::size_t (s.length));
    }

    /** The forward transforms of lanes 0 and 1 alone (lanes 2 and 3 are 0): the passes once, from
        input through work and a so that they end in work, then each lane spread to its spectrum. */
    static void forwardLanePair (const RealFft& s, const float* input, float* a, float* b, float* work) noexcept
    {
        const int radixCount = s.factors[1];
        float* buffers[2] = { work, a };
        int next = radixCount % 2 == 1 ? 0 : 1;
        const float* src = input;
        int l2 = s.factors[0];
        for (int stage = radixCount - 1; stage >= 0; --stage)
        {
            const int l1 = l2 / s.factors[2 + stage];
            float* dst = buffers[next];
            next ^= 1;
            pass (s, stage, l1, src, dst, true);
            src = dst;
            l2 = l1;
        }
        overBlocks (s, [&] (auto form, int block) { decltype (form)::spreadBlock (src, a, b, block); });
        LanePasses<Narrow>::spreadEdges (s, src, 0, a);
        if (b != nullptr)
            LanePasses<Narrow>::spreadEdges (s, src, 1, b);
    }

    /** The scaled slot products: (a_re b_re - a_im b_im, a_im b_re + a_re b_im) times the scale. */
    static void multiply (const RealFft& s, const float* a, const float* b, float* out, float scale) noexcept
    {
        const float dc = a[0] * b[0] * scale, nyquist = a[4] * b[4] * scale;
        constexpr int group = 2 * floatsPerVector; // a slot group: real vector, imaginary vector
        int32_t base = 0;
        const auto products = [&] (auto form, int32_t step) {
            using L = decltype (form);
            using Vec = typename L::Vec;
            const Vec k = L::splat (scale);
            for (; base + step <= s.length; base += step)
            {
                const Vec ar = L::load (a + base, group), ai = L::load (a + base + floatsPerVector, group);
                const Vec br = L::load (b + base, group), bi = L::load (b + base + floatsPerVector, group);
                L::store (out + base, group, (ar * br - ai * bi) * k);
                L::store (out + base + floatsPerVector, group, (ai * br + ar * bi) * k);
            }
        };
        products (Wide {}, group * Wide::width);
        products (Narrow {}, group);
        out[0] = dc;
        out[4] = nyquist;
    }
};
} // namespace
} // namespace vantel
