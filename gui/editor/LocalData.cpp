#include "gui/editor/LocalData.h"

#include "framework/params/ConfigFile.h"

#include <zlib.h>

namespace LocalData
{
namespace
{
    constexpr const char* settingsFileName = "global.conf";
    constexpr int streamBufferSize = 16384;

    /** Links followed from the configuration folder's name before the import gives up (a loop). */
    constexpr int maxLinkHops = 16;

    /** Unix file types in the high bits of a zip entry's external attributes. */
    enum UnixFileType : juce::uint32 { typeNone = 0, typeFolder = 0x4, typeRegular = 0x8 };

    /** Passes writes on and remembers whether one failed: the zip writer does not look at the
        results of most of its writes. */
    struct CheckedStream : juce::OutputStream
    {
        explicit CheckedStream (juce::OutputStream& d) : destination (d) {}

        bool write (const void* data, size_t size) override
        {
            failed = failed || ! destination.write (data, size);
            return ! failed;
        }

        void flush() override { destination.flush(); }
        juce::int64 getPosition() override { return destination.getPosition(); }
        bool setPosition (juce::int64 position) override { return destination.setPosition (position); }

        juce::OutputStream& destination;
        bool failed = false;
    };

    Notice failure (const juce::String& title, const juce::String& text) { return { false, title, text }; }

    juce::File sibling (const juce::File& folder, const char* suffix)
    {
        return folder.getParentDirectory().getChildFile (folder.getFileName() + suffix);
    }

    /** Why an entry's name is refused; empty when it names a file inside the target. */
    juce::String problemWithName (const juce::String& name)
    {
        if (name.isEmpty())
            return "an entry without a name";

        if (name.startsWithChar ('/') || name.containsChar ('\\') || name.containsChar (':') || name.containsChar (0))
            return "the entry \"" + name + "\" is not a relative path";

        for (const auto& part : juce::StringArray::fromTokens (name, "/", {}))
            if (part == "..")
                return "the entry \"" + name + "\" points outside the package";

        return {};
    }

    /** Copies every regular file below source into target at the same relative path, replacing
        files there and keeping others. */
    juce::Result mergeInto (const juce::File& source, const juce::File& target)
    {
        if (! target.isDirectory() && ! target.createDirectory())
            return juce::Result::fail ("the folder " + target.getFullPathName() + " could not be created");

        for (const auto& [file, relative] : collectFiles (source))
        {
            const auto destination = target.getChildFile (relative);

            if (! destination.getParentDirectory().createDirectory() || destination.isDirectory()
                || ! file.copyFileTo (destination))
                return juce::Result::fail ("the file " + relative + " could not be copied to " + target.getFullPathName());
        }

        return juce::Result::ok();
    }

    juce::uint16 read16 (const juce::uint8* p) { return (juce::uint16) (p[0] | (p[1] << 8)); }
    juce::uint32 read32 (const juce::uint8* p) { return (juce::uint32) read16 (p) | ((juce::uint32) read16 (p + 2) << 16); }

    /** Record signatures and sizes of the zip format. */
    constexpr juce::uint32 localHeaderSignature = 0x04034b50, centralHeaderSignature = 0x02014b50,
                           endRecordSignature = 0x06054b50, zip64LocatorSignature = 0x07064b50;
    constexpr size_t localHeaderSize = 30, centralHeaderSize = 46, endRecordSize = 22, zip64LocatorSize = 20;
    /** A field that says "the real value is in the zip64 records". */
    constexpr juce::uint16 zip64Count = 0xffff;
    constexpr juce::uint32 zip64Value = 0xffffffff;
    constexpr juce::uint16 zip64ExtraField = 0x0001;
    constexpr juce::uint16 flagEncrypted = 0x0001;
    constexpr juce::uint16 methodStored = 0, methodDeflated = 8;

    /** One file of the package as its central directory describes it. */
    struct PackageEntry
    {
        juce::String name;
        juce::uint16 method = 0;
        juce::uint32 crc = 0;
        juce::int64 packedSize = 0, size = 0, dataOffset = 0;
        juce::uint32 externalAttributes = 0;
        juce::Time time;
    };

