/*
 * Defines the process-wide REAPER function variables, all null at start, and the table that pairs
 * each variable with the API name it is resolved from. forgetTable walks that table to restore the
 * start state.
 */
#include "framework/processor/ReaperApi.h"

namespace reaperApi
{
    void* GetCursorPosition = nullptr;
    void* Audio_IsRunning = nullptr;
    void* GetSetMediaTrackInfo_String = nullptr;
    void* GetTakeName = nullptr;
    void* OnPlayButton = nullptr;
    void* OnStopButton = nullptr;
    void* CSurf_OnRecord = nullptr;
    void* CSurf_OnStop = nullptr;
    void* CSurf_GoStart = nullptr;
    void* SetEditCurPos = nullptr;

    bool tableResolved = false;

    const Entry* functionTable()
    {
        // A static local, so the table is built on the first call; its closing pair of nulls stops
        // the walks in forgetTable and performInit.
        static const Entry table[] =
        {
            { &GetCursorPosition,           "GetCursorPosition" },
            { &Audio_IsRunning,             "Audio_IsRunning" },
            { &GetSetMediaTrackInfo_String, "GetSetMediaTrackInfo_String" },
            { &GetTakeName,                 "GetTakeName" },
            { &OnPlayButton,                "OnPlayButton" },
            { &OnStopButton,                "OnStopButton" },
            { &CSurf_OnRecord,              "CSurf_OnRecord" },
            { &CSurf_OnStop,                "CSurf_OnStop" },
            { &CSurf_GoStart,               "CSurf_GoStart" },
            { &SetEditCurPos,               "SetEditCurPos" },
            { nullptr, nullptr }
        };

        return table;
    }

    void forgetTable()
    {
        for (auto* entry = functionTable(); entry->variable != nullptr; ++entry)
            *entry->variable = nullptr;

        // Clearing the flag makes the next keepIfReaper resolve the table again.
        tableResolved = false;
    }
}
