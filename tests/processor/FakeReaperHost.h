#pragma once

#include "framework/processor/IReaperHostApplication.h"

#include <cstring>
#include <map>
#include <string>

/**
    A stand-in for REAPER's VST3 host context: it answers REAPER's interface id with an object
    that hands out the functions registered in `functions` and counts references, so tests can
    check that every reference taken is released. Without `answersInterface` it is a host that is
    not REAPER.
*/
struct FakeReaperHost : IReaperHostApplication
{
    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override
    {
        if (answersInterface && std::memcmp (iid, IReaperHostApplication::interfaceId(), sizeof (Steinberg::TUID)) == 0)
        {
            addRef();
            *obj = static_cast<IReaperHostApplication*> (this);
            return Steinberg::kResultOk;
        }

        *obj = nullptr;
        return Steinberg::kNoInterface;
    }

    Steinberg::uint32 PLUGIN_API addRef() override  { return (Steinberg::uint32) ++references; }
    Steinberg::uint32 PLUGIN_API release() override { return (Steinberg::uint32) --references; }

    void* PLUGIN_API getReaperApi (Steinberg::FIDString name) override
    {
        ++lookups;
        auto it = functions.find (name);
        return it != functions.end() ? it->second : nullptr;
    }

    void* PLUGIN_API getReaperParent (Steinberg::uint32 kind) override
    {
        return kind == 1 ? track : (kind == 2 ? take : nullptr);
    }

    bool answersInterface = true;
    int references = 0;
    int lookups = 0;
    std::map<std::string, void*> functions;
    void* track = nullptr;
    void* take = nullptr;
};

/** Transport calls recorded by the fake REAPER functions. */
struct FakeReaperCalls
{
    static inline int play = 0, stop = 0, record = 0, surfaceStop = 0, goStart = 0, audioRunning = 0;
    static inline double cursor = -1.0;
    static inline bool seek = false;

    static void reset() { play = stop = record = surfaceStop = goStart = 0; cursor = -1.0; seek = false; audioRunning = 0; }

    static double getCursorPosition() { return 0.0; }
    static int isAudioRunning() { return audioRunning; }
    static void onPlay() { ++play; }
    static void onStop() { ++stop; }
    static void onRecord() { ++record; }
    static void onSurfaceStop() { ++surfaceStop; }
    static void onGoStart() { ++goStart; }
    static void setEditCursor (double t, bool, bool seekPlay) { cursor = t; seek = seekPlay; }
    static const char* takeName (void*) { return "Vocal take"; }

    /** Every function the plug-in uses, as a fake REAPER publishes them. */
    static std::map<std::string, void*> all()
    {
        return {
            { "GetCursorPosition", reinterpret_cast<void*> (&getCursorPosition) },
            { "Audio_IsRunning",   reinterpret_cast<void*> (&isAudioRunning) },
            { "OnPlayButton",      reinterpret_cast<void*> (&onPlay) },
            { "OnStopButton",      reinterpret_cast<void*> (&onStop) },
            { "CSurf_OnRecord",    reinterpret_cast<void*> (&onRecord) },
            { "CSurf_OnStop",      reinterpret_cast<void*> (&onSurfaceStop) },
            { "CSurf_GoStart",     reinterpret_cast<void*> (&onGoStart) },
            { "SetEditCurPos",     reinterpret_cast<void*> (&setEditCursor) },
            { "GetTakeName",       reinterpret_cast<void*> (&takeName) },
        };
    }
};