    /** The time of an entry, from its MS-DOS time and date fields. */
    juce::Time entryTime (juce::uint32 time, juce::uint32 date)
    {
        return { (int) (1980 + (date >> 9)), (int) ((date >> 5) & 15) - 1, (int) (date & 31),
                 (int) (time >> 11), (int) ((time >> 5) & 63), (int) ((time & 31) << 1) };
    }

    /** Whether an extra field block holds a zip64 record. */
    bool hasZip64Field (const juce::uint8* extra, size_t size)
    {
        for (size_t at = 0; at + 4 <= size; at += 4 + read16 (extra + at + 2))
            if (read16 (extra + at) == zip64ExtraField)
                return true;

        return false;
    }

    /**
        Reads the package's central directory, checking everything the extraction relies on: one
        end record, no zip64 records (whose counts and sizes JUCE's reader would cut to 16 and
        32 bits, silently dropping entries), a directory that holds exactly the entries it
        announces, the limits, and each entry's local header and data inside the archive.
    */
    juce::Result readDirectory (const juce::MemoryBlock& package, std::vector<PackageEntry>& entries)
    {
        const auto* bytes = static_cast<const juce::uint8*> (package.getData());
        const auto size = package.getSize();
        const auto damaged = [] (const juce::String& what) { return juce::Result::fail ("the package is damaged (" + what + ")"); };

        // The end record is the last thing in the file but for its comment.
        size_t end = 0;
        bool found = false;

        for (size_t back = endRecordSize; back <= juce::jmin (size, endRecordSize + 0xffff) && ! found; ++back)
        {
            end = size - back;
            found = read32 (bytes + end) == endRecordSignature && end + endRecordSize + read16 (bytes + end + 20) == size;
        }

        // No end record: no zip archive, which reads as a package without entries.
        if (! found)
            return juce::Result::ok();

        const auto count = read16 (bytes + end + 10);
        const auto directorySize = read32 (bytes + end + 12);
        const auto directoryOffset = read32 (bytes + end + 16);

        if ((end >= zip64LocatorSize && read32 (bytes + end - zip64LocatorSize) == zip64LocatorSignature)
            || count == zip64Count || directorySize == zip64Value || directoryOffset == zip64Value)
            return juce::Result::fail ("the package is a zip64 archive, which is not read");

        if (read16 (bytes + end + 4) != 0 || read16 (bytes + end + 6) != 0 || read16 (bytes + end + 8) != count)
            return juce::Result::fail ("the package is split into several parts");

        if (count > maxPackageEntries)
            return juce::Result::fail ("the package holds " + juce::String (count) + " entries, more than "
                                       + juce::String (maxPackageEntries));

        if ((size_t) directoryOffset + directorySize != end)
            return damaged ("its directory is not where the end record says");

        juce::int64 total = 0;
        size_t at = directoryOffset;

        for (int i = 0; i < count; ++i)
        {
            if (at + centralHeaderSize > end || read32 (bytes + at) != centralHeaderSignature)
                return damaged ("entry " + juce::String (i + 1) + " of its directory");

            const auto* h = bytes + at;
            const auto nameLength = read16 (h + 28), extraLength = read16 (h + 30), commentLength = read16 (h + 32);
            const auto next = at + centralHeaderSize + nameLength + extraLength + commentLength;

            if (next > end)
                return damaged ("entry " + juce::String (i + 1) + " of its directory");

            const auto* name = reinterpret_cast<const char*> (h + centralHeaderSize);

            if (! juce::CharPointer_UTF8::isValidString (name, nameLength))
                return juce::Result::fail ("an entry's name is not UTF-8 text");

            PackageEntry entry;
            entry.name = juce::String::fromUTF8 (name, nameLength);
            const auto flags = read16 (h + 8);
            entry.method = read16 (h + 10);
            entry.time = entryTime (read16 (h + 12), read16 (h + 14));
            entry.crc = read32 (h + 16);
            entry.packedSize = read32 (h + 20);
            entry.size = read32 (h + 24);
            entry.externalAttributes = read32 (h + 38);
            const auto headerOffset = read32 (h + 42);

            if (entry.packedSize == zip64Value || entry.size == zip64Value || headerOffset == zip64Value
                || read16 (h + 34) == zip64Count || hasZip64Field (h + centralHeaderSize + nameLength, extraLength))
                return juce::Result::fail ("the package is a zip64 archive, which is not read");

            if ((flags & flagEncrypted) != 0 || (entry.method != methodStored && entry.method != methodDeflated))
                return juce::Result::fail ("the entry \"" + entry.name + "\" is encrypted or compressed in a way that is not read");

            if (entry.size > ConfigFile::maxFileSize)
                return juce::Result::fail ("the entry \"" + entry.name + "\" is larger than 16 MB");

            if ((total += entry.size) > maxPackageBytes)
                return juce::Result::fail ("the package unpacks to more than " + juce::String (maxPackageBytes >> 20) + " MB");

            // The entry's data lies between its local header and the directory.
            const auto* local = bytes + headerOffset;

            if ((size_t) headerOffset + localHeaderSize > directoryOffset || read32 (local) != localHeaderSignature)
                return damaged ("the entry \"" + entry.name + "\"");

            entry.dataOffset = (juce::int64) headerOffset + (juce::int64) localHeaderSize + read16 (local + 26) + read16 (local + 28);

            if (entry.dataOffset + entry.packedSize > (juce::int64) directoryOffset)
                return damaged ("the entry \"" + entry.name + "\"");

            entries.push_back (std::move (entry));
            at = next;
        }

        if (at != end)
            return damaged ("its directory holds more than it announces");

        return juce::Result::ok();
    }

