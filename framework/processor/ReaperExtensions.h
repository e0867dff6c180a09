#pragma once

#include "framework/processor/IReaperHostApplication.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

namespace juce
{

/**
    One processor's handle on REAPER, kept only when the host really is REAPER. It remembers how
    the host was reached (the VST2 host callback with the plug-in's effect handle, or REAPER's
    VST3 host-application interface) and resolves API names and the plug-in's track or take the
    matching way.
*/
class ReaperExtensions
{
public:
    /** A VST2 host callback: (effect, opcode, index, value, pointer, opt). */
    using Vst2HostCallback = pointer_sized_int (*) (void* effect, int32 opcode, int32 index,
                                                    pointer_sized_int value, void* ptr, float opt);
    /** How a holder looks an API name up. */
    using Resolver = std::function<void* (ReaperExtensions&, const char*)>;

    /** Parent kinds of `getParent`. */
    enum ParentKind { trackParent = 1, takeParent = 2 };

    /** A holder for REAPER's VST3 interface; takes over one reference of it. */
    static std::unique_ptr<ReaperExtensions> forVst3 (IReaperHostApplication* hostInterface);
    /** A holder for a VST2 host callback and the plug-in's effect handle. */
    static std::unique_ptr<ReaperExtensions> forVst2 (Vst2HostCallback callback, void* effect);

    /** Resolves the process-wide function table on first use, then keeps the holder only when
        the host proved to be REAPER; otherwise the holder is discarded (releasing its
        interface) and null is returned. */
    static std::unique_ptr<ReaperExtensions> keepIfReaper (std::unique_ptr<ReaperExtensions> holder);

    /** Releases the VST3 interface, if any. */
    ~ReaperExtensions();

    /** The API function of that name, or null. */
    void* resolve (const char* name);
    /** The track (kind 1) or take (kind 2) holding the plug-in, or null. */
    void* getParent (int kind);

    /** The process-wide function table. */
    struct Native
    {
        /** Stores resolver (name) into every variable of the table, in table order. An empty
            resolver throws `std::bad_function_call`. */
        static void performInit (const std::function<void* (const char*)>& resolver);
    };

    Vst2HostCallback hostCallback = nullptr;
    void* effect = nullptr;
    IReaperHostApplication* hostInterface = nullptr;
    Resolver resolver;

private:
    ReaperExtensions() = default;

    JUCE_DECLARE_NON_COPYABLE (ReaperExtensions)
};

} // namespace juce
