#pragma once

#include <juce_core/juce_core.h>

/**
    What the reload checks compare to learn that another writer changed a configuration file.

    JUCE gives file times in whole seconds on Linux, which hides a second write within the same
    second. The stamp keeps the modification and status-change times to the nanosecond, the size
    and the file's inode: every write replaces the file through a temporary file, so a rewrite
    shows as a new inode even where the file system's clock is coarse.
*/
struct FileStamp
{
    bool exists = false;
    juce::int64 modificationNanoseconds = 0;
    juce::int64 changeNanoseconds = 0;
    juce::int64 size = 0;
    juce::uint64 inode = 0;
    juce::uint64 device = 0;

    /** The stamp of a file; a missing or unreadable file gives the empty stamp. */
    static FileStamp of (const juce::File& file);

    /** The modification time in milliseconds (seconds × 1000 + nanoseconds / 1000000); 0 when
        the file did not exist. */
    juce::int64 getMilliseconds() const { return modificationNanoseconds / 1000000; }

    bool operator== (const FileStamp& other) const
    {
        return exists == other.exists && modificationNanoseconds == other.modificationNanoseconds
            && changeNanoseconds == other.changeNanoseconds && size == other.size
            && inode == other.inode && device == other.device;
    }

    bool operator!= (const FileStamp& other) const { return ! operator== (other); }
};
