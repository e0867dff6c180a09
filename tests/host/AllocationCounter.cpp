// Replaces the process's allocation functions with counting forwards to glibc's own, so that a
// test can see every allocation its thread makes, including those inside a dlopen'ed plug-in:
// the executable's definitions come first in the global symbol scope.
#include "AllocationCounter.h"
#include "HeapHooks.h"

#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <dlfcn.h>
#include <elf.h>
#include <execinfo.h>
#include <fstream>
#include <iterator>
#include <link.h>
#include <new>
#include <string>


namespace
{
thread_local bool counting = false;
thread_local std::size_t allocations = 0;
/** Part of the file name of the binary whose allocations count; null counts every allocation. */
thread_local const char* countedBinary = nullptr;
/** The functions whose allocations count; null when the binary decides. */
thread_local const vantel::host::FunctionRanges* countedFunctions = nullptr;

/** Call stack frames looked at: deep enough for a host's call into a plug-in's engine. */
constexpr int stackDepth = 64;

/** True when a frame of the current call stack lies in the counted binary or functions. */
bool calledFromCountedCode() noexcept
{
    void* frames[stackDepth];
    const int depth = backtrace (frames, stackDepth);
    for (int i = 0; i < depth; ++i)
    {
        if (countedFunctions != nullptr)
        {
            // A return address points past its call, which may be a function's last instruction.
            if (countedFunctions->contains (reinterpret_cast<std::uintptr_t> (frames[i]) - 1))
                return true;
            continue;
        }
        Dl_info info;
        if (dladdr (frames[i], &info) != 0 && info.dli_fname != nullptr && std::strstr (info.dli_fname, countedBinary) != nullptr)
            return true;
    }
    return false;
}

/** The path and load address of the first loaded binary whose path contains a text. */
struct LoadedBinary
{
    const char* part;
    std::string path;
    std::uintptr_t base = 0;
};

int findLoadedBinary (dl_phdr_info* info, std::size_t, void* data)
{
    auto& wanted = *static_cast<LoadedBinary*> (data);
    if (info->dlpi_name == nullptr || std::strstr (info->dlpi_name, wanted.part) == nullptr)
        return 0;
    wanted.path = info->dlpi_name;
    wanted.base = info->dlpi_addr;
    return 1;
}

/** The demangled form of a symbol name, or the name itself when it is not a C++ one. */
std::string demangled (const char* name)
{
    int status = 0;
    char* text = abi::__cxa_demangle (name, nullptr, nullptr, &status);
    std::string result = (status == 0 && text != nullptr) ? text : name;
    std::free (text);
    return result;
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
    if ((countedBinary == nullptr && countedFunctions == nullptr) || calledFromCountedCode())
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
bool FunctionRanges::contains (std::uintptr_t address) const noexcept
{
    for (const auto& [first, end] : ranges)
        if (address >= first && address < end)
            return true;
    return false;
}

FunctionRanges findFunctions (const char* binary, std::initializer_list<const char*> prefixes)
{
    FunctionRanges found;
    LoadedBinary loaded { binary, {} };
    if (dl_iterate_phdr (findLoadedBinary, &loaded) == 0)
        return found;

    // The symbol table of the file on disk: hidden functions are absent from the dynamic one.
    std::ifstream file (loaded.path, std::ios::binary);
    const std::string image ((std::istreambuf_iterator<char> (file)), std::istreambuf_iterator<char>());
    if (image.size() < sizeof (Elf64_Ehdr) || image.compare (0, SELFMAG, ELFMAG) != 0)
        return found;
    const auto* header = reinterpret_cast<const Elf64_Ehdr*> (image.data());
    if (header->e_shoff == 0 || header->e_shoff + header->e_shnum * sizeof (Elf64_Shdr) > image.size())
        return found;
    const auto* sections = reinterpret_cast<const Elf64_Shdr*> (image.data() + header->e_shoff);
    for (int s = 0; s < header->e_shnum; ++s)
    {
        const auto& table = sections[s];
        if (table.sh_type != SHT_SYMTAB || table.sh_link >= header->e_shnum
            || table.sh_offset + table.sh_size > image.size())
            continue;
        const auto& names = sections[table.sh_link];
        if (names.sh_offset + names.sh_size > image.size())
            continue;
        const auto* symbols = reinterpret_cast<const Elf64_Sym*> (image.data() + table.sh_offset);
        for (std::size_t i = 0; i < table.sh_size / sizeof (Elf64_Sym); ++i)
        {
            const auto& symbol = symbols[i];
            if (ELF64_ST_TYPE (symbol.st_info) != STT_FUNC || symbol.st_size == 0 || symbol.st_name >= names.sh_size)
                continue;
            const std::string name = demangled (image.data() + names.sh_offset + symbol.st_name);
            for (const char* prefix : prefixes)
                if (name.rfind (prefix, 0) == 0)
                {
                    const std::uintptr_t first = loaded.base + symbol.st_value;
                    found.ranges.emplace_back (first, first + symbol.st_size);
                    break;
                }
        }
    }
    return found;
}

void startCountingAllocations (const char* binary) noexcept
{
    countedBinary = binary;
    countedFunctions = nullptr;
    allocations = 0;
    counting = true;
}

void startCountingAllocations (const FunctionRanges& functions) noexcept
{
    countedBinary = nullptr;
    countedFunctions = &functions;
    allocations = 0;
    counting = true;
}

std::size_t stopCountingAllocations() noexcept
{
    counting = false;
    return allocations;
}
} // namespace vantel::host

// Only allocations count here; frees of memory allocated before counting began are harmless.
void heaphooks::onHeapCall (heaphooks::HeapCall call) noexcept
{
    if (call == heaphooks::HeapCall::allocate)
        noteAllocation();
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
