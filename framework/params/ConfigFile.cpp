#include "framework/params/ConfigFile.h"

#include "framework/params/FileStamp.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr const char* makerFolderName = "Orvane";
constexpr int configLineWrapLength = 255;

/** Links followed from a configuration file's name before the write gives up (a loop). */
constexpr int maxLinkHops = 16;
/** Bytes read at a time. */
constexpr size_t readChunk = 65536;
/** Pause between two tries of the folder lock. */
constexpr int folderLockRetryMs = 2;

bool startsWith (const char* text, size_t size, size_t at, const char* prefix)
{
    const auto length = std::strlen (prefix);
    return at + length <= size && std::memcmp (text + at, prefix, length) == 0;
}

/** The index just past the next occurrence of end at or after at; size when there is none. */
size_t skipPast (const char* text, size_t size, size_t at, const char* end)
{
    const auto length = std::strlen (end);

    for (; at + length <= size; ++at)
        if (std::memcmp (text + at, end, length) == 0)
            return at + length;

    return size;
}

/** The folder lock shared by every ConfigFileLock of the process; guarded by presetFileLock. */
struct FolderLock
{
    int depth = 0;
    int descriptor = -1;
};

FolderLock& folderLock()
{
    static FolderLock lock;
    return lock;
}

bool takeFolderLock (int descriptor)
{
    // Every write replaces its file by a rename into the folder, which changes the folder's
    // stamp. Another writer storing one preset after another may take the lock again before a
    // poll sees it free, for as long as its work lasts (on a loaded machine, with slow disk
    // syncs, far more than the stall limit): such a holder is busy, not stuck.
    const juce::File folder (makeMakerDataPath ({}));
    auto lastStamp = FileStamp::of (folder);
    auto lastProgress = ConfigFileLock::clock();

    for (;;)
    {
        if (::flock (descriptor, LOCK_EX | LOCK_NB) == 0)
            return true;

        if (errno != EWOULDBLOCK && errno != EINTR)
            return false;

        const auto now = ConfigFileLock::clock();
        const auto stamp = FileStamp::of (folder);

        if (stamp != lastStamp)
        {
            lastStamp = stamp;
            lastProgress = now;
        }
        else if (now - lastProgress > ConfigFileLock::stallMs)
        {
            return false;
        }

        juce::Thread::sleep (folderLockRetryMs);
    }
}
} // namespace

juce::CriticalSection presetFileLock;
juce::CriticalSection settingsStoreLock;

const char* const ConfigFileLock::busyProblem = "Another program is writing the settings folder; nothing was written.";
std::function<juce::uint32()> ConfigFileLock::clock = [] { return juce::Time::getMillisecondCounter(); };

juce::String makeMakerDataPath (const juce::String& name)
{
    const auto base = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getFullPathName()
                    + "/" + makerFolderName;
    return name.isEmpty() ? base : base + "/" + name;
}

const juce::XmlElement::TextFormat& configFileFormat()
{
    static const juce::XmlElement::TextFormat format = []
    {
        juce::XmlElement::TextFormat f;
        f.customEncoding = "UTF-8";
        f.addDefaultHeader = true;
        f.lineWrapLength = configLineWrapLength;
        f.newLineChars = "\r\n";
        return f;
    }();

    return format;
}

bool ConfigFile::readBytes (const juce::File& file, juce::MemoryBlock& data)
{
    data.reset();

    if (file.getFullPathName().isEmpty())
        return false;

    // Opened without waiting, so a pipe put in the file's place cannot hang the host; then only
    // a regular file is read, so a link to a device cannot feed endless bytes.
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);

    if (fd < 0)
        return false;

    struct stat info {};
    bool ok = ::fstat (fd, &info) == 0 && S_ISREG (info.st_mode) && info.st_size <= maxFileSize;

    // The stat size is only a hint: the file may grow while it is read, so the read itself is
    // bounded as well.
    juce::MemoryBlock bytes;

    {
        juce::MemoryOutputStream out (bytes, false);
        char buffer[readChunk];

        while (ok)
        {
            const auto got = ::read (fd, buffer, sizeof (buffer));

            if (got == 0)
                break;

            if (got < 0)
            {
                ok = errno == EINTR;
                continue;
            }

            ok = (juce::int64) out.getDataSize() + got <= maxFileSize && out.write (buffer, (size_t) got);
        }
    }

    ::close (fd);

    if (ok)
        data.swapWith (bytes);

    return ok;
}

