#pragma once

// The C library's allocation functions, replaced for the whole test process by HeapHooks.cpp:
// each call is reported to `onHeapCall`, then forwarded to the C library's own function (under
// AddressSanitizer, its allocation hooks report them instead). The test executable that links the
// hooks defines `onHeapCall`, which must not allocate.
namespace heaphooks
{
enum class HeapCall
{
    allocate,
    release
};

void onHeapCall (HeapCall call) noexcept;
} // namespace heaphooks
