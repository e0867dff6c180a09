#pragma once

#include "framework/params/FileStamp.h"
#include "framework/params/ParamList.h"

/**
    The seven settings that all of the maker's plug-ins share per user, kept in "global.conf"
    in the maker folder. Built and loaded in the processor's constructor; saved after each change
    made in an editor; reloaded by an open editor's tick when another instance saved the file.
*/
class GlobalParamList : public ParamList
{
public:
    /** Indices of the settings. */
    enum Index
    {
        sliderMode,
        mouseSensitivity,
        useOpenGL,
        checkForUpdate,
        showUpdateNotifications,
        cacheAnalyzedAudioFiles,
        id,
        numSettings
    };

    /** Builds the settings with their defaults (a freshly drawn "id"), then loads "global.conf",
        writing it with the defaults when it is missing. */
    GlobalParamList();

    /** Saves the settings; the stamp follows the save, so this instance does not reload it.
        False when the file could not be written (nothing else changes then). */
    bool save();

    /** The editor's reload check: at most once per reloadCheckIntervalMs of wall-clock time,
        reloads the file when it changed since this instance last loaded or saved it. True when
        it reloaded. */
    bool reloadIfChanged();

    /** The same with the wall-clock time given in milliseconds. */
    bool reloadIfChanged (juce::int64 nowMs);

    /** The file's name, "global.conf". */
    const juce::String& getFileName() const { return fileName; }

    /** The file's full path in the maker folder. */
    const juce::String& getFullPath() const { return fullPath; }

    /** Shortest wall-clock time between two reload checks. */
    static constexpr juce::int64 reloadCheckIntervalMs = 1000;

private:
    juce::String fileName;
    juce::String fullPath;
    FileStamp modificationTime;
    juce::int64 lastCheckTime = 0;
};
