// The configuration folder's access check: what it changes on disk (owner write bits only,
// never through a link) and what it tells the user.
#include "GuiTestSupport.h"
#include "gui/overlays/ConfigFolderAccess.h"
#include "tests/framework/TempFolders.h"

#include <gtest/gtest.h>

#include <map>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
    // Reads the mode with lstat, so for a symbolic link it reports the link's own bits and not its
    // target's. The 07777 mask keeps the permission, setuid, setgid and sticky bits and drops the
    // file-type bits.
    mode_t modeOf (const juce::File& f)
    {
        // Zero-initialised, so if lstat fails the result is 0 rather than garbage.
        struct stat info {};
        ::lstat (f.getFullPathName().toRawUTF8(), &info);
        return info.st_mode & 07777;
    }

    void setMode (const juce::File& f, mode_t mode)
    {
        ASSERT_EQ (::chmod (f.getFullPathName().toRawUTF8(), mode), 0) << f.getFullPathName();
    }

    // The link is created at the second path and points at the first.
    void makeLink (const juce::File& target, const juce::File& link)
    {
        ASSERT_EQ (::symlink (target.getFullPathName().toRawUTF8(), link.getFullPathName().toRawUTF8()), 0);
    }

    /** A file with content, at a mode. */
    juce::File fileAt (const juce::File& f, mode_t mode)
    {
        // Creating the parent lets one call build nested paths such as sub/secret.conf.
        f.getParentDirectory().createDirectory();
        // The text "keep" is what the probe case later reads back to prove a link's target was not
        // overwritten.
        f.replaceWithText ("keep");
        ::chmod (f.getFullPathName().toRawUTF8(), mode);
        return f;
    }

    /** Restores write permission below a folder, so the scratch folder can be deleted. */
    struct Unlock
    {
        explicit Unlock (juce::File f) : folder (std::move (f)) {}
        // Runs before the TempFolder is destroyed, because it is declared after it. The folder is
        // reopened first so the iterator can list it. Links are skipped because chmod follows them
        // and would change whatever they point at.
        ~Unlock()
        {
            ::chmod (folder.getFullPathName().toRawUTF8(), 0755);
            for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFilesAndDirectories))
                if (! entry.getFile().isSymbolicLink())
                    ::chmod (entry.getFile().getFullPathName().toRawUTF8(), 0755);
        }
        juce::File folder;
    };

    /** The messages the check would show, in order. */
    struct RecordedMessages : ConfigFolderAccess::Messages
    {
        // The callback is only queued here; nothing runs until pressOk, which lets a case check
        // the state while a warning is still open.
        void warn (const juce::String& text, std::function<void()> afterOk) override
        {
            log.add ("warn: " + text);
            pending.push_back (std::move (afterOk));
        }

        void showFolder (const juce::File& folder) override { log.add ("show: " + folder.getFullPathName()); }

        /** Presses OK on the oldest box still open. */
        void pressOk()
        {
            // This fatal assertion leaves the helper early when no box is waiting to be dismissed.
            ASSERT_FALSE (pending.empty());
            auto next = std::move (pending.front());
            // The entry is removed before the callback runs, so a callback that warns again adds a
            // new entry without disturbing this one.
            pending.erase (pending.begin());
            if (next)
                next();
        }

        juce::StringArray log;
        std::vector<std::function<void()>> pending;
    };

    /** A system whose answers a case sets: the folder never becomes writable, and users are who
        the case says (tests do not run as another user). */
    struct FakeSystem : ConfigFolderAccess::System
    {
        // This always reports no access and records each call. Together with makeWritable and
        // probe, the joined calls show how many attempts ran and in what order.
        bool hasWriteAccess (const juce::File&) override { calls.add ("access"); return false; }
        void makeWritable (const juce::File&) override { calls.add ("chmod"); }
        // This is the only answer a case can switch. Setting writable to true lets a later attempt
        // succeed.
        bool probe (const juce::File&) override { calls.add ("probe"); return writable; }
        // nullopt stands for an owner that could not be read, as in the "unreadable" case.
        std::optional<uid_t> ownerOf (const juce::File&) override { return owner; }
        // Fixed at 1000, the uid the cases map to "me".
        uid_t currentUser() override { return 1000; }
        std::optional<juce::String> userName (uid_t user) override
        {
            const auto found = names.find (user);
            // A uid absent from names yields nullopt, which is how the cases model a user or owner
            // without an entry.
            return found != names.end() ? std::optional<juce::String> (found->second) : std::nullopt;
        }

        std::optional<uid_t> owner;
        std::map<uid_t, juce::String> names;
        juce::StringArray calls;
        bool writable = false;
    };

    /** The real system, but acting as a user who owns nothing. */
    struct StrangerSystem : ConfigFolderAccess::System
    {
        // getuid() + 1 never equals the uid that created the scratch files, so every ownership
        // check fails. All other answers come from the real base System.
        uid_t currentUser() override { return ::getuid() + 1; }
    };
}

