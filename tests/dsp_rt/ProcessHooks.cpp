// Counters behind the allocation hooks and a replacement of pthread_mutex_lock, for the real-time
// test executables only. Each hook forwards to the C library's own function and, while the calling
// thread counts, adds one to its counter. Nothing here allocates.
#include "HeapHooks.h"
#include "ProcessHooks.h"

#include <dlfcn.h>
#include <pthread.h>

#include <cstdint>

namespace
{
constexpr int maxAllowedRanges = 4;

struct Range
{
    std::uintptr_t start;
    std::uintptr_t end;
};

thread_local bool counting = false;
thread_local rtcheck::Counts counts;
Range allowed[maxAllowedRanges];
int allowedCount = 0;

using MutexLock = int (*) (pthread_mutex_t*);
MutexLock realMutexLock = nullptr;

inline void countHeapCall() noexcept
{
    if (counting)
        ++counts.heapCalls;
}

bool isAllowed (const void* mutex) noexcept
{
    const auto address = reinterpret_cast<std::uintptr_t> (mutex);
    for (int i = 0; i < allowedCount; ++i)
        if (address >= allowed[i].start && address < allowed[i].end)
            return true;
    return false;
}
} // namespace

namespace rtcheck
{
void allowLocksIn (const void* start, std::size_t bytes) noexcept
{
    if (allowedCount == maxAllowedRanges)
        return;
    const auto s = reinterpret_cast<std::uintptr_t> (start);
    allowed[allowedCount++] = { s, s + bytes };
}

void clearAllowedLocks() noexcept { allowedCount = 0; }

void begin() noexcept
{
    counts = {};
    counting = true;
}

Counts end() noexcept
{
    counting = false;
    return counts;
}
} // namespace rtcheck

// Both allocations and frees count: either is a call into the heap.
void heaphooks::onHeapCall (heaphooks::HeapCall) noexcept
{
    countHeapCall();
}

extern "C"
{
int pthread_mutex_lock (pthread_mutex_t* mutex)
{
    if (realMutexLock == nullptr)
        realMutexLock = reinterpret_cast<MutexLock> (dlsym (RTLD_NEXT, "pthread_mutex_lock"));
    if (counting)
    {
        if (isAllowed (mutex))
            ++counts.allowedLocks;
        else
            ++counts.foreignLocks;
    }
    return realMutexLock (mutex);
}
}
