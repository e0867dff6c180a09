#pragma once

#include "gui/editor/UrlLauncher.h"

#include <functional>
#include <memory>
#include <optional>

#include <sys/types.h>

/**
    Makes sure that the maker's configuration folder can be written, so that settings and
    presets are saved: each time the settings dialog opens it tries to create a probe file in the
    folder, lets the current user write what is the user's own, and when the folder stays
    unwritable says so and shows the folder.

    No privileged helper is ever run and no command line is ever built from the folder's path or
    a user's name: a folder that belongs to another user is named in a warning and shown in the
    file browser, and the user repairs it. Write permission is only ever added for the owner, and
    never through a symbolic link.
*/
class ConfigFolderAccess
{
public:
    /** What the check needs of the operating system. Each operation can be replaced by a test
        (tests do not run as another user). */
    struct System
    {
        virtual ~System() = default;

        /** True when the folder exists and the current user may create files in it; a folder
            of the user's own without the owner's write permission counts as not writable even
            where the system would let the user write (as an administrator). */
        virtual bool hasWriteAccess (const juce::File& folder);

        /** Adds the owner's write permission to the folder and to every folder and file below it
            that the current user owns. A symbolic link is never followed: a linked folder or
            file, and everything reached through one, is left alone. */
        virtual void makeWritable (const juce::File& folder);

        /** Creates the folder when it is missing, then creates and deletes the probe file ".tmp"
            in it; true when that worked. A stale ".tmp" is removed first (a link is removed
            itself, never followed). */
        virtual bool probe (const juce::File& folder);

        /** The folder's owner; none when its status cannot be read. */
        virtual std::optional<uid_t> ownerOf (const juce::File& folder);

        /** The process's real user id. */
        virtual uid_t currentUser();

        /** The login name of a user id; none when the user has no entry. */
        virtual std::optional<juce::String> userName (uid_t user);
    };

    /** How the check speaks to the user. */
    struct Messages
    {
        virtual ~Messages() = default;

        /** A warning with one "OK" button; afterOk (when given) runs once it is dismissed. */
        virtual void warn (const juce::String& text, std::function<void()> afterOk) = 0;

        /** Shows the folder in the user's file browser. */
        virtual void showFolder (const juce::File& folder) = 0;
    };

    /** The warnings as message boxes titled with the product's name, the folder shown through
        the launcher. */
    class AlertMessages : public Messages
    {
    public:
        AlertMessages (juce::String title, std::shared_ptr<UrlLauncher> launcher);
        void warn (const juce::String& text, std::function<void()> afterOk) override;
        void showFolder (const juce::File& folder) override;

    private:
        juce::String title;
        std::shared_ptr<UrlLauncher> launcher;
    };

    /** Runs the check on the folder whose path is given as the messages show it (the maker
        folder's path ends with a separator). When a warning waits for the user, the rest of
        the check runs after it is dismissed, from the message loop; the system and the
        messages are kept alive until then. */
    static void run (const juce::String& folderPath, std::shared_ptr<System> system, std::shared_ptr<Messages> messages);

    /** The warning about a folder that belongs to another user: what only that user or an
        administrator can do about it, and that OK shows the folder. */
    static juce::String foreignOwnerText (const juce::String& owner, const juce::String& current,
                                          const juce::String& folderPath);

    /** The warning about a folder that stays unwritable. */
    static juce::String noWriteAccessText (const juce::String& folderPath);

    /** Folders below the configuration folder deeper than this are left as they are. */
    static constexpr int maxDepth = 32;

private:
    /** Makes the folder writable when it is not, then probes it. */
    static bool tryToWrite (const juce::File& folder, System& system);
    /** The second attempt, and the warning when it fails too. */
    static void retry (const juce::String& folderPath, System& system, Messages& messages);
    /** After the foreign-owner warning: a second attempt (the owner may have been changed while
        the warning was open), and the folder shown when it fails. */
    static void retryForeign (const juce::String& folderPath, System& system, Messages& messages);
};