// Only the owner write bit (0200) is added and the group and other bits are kept. For example 0550
// becomes 0750, 0444 becomes 0644, 0555 becomes 0755 and 0400 becomes 0600.
TEST (ConfigFolderAccess, OnlyTheOwnersWriteBitIsAddedThroughTheWholeTree)
{
    TempFolder scratch;
    const auto folder = scratch.get().getChildFile ("Orvane");
    const auto file = fileAt (folder.getChildFile ("global.conf"), 0444);
    const auto secret = fileAt (folder.getChildFile ("sub/secret.conf"), 0400);
    const auto deep = folder.getChildFile ("sub");
    setMode (deep, 0555);
    setMode (folder, 0550);
    // Declared after every setMode call, so it runs before scratch tries to delete the read-only
    // tree.
    Unlock unlock (folder);

    ConfigFolderAccess::System system;
    // The folder starts at 0550, so its owner cannot write yet.
    EXPECT_FALSE (system.hasWriteAccess (folder));
    system.makeWritable (folder);

    EXPECT_EQ (modeOf (folder), 0750u);
    EXPECT_EQ (modeOf (file), 0644u);
    EXPECT_EQ (modeOf (deep), 0755u);
    EXPECT_EQ (modeOf (secret), 0600u);
    EXPECT_TRUE (system.hasWriteAccess (folder));
}

TEST (ConfigFolderAccess, NothingIsChangedThroughALink)
{
    TempFolder scratch;
    const auto elsewhere = scratch.get().getChildFile ("elsewhere");
    const auto outsideFile = fileAt (elsewhere.getChildFile ("outside.conf"), 0444);
    setMode (elsewhere, 0555);
    Unlock unlock (elsewhere);

    // The configuration folder itself a link: left alone.
    const auto linkedFolder = scratch.get().getChildFile ("Linked");
    // linkedFolder is itself the link and is passed directly to makeWritable below.
    makeLink (elsewhere, linkedFolder);

    // A real folder holding links to a folder and to a file outside it.
    const auto folder = scratch.get().getChildFile ("Orvane");
    folder.createDirectory();
    makeLink (elsewhere, folder.getChildFile ("toFolder"));
    makeLink (outsideFile, folder.getChildFile ("toFile.conf"));
    setMode (folder, 0555);
    Unlock unlockFolder (folder);

    ConfigFolderAccess::System system;
    system.makeWritable (linkedFolder);
    system.makeWritable (folder);

    // Both link targets keep their read-only modes, so makeWritable followed neither the links
    // inside the folder nor the folder link itself.
    EXPECT_EQ (modeOf (elsewhere), 0555u);
    EXPECT_EQ (modeOf (outsideFile), 0444u);
    // The real folder still gains its owner write bit, from 0555 to 0755.
    EXPECT_EQ (modeOf (folder), 0755u);
}

