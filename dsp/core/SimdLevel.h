#pragma once
// The instruction set the engine's wide kernels use, chosen at run time: the build targets the
// x86-64 baseline (SSE2), and the AVX2 forms run only where the processor has them. Every wide
// form gives bit-for-bit the results of the baseline form (the same operations in the same
// order, no fused multiply-adds), so the choice never changes the sound.
#include <cstdint>

namespace vantel::simd
{
enum class Level : int32_t
{
    sse2 = 0,
    avx2 = 1,
};

/** The widest level this processor runs. */
Level detected() noexcept;

/** The level the kernels use now: the detected one, or a narrower one set by limitTo. */
Level active() noexcept;

/** Makes the kernels use at most `level` (never more than the detected one): for tests that
    compare the forms and for benches. Safe to call while audio runs; kernels pick it up at their
    next call. */
void limitTo (Level level) noexcept;

/** The name of a level, for reports: "SSE2", "AVX2". */
const char* name (Level level) noexcept;
} // namespace vantel::simd