    /** The entry's content, unpacked and checked against its size and checksum. */
    juce::Result unpack (const juce::MemoryBlock& package, const PackageEntry& entry, juce::MemoryBlock& content)
    {
        const auto* packed = static_cast<const juce::uint8*> (package.getData()) + entry.dataOffset;
        content.setSize ((size_t) entry.size);
        bool complete = false;

        if (entry.method == methodStored)
        {
            complete = entry.packedSize == entry.size;

            if (complete)
                content.copyFrom (packed, 0, (size_t) entry.size);
        }
        else
        {
            z_stream stream {};

            if (inflateInit2 (&stream, -MAX_WBITS) != Z_OK)
                return juce::Result::fail ("the entry \"" + entry.name + "\" could not be unpacked");

            // One byte of room beyond the size: data that unpacks to more does not fit.
            juce::MemoryBlock room ((size_t) entry.size + 1);
            stream.next_in = const_cast<Bytef*> (packed);
            stream.avail_in = (uInt) entry.packedSize;
            stream.next_out = static_cast<Bytef*> (room.getData());
            stream.avail_out = (uInt) room.getSize();

            complete = inflate (&stream, Z_FINISH) == Z_STREAM_END && stream.total_out == (uLong) entry.size;
            inflateEnd (&stream);

            if (complete)
                content.copyFrom (room.getData(), 0, (size_t) entry.size);
        }

        const auto* data = static_cast<const Bytef*> (content.getData());

        if (! complete || crc32 (crc32 (0, nullptr, 0), data, (uInt) entry.size) != entry.crc)
            return juce::Result::fail ("the entry \"" + entry.name + "\" is damaged (its content does not match its checksum)");

        return juce::Result::ok();
    }

    /** Reads the package whole, within the size its limits allow. */
    juce::Result readPackage (const juce::File& package, juce::MemoryBlock& bytes)
    {
        // The directory, the headers and at most the unpacked size of stored data.
        constexpr juce::int64 maxPackageFileBytes = maxPackageBytes + (juce::int64 (4) << 20);

        if (! package.existsAsFile())
            return juce::Result::ok();

        if (package.getSize() > maxPackageFileBytes)
            return juce::Result::fail ("the package is larger than " + juce::String (maxPackageFileBytes >> 20) + " MB");

        juce::FileInputStream in (package);

        if (! in.openedOk() || in.readIntoMemoryBlock (bytes, (ssize_t) maxPackageFileBytes + 1) > (size_t) maxPackageFileBytes)
            return juce::Result::fail ("the package cannot be read");

        return juce::Result::ok();
    }