TEST (ConfigFolderAccess, WhatTheUserDoesNotOwnIsLeftAlone)
{
    TempFolder scratch;
    const auto folder = scratch.get().getChildFile ("Orvane");
    const auto file = fileAt (folder.getChildFile ("global.conf"), 0444);
    setMode (folder, 0555);
    Unlock unlock (folder);

    StrangerSystem stranger;
    stranger.makeWritable (folder);

    // Both modes stay unchanged because the acting user does not own either entry.
    EXPECT_EQ (modeOf (folder), 0555u);
    EXPECT_EQ (modeOf (file), 0444u);
}

TEST (ConfigFolderAccess, TheProbeCreatesAMissingFolderAndLeavesNoFileBehind)
{
    TempFolder scratch;
    const auto folder = scratch.get().getChildFile ("Orvane");
    ConfigFolderAccess::System system;

    // The folder does not exist beforehand; the probe creates it and still reports success.
    EXPECT_TRUE (system.probe (folder));
    EXPECT_TRUE (folder.isDirectory());
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 0);

    // A stale probe that is a link goes itself; what it points at stays.
    const auto target = fileAt (scratch.get().getChildFile ("target.txt"), 0644);
    // A leftover ".tmp" link stands where the probe writes its file.
    makeLink (target, folder.getChildFile (".tmp"));
    EXPECT_TRUE (system.probe (folder));
    // The target still reads "keep", so the probe removed the link instead of writing through it.
    EXPECT_EQ (target.loadFileAsString(), "keep");
    EXPECT_FALSE (folder.getChildFile (".tmp").isSymbolicLink());
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 0);
}

TEST (ConfigFolderAccess, WritableReadOnlyAndMissingFoldersEndSilently)
{
    TempFolder scratch;
    const auto writable = scratch.get().getChildFile ("writable");
    writable.createDirectory();
    const auto readOnly = scratch.get().getChildFile ("readOnly");
    readOnly.createDirectory();
    setMode (readOnly, 0555);
    Unlock unlock (readOnly);
    const auto missing = scratch.get().getChildFile ("missing");

    for (const auto& folder : { writable, readOnly, missing })
    {
        auto messages = std::make_shared<RecordedMessages>();
        // The path is passed as a string with a trailing slash; the slash does not stop the folder
        // from being created or fixed.
        ConfigFolderAccess::run (folder.getFullPathName() + "/", std::make_shared<ConfigFolderAccess::System>(), messages);

        // On failure the message names the folder and the joined log.
        EXPECT_TRUE (messages->log.isEmpty()) << folder.getFileName() << ": " << messages->log.joinIntoString ("|");
        EXPECT_TRUE (folder.isDirectory());
        EXPECT_FALSE (folder.getChildFile (".tmp").exists());
    }

    // Writable for its owner, and for nobody else.
    EXPECT_EQ (modeOf (readOnly), 0755u);
}

