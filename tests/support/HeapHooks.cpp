/*
 * Reports every heap call to heaphooks::onHeapCall, then hands it on unchanged. Under
 * AddressSanitizer, which owns the heap, the sanitizer's own hooks are registered to do the
 * reporting. Otherwise the C allocation entry points are replaced outright and forward to the C
 * library's internal __libc_ functions.
 */
#include "HeapHooks.h"

#include <cstddef>

#if defined (__SANITIZE_ADDRESS__)
// AddressSanitizer keeps the heap itself (malloc and operator new alike) and would be bypassed by
// replaced functions: its own hooks report every allocation and release instead.
extern "C" int __sanitizer_install_malloc_and_free_hooks (void (*) (const volatile void*, std::size_t),
                                                          void (*) (const volatile void*));

namespace
{
void onAllocate (const volatile void*, std::size_t) { heaphooks::onHeapCall (heaphooks::HeapCall::allocate); }
void onRelease (const volatile void*) { heaphooks::onHeapCall (heaphooks::HeapCall::release); }

// Initializing a namespace-scope constant installs the hooks during static initialization, before
// main; the value itself is never read.
const int hooksInstalled = __sanitizer_install_malloc_and_free_hooks (onAllocate, onRelease);
}
#else
extern "C"
{
void* __libc_malloc (std::size_t);
void* __libc_calloc (std::size_t, std::size_t);
void* __libc_realloc (void*, std::size_t);
void* __libc_memalign (std::size_t, std::size_t);
void __libc_free (void*);

void* malloc (std::size_t size)
{
    // The report comes before forwarding, so calls that then fail are counted too.
    heaphooks::onHeapCall (heaphooks::HeapCall::allocate);
    return __libc_malloc (size);
}

void* calloc (std::size_t count, std::size_t size)
{
    heaphooks::onHeapCall (heaphooks::HeapCall::allocate);
    return __libc_calloc (count, size);
}

void* realloc (void* p, std::size_t size)
{
    // One allocate is counted whatever p and size are, so a null p or a shrink still counts.
    heaphooks::onHeapCall (heaphooks::HeapCall::allocate);
    return __libc_realloc (p, size);
}

void* memalign (std::size_t alignment, std::size_t size)
{
    heaphooks::onHeapCall (heaphooks::HeapCall::allocate);
    return __libc_memalign (alignment, size);
}

void* aligned_alloc (std::size_t alignment, std::size_t size)
{
    heaphooks::onHeapCall (heaphooks::HeapCall::allocate);
    // Forwards to __libc_memalign, the only aligned entry point declared here.
    return __libc_memalign (alignment, size);
}

int posix_memalign (void** out, std::size_t alignment, std::size_t size)
{
    heaphooks::onHeapCall (heaphooks::HeapCall::allocate);
    void* p = __libc_memalign (alignment, size);
    if (p == nullptr)
        return 12;  // ENOMEM
    *out = p;
    return 0;
}

void free (void* p)
{
    // Reported even when p is null, so release counts include null frees.
    heaphooks::onHeapCall (heaphooks::HeapCall::release);
    __libc_free (p);
}
}
#endif
