/*
 * Reports the instruction set the kernels may use: the processor's level, probed once, held down
 * to any cap set through limitTo.
 */
#include "dsp/core/SimdLevel.h"

#include <atomic>

namespace vantel::simd
{
namespace
{
Level probe() noexcept
{
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    __builtin_cpu_init();
    // Only GCC-compatible compilers on x86 probe; on any other target the result is SSE2.
    if (__builtin_cpu_supports ("avx2"))
        return Level::avx2;
#endif
    return Level::sse2;
}

std::atomic<int32_t>& limit() noexcept
{
    static std::atomic<int32_t> value { static_cast<int32_t> (Level::avx2) };
    return value;
}
} // namespace

Level detected() noexcept
{
    static const Level level = probe();
    return level;
}

Level active() noexcept
{
    // Takes the lower of cap and detected level as integers, so a cap above what the processor
    // supports changes nothing.
    const auto cap = limit().load (std::memory_order_relaxed);
    const auto det = static_cast<int32_t> (detected());
    return static_cast<Level> (cap < det ? cap : det);
}

void limitTo (Level level) noexcept { limit().store (static_cast<int32_t> (level), std::memory_order_relaxed); }

const char* name (Level level) noexcept
{
    switch (level)
    {
        case Level::avx2: return "AVX2";
        case Level::sse2: break;
    }
    return "SSE2";
}
} // namespace vantel::simd
