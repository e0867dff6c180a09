#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

/**
    The local data package: the whole configuration folder as a zip archive, exported to a file
    the user chose and imported from one, with the folder that was replaced kept beside it.

    The operations take the folders and files they work on, so that they run without choosers
    and without the user's real folder; each answers with the notice the user is shown.
*/
namespace LocalData
{
    /** A notice: a title and a text. */
    struct Notice
    {
        bool succeeded = false;
        juce::String title, text;
        /** False for the deletion's notice: the settings it would belong to are gone, so it
            stands alone with the framework's own button. */
        bool belongsToDialog = true;
    };

    /** The folders beside the configuration folder. */
    juce::File temporaryFolderFor (const juce::File& configFolder);   ///< "Orvane.temp"
    juce::File backupFolderFor (const juce::File& configFolder);      ///< "Orvane.old"

    /** Every regular file below the folder (hidden ones included, links left out), with its path
        relative to the folder, "/" between folder names. */
    juce::Array<std::pair<juce::File, juce::String>> collectFiles (const juce::File& folder);

    /**
        Writes the package of the configuration folder to target. The archive is written to a
        temporary file beside target and renamed over it only when every byte was written, so a
        failed export leaves an existing target as it was.
    */
    Notice exportPackage (const juce::File& configFolder, const juce::File& target);

    /** exportPackage with the stream the archive is written through (given the temporary file);
        tests use it to make the writing fail. */
    Notice exportPackage (const juce::File& configFolder, const juce::File& target,
                          const std::function<std::unique_ptr<juce::OutputStream> (const juce::File&)>& openOutput);

    /** A package holds the folder's few files: more entries than this are refused unread. */
    inline constexpr int maxPackageEntries = 256;
    /** The most a package may unpack to, all entries together; each entry may hold at most
        what the plug-in reads of a configuration file. */
    inline constexpr juce::int64 maxPackageBytes = juce::int64 (64) << 20;

    /**
        Replaces the configuration folder with the package's content.

        The package is read whole (within its limits) and its zip directory checked: no zip64
        records, no more than maxPackageEntries entries, none larger than a configuration file
        may be, maxPackageBytes in all, every entry's checksum right. It is extracted into a
        freshly emptied temporary folder, entry by entry: only regular files with relative
        names that stay inside it (no absolute names, no "..", no links); it must hold
        "global.conf" at its top, and that file and the product file (when given and present)
        must be read by the plug-in's own reader. The current folder is copied into the backup
        folder (earlier backups' other files stay), then set aside by a rename, the extracted
        folder renamed into its place, and only then the set-aside folder removed. A step that
        fails leaves the configuration folder as it was and says why. A configuration folder
        that is a link keeps it: the folder it names is replaced. progress, when given, is told
        the share of the work done (0 to 1) as it goes, from the thread the import runs on.
    */
    Notice importPackage (const juce::File& package, const juce::File& configFolder,
                          const juce::String& productFileName = {},
                          const std::function<void (double)>& progress = {});

    /** Deletes the configuration folder with everything in it. */
    Notice deleteFolder (const juce::File& configFolder);

    /** Texts of the notices. */
    inline constexpr const char* importCompleteTitle = "Local data import complete";
    inline constexpr const char* importCompleteText = "The local data package has been imported. Note that the previous local "
                                                      "data is kept in the folder \"Orvane.old\" beside the config folder, "
                                                      "from where it can be copied back.";
    inline constexpr const char* unzipFailedTitle = "Opening file failed";
    inline constexpr const char* unzipFailedText = "Failed to unzip the provided file.";
    inline constexpr const char* invalidPackageTitle = "Invalid local data package";
    inline constexpr const char* invalidPackageText = "The file doesn't appear to be a valid local data package. Only packages "
                                                      "created via the export function can be imported.";
    inline constexpr const char* importFailedTitle = "Local data import failed";
    inline constexpr const char* noLocalDataTitle = "Can't find local data";
    inline constexpr const char* noLocalDataText = "Error: Invalid local data structure.";
    inline constexpr const char* exportCompleteTitle = "Local data export complete";
    inline constexpr const char* exportCompleteText = "The local data package has been exported.";
    inline constexpr const char* exportFailedTitle = "Local data export failed";
    inline constexpr const char* deletedTitle = "Local data deleted";
    inline constexpr const char* deletedText = "Local data has been deleted.";
    inline constexpr const char* deleteFailedTitle = "Deleting local data failed";
}