    /** Extracts the package's entries into the empty folder; the reason when one is refused or
        cannot be written. */
    juce::Result extract (const juce::File& package, const juce::File& folder, const std::function<void (double)>& progress)
    {
        juce::MemoryBlock bytes;
        std::vector<PackageEntry> entries;

        if (auto read = readPackage (package, bytes); read.failed())
            return read;

        if (auto directory = readDirectory (bytes, entries); directory.failed())
            return directory;

        for (size_t i = 0; i < entries.size(); ++i)
        {
            progress ((double) i / (double) entries.size());
            const auto& entry = entries[i];
            const auto& name = entry.name;
            const auto type = (entry.externalAttributes >> 28) & 0xf;

            if (type != typeNone && type != typeRegular && type != typeFolder)
                return juce::Result::fail ("the entry \"" + name + "\" is not a regular file");

            // Folders come with the files in them.
            if (name.endsWithChar ('/') || type == typeFolder)
            {
                if (const auto problem = problemWithName (name.dropLastCharacters (name.endsWithChar ('/') ? 1 : 0)); problem.isNotEmpty())
                    return juce::Result::fail (problem);
                continue;
            }

            if (const auto problem = problemWithName (name); problem.isNotEmpty())
                return juce::Result::fail (problem);

            const auto target = folder.getChildFile (name);

            if (! target.isAChildOf (folder))
                return juce::Result::fail ("the entry \"" + name + "\" points outside the package");

            if (target.exists() || ! target.getParentDirectory().createDirectory())
                return juce::Result::fail ("the entry \"" + name + "\" cannot be written");

            juce::MemoryBlock content;

            if (auto unpacked = unpack (bytes, entry, content); unpacked.failed())
                return unpacked;

            juce::FileOutputStream out (target, streamBufferSize);

            if (! out.openedOk() || ! out.write (content.getData(), content.getSize()))
                return juce::Result::fail ("the entry \"" + name + "\" could not be extracted");

            out.flush();

            if (! out.getStatus().wasOk())
                return juce::Result::fail ("the entry \"" + name + "\" could not be extracted");

            target.setLastModificationTime (entry.time);
        }

        return juce::Result::ok();
    }

    /** Why a configuration file of the package would not be read; empty when it would. The
        plug-in's own reader with its limits decides. */
    juce::String problemWithConfigFile (const juce::File& file)
    {
        juce::String problem;
        const auto root = ConfigFile::read (file, &problem);

        if (root != nullptr && ! ConfigFile::hasRootTag (*root))
            problem = "it is no settings file (its root is " + root->getTagName() + ")";

        return root != nullptr && problem.isEmpty() ? juce::String() : problem;
    }

    /** The folder a link names, followed to its end; the folder itself when it is no link. */
    juce::File followLinks (const juce::File& folder)
    {
        auto target = folder;

        for (int hops = 0; target.isSymbolicLink() && hops < maxLinkHops; ++hops)
            target = target.getLinkedTarget();

        return target;
    }
}

juce::File temporaryFolderFor (const juce::File& configFolder) { return sibling (configFolder, ".temp"); }
juce::File backupFolderFor (const juce::File& configFolder) { return sibling (configFolder, ".old"); }

juce::Array<std::pair<juce::File, juce::String>> collectFiles (const juce::File& folder)
{
    juce::Array<std::pair<juce::File, juce::String>> files;

    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFiles, juce::File::FollowSymlinks::no))
    {
        const auto& file = entry.getFile();

        // A link would put another place's content into the package.
        if (file.isSymbolicLink() || ! file.existsAsFile())
            continue;

        files.add ({ file, file.getRelativePathFrom (folder).replaceCharacter ('\\', '/') });
    }

    return files;
}

Notice exportPackage (const juce::File& configFolder, const juce::File& target)
{
    return exportPackage (configFolder, target, [] (const juce::File& file) -> std::unique_ptr<juce::OutputStream>
    {
        auto stream = std::make_unique<juce::FileOutputStream> (file, streamBufferSize);
        return stream->openedOk() ? std::move (stream) : nullptr;
    });
}

