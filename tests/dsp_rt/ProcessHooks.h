#pragma once
// Counters of heap calls and mutex locks made by the calling thread, through replacements of the
// C library's allocation functions and of pthread_mutex_lock for the whole test process. Only
// this executable links them, so no other test runs under them.
#include <cstddef>
#include <cstdint>

namespace rtcheck
{
struct Counts
{
    uint64_t heapCalls = 0;     // malloc, calloc, realloc, aligned forms and free (free of null included)
    uint64_t foreignLocks = 0;  // locks of mutexes outside the allowed ranges
    uint64_t allowedLocks = 0;  // locks of mutexes inside them
};

/** Mutexes lying in [start, start + bytes) count as allowed locks (at most four ranges). */
void allowLocksIn (const void* start, std::size_t bytes) noexcept;

/** Forgets the allowed ranges. */
void clearAllowedLocks() noexcept;

/** Starts counting on the calling thread from zero. */
void begin() noexcept;

/** Stops counting and returns what the calling thread did since begin(). */
Counts end() noexcept;
} // namespace rtcheck
