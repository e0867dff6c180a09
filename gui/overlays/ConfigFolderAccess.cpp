#include "gui/overlays/ConfigFolderAccess.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace
{
    constexpr const char* probeName = ".tmp";

    /** Closes a descriptor when it goes out of scope. */
    struct Descriptor
    {
        explicit Descriptor (int d) : fd (d) {}
        ~Descriptor() { if (fd >= 0) ::close (fd); }
        Descriptor (const Descriptor&) = delete;
        Descriptor& operator= (const Descriptor&) = delete;
        int fd;
    };

    bool sameObject (const struct stat& a, const struct stat& b)
    {
        return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
    }

    /** Adds the owner's write bit to an open folder or file of the user's own. */
    void addOwnerWrite (int fd, const struct stat& info, uid_t user)
    {
        if (info.st_uid == user && (info.st_mode & S_IWUSR) == 0)
            ::fchmod (fd, (info.st_mode & 07777) | S_IWUSR);
    }

    /** The names in an open folder, "." and ".." left out. */
    std::vector<std::string> entriesOf (int folderFd)
    {
        std::vector<std::string> names;
        const int listFd = ::dup (folderFd);

        if (listFd < 0)
            return names;

        auto* listing = ::fdopendir (listFd);

        if (listing == nullptr)
        {
            ::close (listFd);
            return names;
        }

        while (auto* entry = ::readdir (listing))
        {
            const std::string name (entry->d_name);

            if (name != "." && name != "..")
                names.push_back (name);
        }

        ::closedir (listing);
        return names;
    }

    /** Walks an open folder. Every step goes from an open descriptor to a name in it, with
        links refused (O_NOFOLLOW) and the opened object checked against what was looked at, so
        a link swapped in meanwhile is never followed. */
    void makeTreeWritable (int folderFd, uid_t user, int depth)
    {
        struct stat folderInfo {};

        if (::fstat (folderFd, &folderInfo) != 0)
            return;

        addOwnerWrite (folderFd, folderInfo, user);

        if (depth >= ConfigFolderAccess::maxDepth)
            return;

        for (const auto& name : entriesOf (folderFd))
        {
            struct stat seen {};

            if (::fstatat (folderFd, name.c_str(), &seen, AT_SYMLINK_NOFOLLOW) != 0)
                continue;

            const bool isFolder = S_ISDIR (seen.st_mode);

            // Only folders and plain files: opening a pipe or a device could block or act.
            if (! isFolder && ! S_ISREG (seen.st_mode))
                continue;

            const int flags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (isFolder ? O_DIRECTORY : 0);
            const Descriptor child (::openat (folderFd, name.c_str(), flags));
            struct stat opened {};

            if (child.fd < 0 || ::fstat (child.fd, &opened) != 0 || ! sameObject (seen, opened))
                continue;

            if (isFolder)
                makeTreeWritable (child.fd, user, depth + 1);
            else
                addOwnerWrite (child.fd, opened, user);
        }
    }
}

//==================================================================================================

bool ConfigFolderAccess::System::hasWriteAccess (const juce::File& folder)
{
    const auto path = folder.getFullPathName();
    struct stat info {};

    if (::stat (path.toRawUTF8(), &info) != 0 || ! S_ISDIR (info.st_mode))
        return false;

    if (info.st_uid == currentUser() && (info.st_mode & S_IWUSR) == 0)
        return false;

    return ::access (path.toRawUTF8(), W_OK) == 0;
}

void ConfigFolderAccess::System::makeWritable (const juce::File& folder)
{
    // A linked configuration folder is not ours to change: it may point anywhere.
    const Descriptor top (::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));

    if (top.fd >= 0)
        makeTreeWritable (top.fd, currentUser(), 0);
}

bool ConfigFolderAccess::System::probe (const juce::File& folder)
{
    if (! folder.isDirectory())
        folder.createDirectory();

    // The folder itself may be a link (users keep their settings elsewhere); the probe file in
    // it never is.
    const Descriptor dir (::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));

    if (dir.fd < 0)
        return false;

    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::openat (dir.fd, probeName, flags, 0600);

    if (fd < 0 && errno == EEXIST)
    {
        ::unlinkat (dir.fd, probeName, 0);
        fd = ::openat (dir.fd, probeName, flags, 0600);
    }

    if (fd < 0)
        return false;

    ::close (fd);
    ::unlinkat (dir.fd, probeName, 0);
    return true;
}

