/*
 * Fills a file stamp from POSIX stat, joining the seconds and nanoseconds of the modification time
 * and of the status-change time into single nanosecond counts.
 */
#include "framework/params/FileStamp.h"

#include <sys/stat.h>

namespace
{
constexpr juce::int64 nanosecondsPerSecond = 1000000000;
}

FileStamp FileStamp::of (const juce::File& file)
{
    FileStamp stamp;
    struct stat info {};

    // An empty path or a failed stat leaves every field at its default, so such stamps compare
    // equal to each other.
    if (file.getFullPathName().isEmpty() || ::stat (file.getFullPathName().toRawUTF8(), &info) != 0)
        return stamp;

    stamp.exists = true;
    // For example, 5 s and 250 ns give 5000000250.
    stamp.modificationNanoseconds = (juce::int64) info.st_mtim.tv_sec * nanosecondsPerSecond + info.st_mtim.tv_nsec;
    stamp.changeNanoseconds = (juce::int64) info.st_ctim.tv_sec * nanosecondsPerSecond + info.st_ctim.tv_nsec;
    stamp.size = (juce::int64) info.st_size;
    stamp.inode = (juce::uint64) info.st_ino;
    stamp.device = (juce::uint64) info.st_dev;
    return stamp;
}
