#include "dsp/output/DitherNoise.h"

#include <atomic>

namespace vantel
{
namespace
{
    // Seeds handed out so far in this process; each generator takes the next one.
    std::atomic<uint32_t> ditherSeedCounter { 0 };

    constexpr uint64_t lcgMultiplier = 1103515245u;
    constexpr uint64_t lcgIncrement = 12345u;
    constexpr uint64_t lcgModulusMask = 0x7fffffffu; // the sequence runs modulo 2^31
    constexpr double lcgHalfRange = 1073741823.5;     // (2^31 - 1) / 2: maps the state onto [0, 2]
} // namespace

void DitherNoise::seedFromProcessCounter() noexcept
{
    state = ditherSeedCounter.fetch_add (1u, std::memory_order_relaxed) + 1u;
}

double DitherNoise::next() noexcept
{
    state = static_cast<uint32_t> ((static_cast<uint64_t> (state) * lcgMultiplier + lcgIncrement) & lcgModulusMask);
    return (static_cast<double> (state) / lcgHalfRange - 1.0) * amplitude;
}

} // namespace vantel