Notice exportPackage (const juce::File& configFolder, const juce::File& target,
                      const std::function<std::unique_ptr<juce::OutputStream> (const juce::File&)>& openOutput)
{
    if (! configFolder.getChildFile (settingsFileName).exists())
        return failure (noLocalDataTitle, noLocalDataText);

    juce::ZipFile::Builder builder;

    for (const auto& [file, relative] : collectFiles (configFolder))
        builder.addFile (file, 0, relative);

    // Written beside the chosen file and renamed over it once complete: the old file stays
    // whole until the new one is.
    juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);
    bool written = false;
    juce::String reason;

    if (auto out = openOutput (temporary.getFile()))
    {
        CheckedStream checked (*out);
        written = builder.writeToStream (checked, nullptr) && ! checked.failed;
        out->flush();

        // A file stream keeps the first error it met; the writer's result alone misses a failed flush.
        if (auto* file = dynamic_cast<juce::FileOutputStream*> (out.get()))
        {
            written = written && file->getStatus().wasOk();
            reason = file->getStatus().getErrorMessage();
        }
    }
    else
    {
        reason = "the file cannot be created";
    }

    if (! written || ! temporary.overwriteTargetFileWithTemporary())
    {
        temporary.deleteTemporaryFile();
        return failure (exportFailedTitle, "The local data package could not be written to " + target.getFullPathName()
                                               + (reason.isNotEmpty() ? " (" + reason + ")" : juce::String())
                                               + ". The chosen file was not changed.");
    }

    return { true, exportCompleteTitle, exportCompleteText };
}

Notice importPackage (const juce::File& package, const juce::File& configFolder, const juce::String& productFileName,
                      const std::function<void (double)>& progress)
{
    // Extracting is most of the work; the checks and the swap the rest.
    const auto tell = [&progress] (double done) { if (progress) progress (done); };

    // A linked configuration folder stays a link: the package goes into the folder it names,
    // and the folders of the swap lie beside that one, on its file system.
    const auto folder = followLinks (configFolder);
    const auto temporary = temporaryFolderFor (folder);
    const auto backup = backupFolderFor (configFolder);
    const auto setAside = sibling (folder, ".replaced");

    // Whatever an earlier import left behind is not part of this package.
    const auto cleanUp = [&] { temporary.deleteRecursively(); };
    cleanUp();

    if (folder.isSymbolicLink())
        return failure (importFailedTitle, "The local data package could not be imported: the folder "
                                               + configFolder.getFullPathName() + " is a loop of links. The previous local data is unchanged.");

    if (! temporary.createDirectory())
        return failure (unzipFailedTitle, juce::String (unzipFailedText) + " The folder " + temporary.getFullPathName()
                                              + " could not be created.");

    if (const auto extracted = extract (package, temporary, [&tell] (double done) { tell (0.7 * done); }); extracted.failed())
    {
        cleanUp();
        return failure (unzipFailedTitle, juce::String (unzipFailedText) + " Reason: " + extracted.getErrorMessage() + ".");
    }

    if (! temporary.getChildFile (settingsFileName).existsAsFile())
    {
        cleanUp();
        return failure (invalidPackageTitle, invalidPackageText);
    }

    // The files the plug-in reads must be readable by it, or the import would leave it on
    // defaults with the user's data out of reach.
    for (const auto& name : { juce::String (settingsFileName), productFileName })
    {
        const auto file = temporary.getChildFile (name);

        if (name.isEmpty() || (name != settingsFileName && ! file.exists()))
            continue;

        if (const auto problem = problemWithConfigFile (file); problem.isNotEmpty())
        {
            cleanUp();
            return failure (invalidPackageTitle, "The file " + name + " of the package cannot be read: " + problem
                                                     + ". The previous local data is unchanged.");
        }
    }

    tell (0.8);

    const auto importFailed = [&] (const juce::String& reason)
    {
        cleanUp();
        return failure (importFailedTitle, "The local data package could not be imported: " + reason
                                               + ". The previous local data is unchanged.");
    };

    const bool hadFolder = folder.isDirectory();

    if (hadFolder)
    {
        if (const auto copied = mergeInto (folder, backup); copied.failed())
            return importFailed (copied.getErrorMessage());

        tell (0.9);
        setAside.deleteRecursively();

        if (! folder.moveFileTo (setAside))
            return importFailed ("the folder " + folder.getFullPathName() + " could not be moved aside");
    }

    if (! temporary.moveFileTo (folder))
    {
        if (hadFolder)
            setAside.moveFileTo (folder);

        return importFailed ("the new folder could not be moved to " + folder.getFullPathName());
    }

    setAside.deleteRecursively();
    cleanUp();
    tell (1.0);
    return { true, importCompleteTitle, importCompleteText };
}

Notice deleteFolder (const juce::File& configFolder)
{
    if (configFolder.exists() && ! configFolder.deleteRecursively (false))
        return failure (deleteFailedTitle, "Some of the local data in " + configFolder.getFullPathName() + " could not be deleted.");

    return { true, deletedTitle, deletedText, false };
}
}