TEST (ConfigFolderAccess, AnUnwritableFolderIsExplainedAndShown)
{
    // The trailing slash stays in the noAccess text but is dropped from the shown folder and from
    // the chown command.
    const juce::String path = "/config/Orvane/";
    const juce::String foreign = "Warning: The config directory is currently owned by 'visitor'. To function properly, "
                                 "the owner should be 'me'. Only 'visitor' or an administrator can change that, for example with:\n"
                                 "sudo chown -R me \"/config/Orvane\"\n"
                                 "Press 'OK' to show the folder.";
    const juce::String noAccess = "Can't get write access to config directory: /config/Orvane/\n"
                                  "Please verify the access rights for your computer user.";

    const struct Case
    {
        const char* name;
        std::optional<uid_t> owner;
        std::map<uid_t, juce::String> names;
        juce::StringArray beforeOk;   // what shows before anything is pressed
        juce::StringArray afterOk;    // and after OK on the first box
    } cases[] =
    {
        { "another user's", 2000, { { 1000, "me" }, { 2000, "visitor" } },
          { "warn: " + foreign },
          { "warn: " + foreign, "show: /config/Orvane" } },
        { "the user's own", 1000, { { 1000, "me" } },
          { "warn: " + noAccess, "show: /config/Orvane" }, {} },
        { "an owner without an entry", 2000, { { 1000, "me" } },
          { "warn: " + noAccess, "show: /config/Orvane" }, {} },
        { "a user without an entry", 2000, { { 2000, "visitor" } },
          { "warn: " + noAccess, "show: /config/Orvane" }, {} },
        { "unreadable", std::nullopt, { { 1000, "me" } },
          { "warn: " + noAccess, "show: /config/Orvane" }, {} },
    };

    for (const auto& c : cases)
    {
        // A fresh FakeSystem per case keeps the recorded calls from building up across cases.
        auto system = std::make_shared<FakeSystem>();
        system->owner = c.owner;
        system->names = c.names;
        auto messages = std::make_shared<RecordedMessages>();

        ConfigFolderAccess::run (path, system, messages);
        EXPECT_EQ (messages->log, c.beforeOk) << c.name;

        if (c.afterOk.isEmpty())
        {
            // Nothing waits for the user: both attempts are over.
            EXPECT_EQ (system->calls.joinIntoString (","), "access,chmod,probe,access,chmod,probe") << c.name;
            continue;
        }

        // The second attempt waits for the warning to be dismissed.
        EXPECT_EQ (system->calls.joinIntoString (","), "access,chmod,probe") << c.name;
        messages->pressOk();
        EXPECT_EQ (messages->log, c.afterOk) << c.name;
        EXPECT_EQ (system->calls.joinIntoString (","), "access,chmod,probe,access,chmod,probe") << c.name;
    }

    // The owner was changed while the warning was open: OK finds the folder writable and shows nothing.
    auto system = std::make_shared<FakeSystem>();
    system->owner = 2000;
    system->names = { { 1000, "me" }, { 2000, "visitor" } };
    auto messages = std::make_shared<RecordedMessages>();
    ConfigFolderAccess::run (path, system, messages);
    // The folder becomes writable while the warning is open. The second attempt's probe then
    // succeeds, so neither the noAccess warning nor the folder appears.
    system->writable = true;
    messages->pressOk();
    EXPECT_EQ (messages->log, juce::StringArray { "warn: " + foreign });
}

TEST (ConfigFolderAccess, WarningsAreMessageBoxesAndTheFolderGoesToTheLauncher)
{
    if (! guitest::ensureWindowManager())
        GTEST_SKIP() << "message boxes are desktop windows";

    struct RecordingLauncher : UrlLauncher
    {
        bool openLink (const juce::String& link) override { opened.add ("link " + link); return true; }
        bool showFolder (const juce::File& folder) override { opened.add ("folder " + folder.getFullPathName()); return true; }
        juce::StringArray opened;
    };

    auto launcher = std::make_shared<RecordingLauncher>();
    // The title given here becomes the alert window's name, checked below.
    ConfigFolderAccess::AlertMessages messages ("QVZ Vantel", launcher);
    bool dismissed = false;
    messages.warn ("Something is wrong.", [&] { dismissed = true; });

    juce::AlertWindow* alert = nullptr;
    // The box is opened asynchronously, so the test polls until it becomes the modal component.
    ASSERT_TRUE (guitest::waitUntil ([&]
    {
        alert = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
        return alert != nullptr;
    }));
    EXPECT_EQ (alert->getName(), "QVZ Vantel");
    EXPECT_EQ (alert->getAlertType(), juce::MessageBoxIconType::WarningIcon);
    ASSERT_EQ (alert->getNumButtons(), 1);
    // The callback must not run while the box is still open.
    EXPECT_FALSE (dismissed);

    // The assertion above ensures there is one button, so this clicks exactly that OK.
    for (auto* child : alert->getChildren())
        if (auto* ok = dynamic_cast<juce::TextButton*> (child))
            ok->triggerClick();

    EXPECT_TRUE (guitest::waitUntil ([&] { return dismissed; }));

    messages.showFolder (juce::File ("/config/Orvane"));
    // The folder reaches the launcher through showFolder, not openLink.
    EXPECT_EQ (launcher->opened, juce::StringArray { "folder /config/Orvane" });
}
