#pragma once
// The instruction sets of the engine's run-time kernels (dsp/core/SimdLevel.h), for tests that
// run a kernel on each of them.
#include "dsp/core/SimdLevel.h"

#include <vector>

namespace simdlevels
{
/** Keeps the kernels at or below `level` while it lives; afterwards they use the widest again. */
struct ScopedLimit
{
    explicit ScopedLimit (vantel::simd::Level level) { vantel::simd::limitTo (level); }
    ~ScopedLimit() { vantel::simd::limitTo (vantel::simd::detected()); }
    ScopedLimit (const ScopedLimit&) = delete;
    ScopedLimit& operator= (const ScopedLimit&) = delete;
};

/** Every level this processor runs, the baseline first. */
inline std::vector<vantel::simd::Level> runnable()
{
    std::vector<vantel::simd::Level> levels;
    for (int32_t l = 0; l <= static_cast<int32_t> (vantel::simd::detected()); ++l)
        levels.push_back (static_cast<vantel::simd::Level> (l));
    return levels;
}
} // namespace simdlevels
