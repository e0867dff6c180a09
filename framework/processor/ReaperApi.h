#pragma once

/**
    The REAPER application functions this plug-in calls. REAPER hands its functions out by name;
    each variable below holds the address REAPER gave for that name, or null while unresolved
    (always, in a host that is not REAPER). Every use checks its variable first.

    The variables and the resolved flag are process-wide. They are written only while a host
    initialises a plug-in on its message thread and only read afterwards.
*/
namespace reaperApi
{
    /** Never called: a resolved address proves that the host really is REAPER. */
    extern void* GetCursorPosition;
    /** int (): non-zero while the host's audio engine runs. */
    extern void* Audio_IsRunning;
    /** bool (track, "P_NAME", text buffer, false): reads a track attribute as text. */
    extern void* GetSetMediaTrackInfo_String;
    /** const char* (take): the take's name. */
    extern void* GetTakeName;
    /** void (): transport play and stop. */
    extern void* OnPlayButton;
    extern void* OnStopButton;
    /** void (): record, stop and go to start. */
    extern void* CSurf_OnRecord;
    extern void* CSurf_OnStop;
    extern void* CSurf_GoStart;
    /** void (seconds, move view, seek play): moves the edit cursor. */
    extern void* SetEditCurPos;

    /** One entry of the function table: the variable and the API name it is resolved from. */
    struct Entry
    {
        void** variable;
        const char* name;
    };

    /** The function table, ended by an entry of two nulls. */
    const Entry* functionTable();

    /** Set once the table has been resolved in this process. */
    extern bool tableResolved;

    /** Empties every variable and the resolved flag, as at process start (for tests). */
    void forgetTable();

    /** The address as a typed function pointer. */
    template <typename Signature>
    Signature* as (void* address) noexcept
    {
        return reinterpret_cast<Signature*> (address);
    }

    /** Text buffer size that the track-name query writes into. */
    constexpr int trackNameBufferSize = 4096;
}
