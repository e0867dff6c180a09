#pragma once

#include "gui/editor/LocalData.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/**
    The Local Data page's package operations: import and export through the system's file
    chooser, and deletion after two questions. The choosers and questions are asynchronous: each operation returns at once and finishes in their
    callbacks; the chooser is kept here while it is open. The import itself runs off the
    message thread and shows its notice when it ends.
*/
class LocalDataActions
{
public:
    /** Notices and questions belong to the owner (the settings dialog). */
    explicit LocalDataActions (juce::Component& owner);
    ~LocalDataActions();

    void importLocalDataPackage();
    void exportLocalDataPackage();
    void deleteLocalData();

    /** The configuration folder the operations work on. */
    juce::File configFolder;
    /** The product file in it, which an imported package must hold in a readable form. */
    juce::String productFileName;

    /** Shows a notice; by default an alert window with one "Ok" button. */
    std::function<void (const LocalData::Notice&)> showNotice;
    /** Asks a question and calls the answer (true for the confirming button); by default an
        asynchronous alert window with the question icon. */
    std::function<void (const juce::String& title, const juce::String& text, const juce::String& confirm,
                        std::function<void (bool)> answer)> ask;
    /** The chooser's result, replaced by tests; by default the system's file chooser. */
    std::function<void (bool forSaving, std::function<void (const juce::File&)> chosen)> chooseFile;

    /** The deletion question's text for a user's full name. */
    static juce::String deletionQuestion (const juce::String& fullUserName);
    /** The operating system's full name of the current user (the login name when none is set). */
    static juce::String fullUserName();

    /** The folder a file chooser starts in: the user's folder of the kind asked for (the
        desktop) where it exists as a folder, else the home folder. A chooser given a missing
        folder opens its parent with the folder's name in the file name box, as if it were the
        file to write or read. */
    static juce::File chooserStartFolder (juce::File::SpecialLocationType preferred);

    /** True while an import runs. */
    bool isImporting() const;

private:
    class ImportTask;

    void launchChooser (bool forSaving, std::function<void (const juce::File&)> chosen);

    juce::Component::SafePointer<juce::Component> owner;
    std::unique_ptr<juce::FileChooser> chooser;
    /** The last import: it runs on a thread of its own while a window shows its progress, so the
        host stays responsive however large the package; kept until the next one or until this
        object goes, which waits for it. */
    std::unique_ptr<ImportTask> importTask;
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LocalDataActions)
};
