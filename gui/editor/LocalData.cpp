#include "gui/editor/LocalData.h"

namespace LocalData
{
namespace
{
    constexpr const char* settingsFileName = "global.conf";
    constexpr int streamBufferSize = 16384;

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

    /** Extracts the archive's entries into the empty folder; the reason when one is refused or
        cannot be written. */
    juce::Result extract (juce::ZipFile& zip, const juce::File& folder)
    {
        for (int i = 0; i < zip.getNumEntries(); ++i)
        {
            const auto& entry = *zip.getEntry (i);
            const auto name = entry.filename;
            const auto type = (entry.externalFileAttributes >> 28) & 0xf;

            if (entry.isSymbolicLink || (type != typeNone && type != typeRegular && type != typeFolder))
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

            std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (i));
            juce::FileOutputStream out (target, streamBufferSize);

            if (in == nullptr || ! out.openedOk())
                return juce::Result::fail ("the entry \"" + name + "\" cannot be read or written");

            if (out.writeFromInputStream (*in, -1) != entry.uncompressedSize || ! out.getStatus().wasOk())
                return juce::Result::fail ("the entry \"" + name + "\" could not be extracted");

            out.flush();

            if (! out.getStatus().wasOk())
                return juce::Result::fail ("the entry \"" + name + "\" could not be extracted");

            target.setLastModificationTime (entry.fileTime);
        }

        return juce::Result::ok();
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

Notice importPackage (const juce::File& package, const juce::File& configFolder)
{
    const auto temporary = temporaryFolderFor (configFolder);
    const auto backup = backupFolderFor (configFolder);
    const auto setAside = sibling (configFolder, ".replaced");

    // Whatever an earlier import left behind is not part of this package.
    const auto cleanUp = [&] { temporary.deleteRecursively(); };
    cleanUp();

    if (! temporary.createDirectory())
        return failure (unzipFailedTitle, juce::String (unzipFailedText) + " The folder " + temporary.getFullPathName()
                                              + " could not be created.");

    {
        juce::ZipFile zip (package);

        if (const auto extracted = extract (zip, temporary); extracted.failed())
        {
            cleanUp();
            return failure (unzipFailedTitle, juce::String (unzipFailedText) + " Reason: " + extracted.getErrorMessage() + ".");
        }
    }

    if (! temporary.getChildFile (settingsFileName).existsAsFile())
    {
        cleanUp();
        return failure (invalidPackageTitle, invalidPackageText);
    }

    const auto importFailed = [&] (const juce::String& reason)
    {
        cleanUp();
        return failure (importFailedTitle, "The local data package could not be imported: " + reason
                                               + ". The previous local data is unchanged.");
    };

    const bool hadFolder = configFolder.isDirectory();

    if (hadFolder)
    {
        if (const auto copied = mergeInto (configFolder, backup); copied.failed())
            return importFailed (copied.getErrorMessage());

        setAside.deleteRecursively();

        if (! configFolder.moveFileTo (setAside))
            return importFailed ("the folder " + configFolder.getFullPathName() + " could not be moved aside");
    }

    if (! temporary.moveFileTo (configFolder))
    {
        if (hadFolder)
            setAside.moveFileTo (configFolder);

        return importFailed ("the new folder could not be moved to " + configFolder.getFullPathName());
    }

    setAside.deleteRecursively();
    cleanUp();
    return { true, importCompleteTitle, importCompleteText };
}

Notice deleteFolder (const juce::File& configFolder)
{
    if (configFolder.exists() && ! configFolder.deleteRecursively (false))
        return failure (deleteFailedTitle, "Some of the local data in " + configFolder.getFullPathName() + " could not be deleted.");

    return { true, deletedTitle, deletedText, false };
}
}
