#include "framework/params/ConfigFile.h"

#include "framework/params/FileStamp.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>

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

    if (at >= size)
        return size;

    const auto* found = static_cast<const char*> (::memmem (text + at, size - at, end, length));
    return found != nullptr ? (size_t) (found - text) + length : size;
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

bool ConfigFile::readBytes (const juce::File& file, juce::MemoryBlock& data, juce::String* problem)
{
    data.reset();

    const auto fail = [problem] (const char* why)
    {
        if (problem != nullptr)
            *problem = why;

        return false;
    };

    if (file.getFullPathName().isEmpty())
        return fail ("it has no name");

    // Opened without waiting, so a pipe put in the file's place cannot hang the host; then only
    // a regular file is read, so a link to a device cannot feed endless bytes.
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);

    if (fd < 0)
        return fail (errno == ENOENT ? "it does not exist" : "it cannot be opened");

    struct stat info {};
    const bool regular = ::fstat (fd, &info) == 0 && S_ISREG (info.st_mode);
    bool ok = regular && info.st_size <= maxFileSize;
    const char* why = ! regular ? "it is not a regular file" : "it is larger than 16 MB";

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
                why = "it cannot be read";
                continue;
            }

            ok = (juce::int64) out.getDataSize() + got <= maxFileSize && out.write (buffer, (size_t) got);
        }
    }

    ::close (fd);

    if (! ok)
        return fail (why);

    data.swapWith (bytes);
    return true;
}

namespace
{
/** Characters that end a tag's or an attribute's name. */
bool endsName (char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '/' || c == '>' || c == '='
        || c == '"' || c == '\'' || c == '<';
}

/**
    One pass over a document in the way JUCE's parser walks it: comments, CDATA sections and
    processing instructions skipped (inside a tag too, where the parser skips them as white
    space), quoted values read to their closing quote. With allLimits false only the depth is
    checked and declarations are skipped. The first limit crossed is the answer; null when none is.
*/
juce::String shapeProblemOf (const char* text, size_t size, int depthLimit, bool allLimits)
{
    using Limits = ConfigFile;
    const auto more = [] (juce::int64 limit, const char* what) { return "it holds more than " + juce::String (limit) + " " + what; };
    int depth = 0;
    juce::int64 elements = 0, attributes = 0, copyBytes = 0, textBytes = 0, valueBytes = 0;
    std::unordered_set<std::string_view> names;
    size_t i = 0;

    const auto skipMarkup = [&]() -> bool
    {
        if (startsWith (text, size, i, "<!--"))
            i = skipPast (text, size, i + 4, "-->");
        else if (startsWith (text, size, i, "<![CDATA["))
            i = skipPast (text, size, i + 9, "]]>");
        else if (startsWith (text, size, i, "<?"))
            i = skipPast (text, size, i + 2, "?>");
        else
            return false;

        return true;
    };

    const auto knowName = [&] (size_t start) -> bool
    {
        if (allLimits && i > start)
            names.emplace (text + start, i - start);

        return names.size() <= (size_t) Limits::maxDistinctNames;
    };
    const auto tooManyNames = "it uses more than " + juce::String (Limits::maxDistinctNames) + " different names";

    for (;;)
    {
        if (allLimits && (juce::int64) juce::jmin (i, size) - valueBytes > Limits::maxMarkupBytes)
            return more (Limits::maxMarkupBytes >> 20, "MB of markup");

        if (i >= size)
            break;

        if (text[i] != '<')
        {
            // Text between tags, which the parser takes one character at a time.
            const auto* next = static_cast<const char*> (std::memchr (text + i, '<', size - i));
            const auto end = next != nullptr ? (size_t) (next - text) : size;
            textBytes += (juce::int64) (end - i);
            i = end;

            if (allLimits && textBytes > Limits::maxTextBytes)
                return more (Limits::maxTextBytes >> 20, "MB of text between tags");

            continue;
        }

        if (skipMarkup())
            continue;

        if (startsWith (text, size, i, "<!"))
        {
            if (allLimits)
                return juce::String ("it declares a document type");

            // To the end of the declaration, past its bracketed subset and quoted values.
            int brackets = 0;
            char quote = 0;

            for (i += 2; i < size; ++i)
            {
                const char c = text[i];

                if (quote != 0)
                    quote = c == quote ? 0 : quote;
                else if (c == '"' || c == '\'')
                    quote = c;
                else if (c == '[')
                    ++brackets;
                else if (c == ']')
                    --brackets;
                else if (c == '>' && brackets <= 0)
                    break;
            }

            ++i;
            continue;
        }

        const bool closing = startsWith (text, size, i, "</");
        i += closing ? 2 : 1;

        const auto tagName = i;

        while (i < size && ! endsName (text[i]))
            ++i;

        if (! closing && ! knowName (tagName))
            return tooManyNames;

        int tagAttributes = 0;
        juce::int64 valueBytesOfTag = 0;
        char last = 0;

        const auto tagStart = i;

        // To the end of the tag.
        while (i < size && text[i] != '>')
        {
            const char c = text[i];

            if (allLimits && (juce::int64) (i - tagStart) - valueBytesOfTag > Limits::maxMarkupBytes)
                return more (Limits::maxMarkupBytes >> 20, "MB of markup");

            if (c == '"' || c == '\'')
            {
                const auto valueStart = ++i;
                juce::int64 references = 0;

                for (; i < size && text[i] != c; ++i)
                    references += text[i] == '&' ? 1 : 0;

                const auto length = (juce::int64) (i - valueStart);
                ++i;
                last = c;

                if (closing || ! allLimits)
                    continue;

                // Each piece between references copies the value built so far.
                copyBytes += (2 * references + 1) * length;
                valueBytes += length;
                valueBytesOfTag += length;

                if (++tagAttributes > Limits::maxAttributesPerElement)
                    return "an element holds more than " + juce::String (Limits::maxAttributesPerElement) + " attributes";

                if (++attributes > Limits::maxAttributes)
                    return more (Limits::maxAttributes, "attributes");

                if (copyBytes > Limits::maxAttributeCopyBytes)
                    return "its attribute values hold too many character references";

                if (valueBytes > Limits::maxValueBytes)
                    return more (Limits::maxValueBytes >> 20, "MB of attribute values");

                continue;
            }

            if (c == '<' && skipMarkup())
                continue;

            if (! endsName (c))
            {
                const auto nameStart = i;

                while (i < size && ! endsName (text[i]))
                    ++i;

                if (! closing && ! knowName (nameStart))
                    return tooManyNames;

                last = text[i - 1];
                continue;
            }

            if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
                last = c;

            ++i;
        }

        ++i;

        if (closing)
        {
            depth = juce::jmax (0, depth - 1);
            continue;
        }

        if (allLimits && ++elements > Limits::maxElements)
            return more (Limits::maxElements, "elements");

        if (last != '/' && ++depth > depthLimit)
            return "its elements nest deeper than " + juce::String (depthLimit) + " levels";
    }

    return {};
}
} // namespace