std::optional<uid_t> ConfigFolderAccess::System::ownerOf (const juce::File& folder)
{
    struct stat info {};

    if (::stat (folder.getFullPathName().toRawUTF8(), &info) != 0)
        return std::nullopt;

    return info.st_uid;
}

uid_t ConfigFolderAccess::System::currentUser()
{
    return ::getuid();
}

std::optional<juce::String> ConfigFolderAccess::System::userName (uid_t user)
{
    struct passwd entry {};
    struct passwd* found = nullptr;
    std::vector<char> buffer (16384);

    if (::getpwuid_r (user, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr)
        return std::nullopt;

    return juce::String::fromUTF8 (found->pw_name);
}

//==================================================================================================

ConfigFolderAccess::AlertMessages::AlertMessages (juce::String titleToUse, std::shared_ptr<UrlLauncher> launcherToUse)
    : title (std::move (titleToUse)), launcher (std::move (launcherToUse))
{
}

void ConfigFolderAccess::AlertMessages::warn (const juce::String& text, std::function<void()> afterOk)
{
    const auto options = juce::MessageBoxOptions().withIconType (juce::MessageBoxIconType::WarningIcon)
                                                  .withTitle (title)
                                                  .withMessage (text)
                                                  .withButton ("OK");

    juce::AlertWindow::showAsync (options, [afterOk] (int)
    {
        if (afterOk)
            afterOk();
    });
}

void ConfigFolderAccess::AlertMessages::showFolder (const juce::File& folder)
{
    if (launcher != nullptr)
        launcher->showFolder (folder);
}

//==================================================================================================

juce::String ConfigFolderAccess::foreignOwnerText (const juce::String& owner, const juce::String& current,
                                                   const juce::String& folderPath)
{
    // The plug-in never runs a privileged command: the text says who can make the change.
    return "Warning: The config directory is currently owned by '" + owner + "'. To function properly, the owner should be '"
         + current + "'. Only '" + owner + "' or an administrator can change that, for example with:\n"
         + "sudo chown -R " + current + " \"" + juce::File (folderPath).getFullPathName() + "\"\n"
         + "Press 'OK' to show the folder.";
}

juce::String ConfigFolderAccess::noWriteAccessText (const juce::String& folderPath)
{
    return "Can't get write access to config directory: " + folderPath + "\n" + "Please verify the access rights for your computer user.";
}

bool ConfigFolderAccess::tryToWrite (const juce::File& folder, System& system)
{
    if (! system.hasWriteAccess (folder))
        system.makeWritable (folder);

    return system.probe (folder);
}

void ConfigFolderAccess::run (const juce::String& folderPath, std::shared_ptr<System> system, std::shared_ptr<Messages> messages)
{
    const juce::File folder (folderPath);

    if (tryToWrite (folder, *system))
        return;

    const auto owner = system->ownerOf (folder);

    if (owner.has_value())
    {
        const auto ownerName = system->userName (*owner);
        const auto currentName = system->userName (system->currentUser());

        // Only the owner (or an administrator) can hand the folder over: the user is told whose
        // it is and shown the folder, once this warning is dismissed.
        if (ownerName.has_value() && currentName.has_value() && *ownerName != *currentName)
        {
            messages->warn (foreignOwnerText (*ownerName, *currentName, folderPath),
                            [folderPath, system, messages] { retryForeign (folderPath, *system, *messages); });
            return;
        }
    }

    retry (folderPath, *system, *messages);
}

void ConfigFolderAccess::retry (const juce::String& folderPath, System& system, Messages& messages)
{
    const juce::File folder (folderPath);

    if (tryToWrite (folder, system))
        return;

    messages.warn (noWriteAccessText (folderPath), nullptr);
    messages.showFolder (folder);
}

void ConfigFolderAccess::retryForeign (const juce::String& folderPath, System& system, Messages& messages)
{
    const juce::File folder (folderPath);

    // The warning already said what is wrong and what to do; a second box would say less.
    if (! tryToWrite (folder, system))
        messages.showFolder (folder);
}
