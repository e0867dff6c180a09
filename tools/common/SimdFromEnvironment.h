#pragma once
// VANTEL_SIMD=sse2 in the environment makes the engine's kernels run on the baseline instruction
// set, so that a bench or a tool can compare the wide kernels with it. Tools and benches only:
// the plug-in always uses the widest set the processor has.
#include "dsp/core/SimdLevel.h"

#include <cstdlib>
#include <cstring>

namespace vantel::tools
{
/** Applies VANTEL_SIMD; returns true when it was set. */
inline bool limitSimdFromEnvironment() noexcept
{
    const char* limit = std::getenv ("VANTEL_SIMD");
    if (limit != nullptr && std::strcmp (limit, "sse2") == 0)
        vantel::simd::limitTo (vantel::simd::Level::sse2);
    return limit != nullptr;
}
} // namespace vantel::tools