bool ConfigFile::nestsDeeperThan (const char* text, size_t size, int limit)
{
    int depth = 0;
    size_t i = 0;

    while (i < size)
    {
        if (text[i] != '<')
        {
            ++i;
            continue;
        }

        if (startsWith (text, size, i, "<!--"))
        {
            i = skipPast (text, size, i + 4, "-->");
            continue;
        }

        if (startsWith (text, size, i, "<![CDATA["))
        {
            i = skipPast (text, size, i + 9, "]]>");
            continue;
        }

        if (startsWith (text, size, i, "<?"))
        {
            i = skipPast (text, size, i + 2, "?>");
            continue;
        }

        const bool declaration = startsWith (text, size, i, "<!");
        const bool closing = startsWith (text, size, i, "</");
        char quote = 0;
        char last = 0;
        int brackets = 0;

        // To the end of the tag, past quoted values (and a declaration's bracketed subset).
        for (++i; i < size; ++i)
        {
            const char c = text[i];

            if (quote != 0)
            {
                if (c == quote)
                    quote = 0;

                last = c;
                continue;
            }

            if (c == '"' || c == '\'')
                quote = c;
            else if (declaration && c == '[')
                ++brackets;
            else if (declaration && c == ']')
                --brackets;
            else if (c == '>' && brackets <= 0)
                break;

            if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
                last = c;
        }

        ++i;

        if (declaration)
            continue;

        if (closing)
            depth = juce::jmax (0, depth - 1);
        else if (last != '/' && ++depth > limit)
            return true;
    }

    return false;
}

std::unique_ptr<juce::XmlElement> ConfigFile::parse (const char* text, size_t size)
{
    if (text == nullptr || size == 0)
        return {};

    // Text files hold no zero bytes and only valid UTF-8; anything else is not ours to parse.
    if (std::memchr (text, 0, size) != nullptr || ! juce::CharPointer_UTF8::isValidString (text, (int) size))
        return {};

    if (size >= 3 && juce::CharPointer_UTF8::isByteOrderMark (text))
    {
        text += 3;
        size -= 3;
    }

    // JUCE's parser recurses once per level: a hostile depth would overflow the stack.
    if (nestsDeeperThan (text, size, maxNestingDepth))
        return {};

    // Parsed from memory, so no external DTD or entity file is ever opened.
    return juce::XmlDocument::parse (juce::String::fromUTF8 (text, (int) size));
}

std::unique_ptr<juce::XmlElement> ConfigFile::read (const juce::File& file)
{
    juce::MemoryBlock data;

    if (! readBytes (file, data))
        return {};

    return parse (static_cast<const char*> (data.getData()), data.getSize());
}

