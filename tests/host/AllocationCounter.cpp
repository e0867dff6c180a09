// Replaces the process's allocation functions with counting forwards to glibc's own, so that a
// test can see every allocation its thread makes, including those inside a dlopen'ed plug-in:
// the executable's definitions come first in the global symbol scope.
#include "AllocationCounter.h"

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <execinfo.h>
#include <new>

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
thread_local bool counting = false;
thread_local std::size_t allocations = 0;
/** Part of the file name of the binary whose allocations count; null counts every allocation. */
thread_local const char* countedBinary = nullptr;

/** True when a frame of the current call stack lies in the counted binary. */
bool calledFromCountedBinary() noexcept
{
    void* frames[64];
    const int depth = backtrace (frames, 64);
    for (int i = 0; i < depth; ++i)
    {
        Dl_info info;
        if (dladdr (frames[i], &info) != 0 && info.dli_fname != nullptr && std::strstr (info.dli_fname, countedBinary) != nullptr)
            return true;
    }
    return false;
}
/** With VANTEL_ALLOCATION_TRACE set, the call stacks of the first counted allocations are
    printed to stderr, to find where they come from. */
const bool tracing = std::getenv ("VANTEL_ALLOCATION_TRACE") != nullptr;
constexpr std::size_t tracedAllocations = 8;

inline void noteAllocation() noexcept
{
    if (! counting)
        return;
    counting = false;  // backtrace itself may allocate on its first call
    if (countedBinary == nullptr || calledFromCountedBinary())
    {
        ++allocations;
        if (tracing && allocations <= tracedAllocations)
        {
            void* frames[32];
            const int depth = backtrace (frames, 32);
            backtrace_symbols_fd (frames, depth, 2);
        }
    }
    counting = true;
}
} // namespace

namespace vantel::host
{
void startCountingAllocations (const char* binary) noexcept
{
    countedBinary = binary;
    allocations = 0;
    counting = true;
}

std::size_t stopCountingAllocations() noexcept
{
    counting = false;
    return allocations;
}
} // namespace vantel::host

extern "C"
{
void* malloc (std::size_t size)
{
    noteAllocation();
    return __libc_malloc (size);
}

void* calloc (std::size_t count, std::size_t size)
{
    noteAllocation();
    return __libc_calloc (count, size);
}

void* realloc (void* p, std::size_t size)
{
    noteAllocation();
    return __libc_realloc (p, size);
}

void* memalign (std::size_t alignment, std::size_t size)
{
    noteAllocation();
    return __libc_memalign (alignment, size);
}

void* aligned_alloc (std::size_t alignment, std::size_t size)
{
    noteAllocation();
    return __libc_memalign (alignment, size);
}

int posix_memalign (void** out, std::size_t alignment, std::size_t size)
{
    noteAllocation();
    void* p = __libc_memalign (alignment, size);
    if (p == nullptr)
        return 12;  // ENOMEM
    *out = p;
    return 0;
}

void free (void* p)
{
    __libc_free (p);
}
}

void* operator new (std::size_t size)
{
    if (void* p = malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* operator new[] (std::size_t size)
{
    return operator new (size);
}

void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    return malloc (size == 0 ? 1 : size);
}

void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    return malloc (size == 0 ? 1 : size);
}

void* operator new (std::size_t size, std::align_val_t alignment)
{
    if (void* p = aligned_alloc (static_cast<std::size_t> (alignment), size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* operator new[] (std::size_t size, std::align_val_t alignment)
{
    return operator new (size, alignment);
}

void operator delete (void* p) noexcept { free (p); }
void operator delete[] (void* p) noexcept { free (p); }
void operator delete (void* p, std::size_t) noexcept { free (p); }
void operator delete[] (void* p, std::size_t) noexcept { free (p); }
void operator delete (void* p, std::align_val_t) noexcept { free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { free (p); }
