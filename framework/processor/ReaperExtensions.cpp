/*
 * Builds ReaperExtensions holders for the two plug-in formats, each with a resolver lambda that
 * looks API names up the way its format allows. keepIfReaper uses the first holder it is given to
 * fill the process-wide function table. Whether GetCursorPosition resolved then decides whether
 * that holder is kept, and each later holder is kept or dropped by the same stored result.
 * getParent asks the host for the plug-in's track or take through whichever connection the holder
 * has.
 */
#include "framework/processor/ReaperExtensions.h"

#include "framework/processor/ReaperApi.h"

namespace juce
{

namespace
{
    /** REAPER's VST2 vendor opcode and the two requests made with it. */
    constexpr int32 reaperOpcode = (int32) 0xdeadbeef;
    // Both requests go through reaperOpcode; the index selects an API name lookup or a parent
    // lookup.
    constexpr int32 apiLookupIndex = (int32) 0xdeadf00d;
    constexpr int32 parentLookupIndex = (int32) 0xdeadf00e;
}

std::unique_ptr<ReaperExtensions> ReaperExtensions::forVst3 (IReaperHostApplication* hostInterface)
{
    std::unique_ptr<ReaperExtensions> holder (new ReaperExtensions());
    holder->hostInterface = hostInterface;
    holder->resolver = [] (ReaperExtensions& self, const char* name) -> void*
    {
        return self.hostInterface != nullptr ? self.hostInterface->getReaperApi (name) : nullptr;
    };
    return holder;
}

std::unique_ptr<ReaperExtensions> ReaperExtensions::forVst2 (Vst2HostCallback callback, void* effectHandle)
{
    std::unique_ptr<ReaperExtensions> holder (new ReaperExtensions());
    holder->hostCallback = callback;
    holder->effect = effectHandle;
    holder->resolver = [] (ReaperExtensions& self, const char* name) -> void*
    {
        if (self.hostCallback == nullptr)
            return nullptr;

        // The name lookup passes a null effect and the name as the pointer argument; the host's
        // pointer-sized answer is taken as the function's address, with 0 meaning unknown.
        return reinterpret_cast<void*> (self.hostCallback (nullptr, reaperOpcode, apiLookupIndex, 0,
                                                           const_cast<char*> (name), 0.0f));
    };
    return holder;
}

std::unique_ptr<ReaperExtensions> ReaperExtensions::keepIfReaper (std::unique_ptr<ReaperExtensions> holder)
{
    if (holder == nullptr)
        return nullptr;

    // Only the first holder resolves names; after that, later holders are judged by the addresses
    // already stored, even when they reach the host in the other format.
    if (! reaperApi::tableResolved)
    {
        auto* h = holder.get();
        Native::performInit ([h] (const char* name) { return h->resolve (name); });
        // The flag is set even when every name came back null, so a host that is not REAPER is not
        // asked again.
        reaperApi::tableResolved = true;
    }

    if (reaperApi::GetCursorPosition == nullptr)
        return nullptr;

    return holder;
}

ReaperExtensions::~ReaperExtensions()
{
    // Releases the one reference forVst3 took over; a holder that keepIfReaper drops releases it
    // here as well.
    if (hostInterface != nullptr)
        hostInterface->release();
}

void* ReaperExtensions::resolve (const char* name)
{
    return resolver (*this, name);
}

void* ReaperExtensions::getParent (int kind)
{
    // The VST2 connection is tried first, passing the kind as the value argument along with the
    // effect handle; holders made by forVst3 have no callback and fall through.
    if (hostCallback != nullptr)
        return reinterpret_cast<void*> (hostCallback (effect, reaperOpcode, parentLookupIndex,
                                                      (pointer_sized_int) kind, nullptr, 0.0f));

    if (hostInterface != nullptr)
        return hostInterface->getReaperParent ((Steinberg::uint32) kind);

    return nullptr;
}

void ReaperExtensions::Native::performInit (const std::function<void* (const char*)>& resolver)
{
    // Every variable is overwritten, so a name the host does not know leaves its variable null.
    for (auto* entry = reaperApi::functionTable(); entry->variable != nullptr; ++entry)
        *entry->variable = resolver (entry->name);
}

} // namespace juce