bool ConfigFile::write (const juce::XmlElement& root, const juce::File& file, juce::String* problem)
{
    const auto fail = [problem] (const juce::String& why)
    {
        if (problem != nullptr)
            *problem = why;

        return false;
    };

    juce::MemoryOutputStream text;
    root.writeTo (text, configFileFormat());

    // A document we could not read back would lock every later writer out of the file.
    if ((juce::int64) text.getDataSize() > maxFileSize)
        return fail ("The file " + file.getFileName() + " would grow too large; nothing was written.");

    // A link stays a link: its target is what the user keeps their settings in.
    auto target = file;

    for (int hops = 0; target.isSymbolicLink(); ++hops)
    {
        if (hops == maxLinkHops)
            return fail ("The file " + file.getFileName() + " is a loop of links; nothing was written.");

        target = target.getLinkedTarget();
    }

    const auto path = target.getFullPathName();
    struct stat info {};
    const bool exists = ::stat (path.toRawUTF8(), &info) == 0;

    if (exists && ! S_ISREG (info.st_mode))
        return fail ("The file " + file.getFileName() + " is not a regular file; nothing was written.");

    // A file without write permission was made read-only on purpose (even where the user's
    // rights would allow the write): it is left as it is.
    if (exists && ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access (path.toRawUTF8(), W_OK) != 0))
        return fail ("The file " + file.getFileName() + " is read-only; nothing was written.");

    const juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);
    const auto temporaryPath = temporary.getFile().getFullPathName();
    const int fd = ::open (temporaryPath.toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);

    if (fd < 0)
        return fail ("The file " + file.getFileName() + " could not be written: " + juce::String (std::strerror (errno)));

    bool ok = ! exists || ::fchmod (fd, info.st_mode & 07777) == 0;
    const auto* bytes = static_cast<const char*> (text.getData());
    size_t remaining = text.getDataSize();

    while (ok && remaining > 0)
    {
        const auto written = ::write (fd, bytes, remaining);

        if (written < 0 && errno == EINTR)
            continue;

        ok = written > 0;

        if (ok)
        {
            bytes += written;
            remaining -= (size_t) written;
        }
    }

    // On disk before it replaces the old file, so a crash leaves one whole version or the other.
    ok = ok && ::fsync (fd) == 0;
    const int error = errno;
    ok = ::close (fd) == 0 && ok;

    if (! ok || ::rename (temporaryPath.toRawUTF8(), path.toRawUTF8()) != 0)
        return fail ("The file " + file.getFileName() + " could not be written: " + juce::String (std::strerror (ok ? errno : error)));

    return true;
}

bool ConfigFile::isMissingOrEmpty (const juce::File& file)
{
    struct stat info {};

    if (::stat (file.getFullPathName().toRawUTF8(), &info) != 0)
        return errno == ENOENT;

    return S_ISREG (info.st_mode) && info.st_size == 0;
}

bool ConfigFile::ensureMakerFolder()
{
    const juce::File folder (makeMakerDataPath ({}));

    // Another process may be creating the same folders at this moment: a creation that finds a
    // parent made meanwhile stops there without making the folder itself, so it is tried again
    // (each failed try means another writer made one more level of the path).
    for (int attempt = 0; attempt < 4 && ! folder.isDirectory(); ++attempt)
        folder.createDirectory();

    return folder.isDirectory();
}

bool ConfigFile::hasRootTag (const juce::XmlElement& element)
{
    return tagMatches (element, rootTag);
}

bool ConfigFile::tagMatches (const juce::XmlElement& element, const juce::String& tag)
{
    return element.getTagName().equalsIgnoreCase (tag);
}

juce::XmlElement* ConfigFile::findChild (const juce::XmlElement& parent, const juce::String& tag)
{
    for (auto* child : parent.getChildIterator())
        if (tagMatches (*child, tag))
            return child;

    return nullptr;
}

bool ConfigFile::isTrue (const juce::String& value)
{
    const auto first = value.trimStart()[0];
    return first == '1' || first == 't' || first == 'T' || first == 'y' || first == 'Y';
}

//==================================================================================================
ConfigFileLock::ConfigFileLock()
{
    auto& shared = folderLock();

    if (shared.depth > 0)
    {
        ++shared.depth;
        locked = true;
        return;
    }

    // The folder itself carries the lock: it exists before any of its files, and a file that is
    // replaced by a rename would take a lock on it away.
    if (! ConfigFile::ensureMakerFolder())
        return;

    const int fd = ::open (makeMakerDataPath ({}).toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);

    if (fd < 0)
        return;

    if (! takeFolderLock (fd))
    {
        ::close (fd);
        return;
    }

    shared.descriptor = fd;
    shared.depth = 1;
    locked = true;
}

ConfigFileLock::~ConfigFileLock()
{
    if (! locked)
        return;

    auto& shared = folderLock();

    if (--shared.depth == 0)
    {
        ::flock (shared.descriptor, LOCK_UN);
        ::close (shared.descriptor);
        shared.descriptor = -1;
    }
}
