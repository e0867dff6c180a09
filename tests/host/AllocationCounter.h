#pragma once
// Counts heap allocations made on the calling thread while counting is switched on. The test
// binary replaces the global allocation functions (operator new and malloc's family), so
// allocations inside a loaded plug-in binary are counted too.
#include <cstddef>

namespace vantel::host
{
/** Starts counting allocations made on this thread from zero: those with a frame of the binary
    whose file name contains `binary` on the call stack, or every one when it is null. */
void startCountingAllocations (const char* binary = nullptr) noexcept;
/** Stops counting and returns the number of allocations made on this thread since the start. */
std::size_t stopCountingAllocations() noexcept;
} // namespace vantel::host
