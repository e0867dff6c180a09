// The meters' per-sample smoothing two pairs a register, for processors with AVX2 (this file is
// built for AVX2 and called only where simd::active() allows it). Per lane the operations of
// GainReductionMeter::update in its order, without fused multiply-adds; VMINPD returns its second
// operand unless the first is smaller, which is `a < b ? a : b` and so std::min(1, x) and the
// scalar minimum, NaN and signed zeros included.
#include "dsp/modules/GainReductionMeter.h"

#include <algorithm>
#include <immintrin.h>

namespace vantel
{
namespace
{
/** Pairs 2r and 2r + 1 of four pair places in register r: lane 0 and 1 of the first, then of the
    second. */
template <int Registers>
void smoothRegisters (const GainReductionMeter::MixedPair* const* place, double* lastIn, double* lastOut,
                      double* smallest) noexcept
{
    __m256d b0[Registers], b1[Registers], a1[Registers], previousIn[Registers], previousOut[Registers];
    __m256d wet[Registers], dry[Registers], minimum[Registers];
    const double* gains[2 * Registers];
    for (int r = 0; r < Registers; ++r)
    {
        const GainReductionMeter::MixedPair& p = *place[2 * r];
        const GainReductionMeter::MixedPair& q = *place[2 * r + 1];
        const GainReductionMeter* m = p.meters;
        const GainReductionMeter* o = q.meters;
        b0[r] = _mm256_setr_pd (m[0].b0, m[1].b0, o[0].b0, o[1].b0);
        b1[r] = _mm256_setr_pd (m[0].b1, m[1].b1, o[0].b1, o[1].b1);
        a1[r] = _mm256_setr_pd (m[0].a1, m[1].a1, o[0].a1, o[1].a1);
        previousIn[r] = _mm256_setr_pd (m[0].x1, m[1].x1, o[0].x1, o[1].x1);
        previousOut[r] = _mm256_setr_pd (m[0].y1, m[1].y1, o[0].y1, o[1].y1);
        wet[r] = _mm256_setr_pd (p.wet, p.wet, q.wet, q.wet);
        dry[r] = _mm256_setr_pd (p.dry, p.dry, q.dry, q.dry);
        gains[2 * r] = p.gains->data;
        gains[2 * r + 1] = q.gains->data;
    }
    const __m256d one = _mm256_set1_pd (1.0);
    const auto step = [&] (int r, int k) noexcept {
        const __m256d raw = _mm256_insertf128_pd (_mm256_castpd128_pd256 (_mm_loadu_pd (gains[2 * r] + 2 * k)),
                                                  _mm_loadu_pd (gains[2 * r + 1] + 2 * k), 1);
        const __m256d g = _mm256_min_pd (_mm256_add_pd (_mm256_mul_pd (raw, wet[r]), dry[r]), one);
        const __m256d t = _mm256_add_pd (_mm256_add_pd (_mm256_mul_pd (b0[r], g), _mm256_mul_pd (b1[r], previousIn[r])),
                                         _mm256_mul_pd (a1[r], previousOut[r]));
        previousIn[r] = g;
        previousOut[r] = t;
        return t;
    };

    // Unrolled over the registers, so that the states stay in registers across the block.
    const int n = place[0]->gains->count;
#pragma GCC unroll 2
    for (int r = 0; r < Registers; ++r)
        minimum[r] = step (r, 0);
    for (int k = 1; k < n; ++k)
    {
#pragma GCC unroll 2
        for (int r = 0; r < Registers; ++r)
            minimum[r] = _mm256_min_pd (step (r, k), minimum[r]);
    }

    for (int r = 0; r < Registers; ++r)
    {
        _mm256_storeu_pd (lastIn + 4 * r, previousIn[r]);
        _mm256_storeu_pd (lastOut + 4 * r, previousOut[r]);
        _mm256_storeu_pd (smallest + 4 * r, minimum[r]);
    }
}
} // namespace

void GainReductionMeter::smoothPairsAvx2 (const MixedPair* pairs, int count, double* lastIn, double* lastOut,
                                          double* smallest) noexcept
{
    // A place without a pair of its own runs the last pair again; its results go unread.
    const MixedPair* place[4];
    for (int j = 0; j < 4; ++j)
        place[j] = pairs + std::min (j, count - 1);
    if (count <= 2)
        smoothRegisters<1> (place, lastIn, lastOut, smallest);
    else
        smoothRegisters<2> (place, lastIn, lastOut, smallest);
}
} // namespace vantel