bool ConfigFile::nestsDeeperThan (const char* text, size_t size, int limit)
{
    return shapeProblemOf (text, size, limit, false).isNotEmpty();
}

juce::String ConfigFile::shapeProblem (const char* text, size_t size)
{
    return shapeProblemOf (text, size, maxNestingDepth, true);
}

std::unique_ptr<juce::XmlElement> ConfigFile::parse (const char* text, size_t size, juce::String* problem)
{
    const auto fail = [problem] (const juce::String& why) -> std::unique_ptr<juce::XmlElement>
    {
        if (problem != nullptr)
            *problem = why;

        return {};
    };

    if (text == nullptr || size == 0)
        return fail ("it is empty");

    // Text files hold no zero bytes and only valid UTF-8; anything else is not ours to parse.
    if (std::memchr (text, 0, size) != nullptr || ! juce::CharPointer_UTF8::isValidString (text, (int) size))
        return fail ("it is not a text file");

    if (size >= 3 && juce::CharPointer_UTF8::isByteOrderMark (text))
    {
        text += 3;
        size -= 3;
    }

    // JUCE's parser recurses once per level, expands a document type's entities without bound
    // and is quadratic in some shapes: what it would choke on never reaches it.
    if (const auto why = shapeProblem (text, size); why.isNotEmpty())
        return fail (why);

    // Parsed from memory, so no external DTD or entity file is ever opened.
    juce::XmlDocument document (juce::String::fromUTF8 (text, (int) size));
    auto root = document.getDocumentElement();

    if (root == nullptr)
        return fail ("it is not well-formed XML (" + document.getLastParseError() + ")");

    return root;
}

std::unique_ptr<juce::XmlElement> ConfigFile::read (const juce::File& file, juce::String* problem)
{
    juce::MemoryBlock data;

    if (! readBytes (file, data, problem))
        return {};

    return parse (static_cast<const char*> (data.getData()), data.getSize(), problem);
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
    if ((juce::int64) text.getDataSize() > maxFileSize
        || shapeProblem (static_cast<const char*> (text.getData()), text.getDataSize()).isNotEmpty())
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
