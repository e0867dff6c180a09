// Replacements of the allocation functions and of pthread_mutex_lock, for the real-time test
// executable only. Each forwards to the C library's own function and, while the calling thread
// counts, adds one to its counter. Nothing here allocates.
#include "ProcessHooks.h"

#include <dlfcn.h>
#include <pthread.h>

#include <cstdint>

extern "C"
{
void* __libc_malloc (std::size_t);
void* __libc_calloc (std::size_t, std::size_t);
void* __libc_realloc (void*, std::size_t);
void* __libc_memalign (std::size_t, std::size_t);
void __libc_free (void*);
}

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

extern "C"
{
void* malloc (std::size_t size)
{
    countHeapCall();
    return __libc_malloc (size);
}

void* calloc (std::size_t count, std::size_t size)
{
    countHeapCall();
    return __libc_calloc (count, size);
}

void* realloc (void* p, std::size_t size)
{
    countHeapCall();
    return __libc_realloc (p, size);
}

void* memalign (std::size_t alignment, std::size_t size)
{
    countHeapCall();
    return __libc_memalign (alignment, size);
}

void* aligned_alloc (std::size_t alignment, std::size_t size)
{
    countHeapCall();
    return __libc_memalign (alignment, size);
}

int posix_memalign (void** out, std::size_t alignment, std::size_t size)
{
    countHeapCall();
    void* p = __libc_memalign (alignment, size);
    if (p == nullptr)
        return 12;  // ENOMEM
    *out = p;
    return 0;
}

void free (void* p)
{
    countHeapCall();
    __libc_free (p);
}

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
