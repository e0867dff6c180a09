/*
 * Runs the Local Data page's import, export and deletion. Each public operation starts an
 * asynchronous chooser or question through the replaceable chooseFile, ask and showNotice
 * functions, then finishes in its callback. Every callback holds a copy of the shared alive flag
 * and stops early once the destructor has cleared it. An import goes to ImportTask, which unpacks
 * on its own thread and posts its notice back to the message thread. importTask keeps the last
 * import, and the destructor waits for one that still runs.
 */
#include "gui/overlays/LocalDataActions.h"

#include "framework/params/ConfigFile.h"

#include <pwd.h>
#include <unistd.h>

/** One import on a thread of its own, so that the message thread never waits for the unpacking
    and checking; its notice is shown on the message thread when it is done. */
class LocalDataActions::ImportTask : public juce::Thread
{
public:
    // The folder and the product file name are copied here, so the worker thread reads none of the
    // owner's members while it runs.
    ImportTask (LocalDataActions& o, const juce::File& p)
        : juce::Thread ("Local data import"),
          owner (o), alive (o.alive), package (p), configFolder (o.configFolder), productFileName (o.productFileName)
    {
    }

    void run() override
    {
        auto notice = LocalData::importPackage (package, configFolder, productFileName, [] (double) {});

        // The lambda copies alive and the notice because it runs on the message thread after run
        // has returned.
        juce::MessageManager::callAsync ([this, alive = alive, notice]
        {
            // The flag is read before this is touched, since once the owner is gone the task it
            // owned may be gone as well.
            if (! *alive)
                return;

            // Set on the message thread just before the notice is shown, so isImporting answers
            // false from then on.
            completed = true;
            owner.showNotice (notice);
        });
    }

    /** Set on the message thread once the notice is shown. */
    bool completed = false;

private:
    LocalDataActions& owner;
    const std::shared_ptr<bool> alive;
    const juce::File package, configFolder;
    const juce::String productFileName;
};

LocalDataActions::LocalDataActions (juce::Component& ownerComponent)
    : configFolder (makeMakerDataPath ({})), owner (&ownerComponent)
{
    // A notice that belongs to the dialog is tied to the owner component, which the SafePointer
    // turns into null once that component is deleted. Any other notice is a free-standing message
    // box.
    showNotice = [this] (const LocalData::Notice& notice)
    {
        if (! notice.belongsToDialog)
        {
            juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::NoIcon, notice.title, notice.text);
            return;
        }

        juce::AlertWindow::showAsync (juce::MessageBoxOptions()
                                          .withIconType (juce::MessageBoxIconType::NoIcon)
                                          .withTitle (notice.title)
                                          .withMessage (notice.text)
                                          .withButton ("Ok")
                                          .withAssociatedComponent (owner.getComponent()),
                                      nullptr);
    };

    // Only a result of 1 counts as yes; any other result, Cancel included, answers false.
    ask = [this] (const juce::String& title, const juce::String& text, const juce::String& confirm, std::function<void (bool)> answer)
    {
        juce::AlertWindow::showAsync (juce::MessageBoxOptions()
                                          .withIconType (juce::MessageBoxIconType::QuestionIcon)
                                          .withTitle (title)
                                          .withMessage (text)
                                          .withButton (confirm)
                                          .withButton ("Cancel")
                                          .withAssociatedComponent (owner.getComponent()),
                                      [answer] (int result) { answer (result == 1); });
    };

    chooseFile = [this] (bool forSaving, std::function<void (const juce::File&)> chosen)
    {
        launchChooser (forSaving, std::move (chosen));
    };
}

// Clearing alive first makes every pending chooser, question and import callback return without
// touching this object.
LocalDataActions::~LocalDataActions()
{
    *alive = false;

    // An import that still runs is waited for: it swaps the folder and must not stop half way.
    if (importTask != nullptr)
        importTask->stopThread (-1);
}

bool LocalDataActions::isImporting() const
{
    // True from the moment a task is made until its notice has been posted back and shown. A
    // finished task stays in importTask until the next import replaces it.
    return importTask != nullptr && ! importTask->completed;
}

void LocalDataActions::launchChooser (bool forSaving, std::function<void (const juce::File&)> chosen)
{
    // The chooser is held in a member because launchAsync returns at once, and the chooser must
    // live until its callback has run. A second launch replaces the previous chooser.
    chooser = std::make_unique<juce::FileChooser> (forSaving ? "File to be exported" : "Select local data package to be imported",
                                                   chooserStartFolder (juce::File::userDesktopDirectory), "*.zip");

    // Only zip files are offered, and saving asks before it overwrites an existing file.
    const int flags = forSaving ? juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                      | juce::FileBrowserComponent::warnAboutOverwriting
                                : juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;

    chooser->launchAsync (flags, [chosen = std::move (chosen)] (const juce::FileChooser& c)
    {
        // An empty result is a cancelled chooser.
        if (c.getResult() != juce::File())
            chosen (c.getResult());
    });
}

void LocalDataActions::importLocalDataPackage()
{
    chooseFile (false, [this, alive = alive] (const juce::File& package)
    {
        // A second import while one runs is dropped, so a running task is never replaced and
        // destroyed half way.
        if (! *alive || isImporting())
            return;

        importTask = std::make_unique<ImportTask> (*this, package);
        importTask->startThread();
    });
}

void LocalDataActions::exportLocalDataPackage()
{
    // Nothing to export is said before the user picks a file.
    if (! configFolder.getChildFile ("global.conf").exists())
    {
        // The first field is false, so this notice shows as a plain message box that is not tied
        // to the dialog.
        showNotice ({ false, LocalData::noLocalDataTitle, LocalData::noLocalDataText });
        return;
    }

    chooseFile (true, [this, alive = alive] (const juce::File& target)
    {
        if (*alive)
            showNotice (LocalData::exportPackage (configFolder, target));
    });
}

void LocalDataActions::deleteLocalData()
{
    // Deletion needs two confirmations. Each answer is checked against alive, since this object
    // may be gone while a question is open.
    ask ("Deletion of local data", deletionQuestion (fullUserName()), "Yes", [this, alive = alive] (bool yes)
    {
        if (! yes || ! *alive)
            return;

        // alive is captured again for the second question, whose answer may come long after the
        // first lambda has returned.
        ask ("Confirm deletion of local data", "You are absolutely sure?", "Yes, totally!", [this, alive] (bool sure)
        {
            if (sure && *alive)
                showNotice (LocalData::deleteFolder (configFolder));
        });
    });
}

juce::String LocalDataActions::deletionQuestion (const juce::String& name)
{
    return "This deletes all settings and presets associated with the user \"" + name + "\".\n\nDo you really want to proceed?";
}

juce::File LocalDataActions::chooserStartFolder (juce::File::SpecialLocationType preferred)
{
    const auto folder = juce::File::getSpecialLocation (preferred);
    return folder.isDirectory() ? folder : juce::File::getSpecialLocation (juce::File::userHomeDirectory);
}

juce::String LocalDataActions::fullUserName()
{
    // The full name is the first field of the account's comment field.
    if (const auto* account = getpwuid (getuid()); account != nullptr && account->pw_gecos != nullptr)
    {
        // Only the text before the first comma is kept, then trimmed, so a comment field of "Full
        // Name,Room,Phone" gives "Full Name".
        const auto name = juce::String::fromUTF8 (account->pw_gecos).upToFirstOccurrenceOf (",", false, false).trim();

        if (name.isNotEmpty())
            return name;
    }

    // A missing account, an empty comment field or an empty first field all give the login name.
    return juce::SystemStats::getLogonName();
}
