#pragma once

#include <pluginterfaces/base/funknown.h>

/**
    REAPER's VST3 host-application interface, as far as this plug-in uses it: a host context
    that is REAPER answers a query for this interface id, and the object then hands out REAPER's
    API functions by name and the track or take that holds the plug-in.

    Only the two functions below are called; they are the first two after `FUnknown`'s.
*/
class IReaperHostApplication : public Steinberg::FUnknown
{
public:
    /** The API function of that name, or null when the host has none. */
    virtual void* PLUGIN_API getReaperApi (Steinberg::FIDString functionName) = 0;

    /** The object holding the plug-in: 1 the track, 2 the take; null when there is none. */
    virtual void* PLUGIN_API getReaperParent (Steinberg::uint32 kind) = 0;

    /** The interface id REAPER publishes for this interface. */
    static const Steinberg::TUID& interfaceId()
    {
        static const Steinberg::TUID id = INLINE_UID (0x79655E36, 0x77EE4267, 0xA573FEF7, 0x4912C27C);
        return id;
    }
};
