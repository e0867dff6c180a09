#pragma once
// Counts heap allocations made on the calling thread while counting is switched on. The test
// binary replaces the global allocation functions (operator new and malloc's family), so
// allocations inside a loaded plug-in binary are counted too.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace vantel::host
{
/** The machine code of chosen functions of a loaded binary, found through its symbol table. */
struct FunctionRanges
{
    /** [first, end) addresses in this process, one pair per function. */
    std::vector<std::pair<std::uintptr_t, std::uintptr_t>> ranges;

    /** True when `address` lies inside one of the functions. */
    bool contains (std::uintptr_t address) const noexcept;
};

/** The functions of the loaded binary whose path contains `binary` and whose demangled names
    start with one of `prefixes`. Empty when no such binary is loaded or it carries no symbol table
    (a stripped build). Allocates: call it before counting starts. */
FunctionRanges findFunctions (const char* binary, std::initializer_list<const char*> prefixes);

/** Starts counting allocations made on this thread from zero: those with a frame of the binary
    whose file name contains `binary` on the call stack, or every one when it is null. */
void startCountingAllocations (const char* binary = nullptr) noexcept;
/** Starts counting allocations made on this thread from zero, only those made while one of
    `functions` is on the call stack: what those functions allocate, directly or through what they
    call. `functions` must outlive the counting. */
void startCountingAllocations (const FunctionRanges& functions) noexcept;
/** Stops counting and returns the number of allocations made on this thread since the start. */
std::size_t stopCountingAllocations() noexcept;
} // namespace vantel::host
