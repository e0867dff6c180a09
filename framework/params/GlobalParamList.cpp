/*
 * Sets up the global settings and loads them from global.conf in the maker folder. It keeps a file
 * stamp so that periodic checks reload the list only when the file changed. The stamp is refreshed
 * after each successful save and each reload, so the list's own writes do not count as changes.
 */
#include "framework/params/GlobalParamList.h"

#include "framework/params/ConfigFile.h"
#include "framework/params/DiscreteParameter.h"

#include <random>

namespace
{
// The id is drawn uniformly from 0 .. idRange - 1; the parameter's range ends at idRange.
constexpr int idRange = 100000000;

int drawId()
{
    // A new generator is seeded on each call, and the draw only becomes the id's default value.
    std::random_device seed;
    std::mt19937 generator (seed());
    return std::uniform_int_distribution<int> (0, idRange - 1) (generator);
}
} // namespace

GlobalParamList::GlobalParamList()
    : ParamList (numSettings)
{
    set (sliderMode,              new DiscreteParameter ("sliderMode", {}, {}, 0, 1, 0, "velocity|linear", 0));
    set (mouseSensitivity,        new DiscreteParameter ("mouseSensitivity", {}, {}, 1, 200, 100, {}, 0));
    set (useOpenGL,               new DiscreteParameter ("useOpenGL", {}, {}, 0, 1, 0, "no|yes", 0));
    set (checkForUpdate,          new DiscreteParameter ("checkForUpdate", {}, {}, 0, 1, 0, "no|yes", 0));
    set (showUpdateNotifications, new DiscreteParameter ("showUpdateNotifications", {}, {}, 0, 1, 0, "no|yes", 0));
    set (cacheAnalyzedAudioFiles, new DiscreteParameter ("cacheAnalyzedAudioFiles", {}, {}, 0, 1, 0, "no|yes", 0));
    set (id,                      new DiscreteParameter ("id", {}, {}, 0, idRange, drawId(), {}, 0));
    finishSetUp();

    fileName = "global.conf";
    loadFromFile (fileName);
    fullPath = makeMakerDataPath (fileName);
    // The stamp is recorded after loading, so the first check sees no change from the file just
    // read.
    modificationTime = FileStamp::of (juce::File (fullPath));
}

bool GlobalParamList::save()
{
    // A failed save leaves the old stamp in place, so a later check can still reload.
    if (! saveToFile (fileName))
        return false;

    modificationTime = FileStamp::of (juce::File (fullPath));
    return true;
}

bool GlobalParamList::reloadIfChanged()
{
    return reloadIfChanged (juce::Time::currentTimeMillis());
}

bool GlobalParamList::reloadIfChanged (juce::int64 nowMs)
{
    // This is a throttle: a call within reloadCheckIntervalMs of the last check returns false
    // without touching the file. The overload that takes nowMs lets the caller supply the time.
    if (nowMs - lastCheckTime < reloadCheckIntervalMs)
        return false;

    lastCheckTime = nowMs;
    const auto stamp = FileStamp::of (juce::File (fullPath));

    // Any field that differs, such as a new inode after a replacing write or a file that has since
    // vanished, counts as a change and triggers a load.
    if (stamp == modificationTime)
        return false;

    // The stamp taken before reading: a write that lands while we read shows at the next check.
    loadFromFile (fileName);
    modificationTime = stamp;
    return true;
}
