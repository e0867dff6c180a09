// The Local Data page's operations on the configuration folder.
#include "gui/overlays/SettingsOverlay.h"

#include "framework/params/ConfigFile.h"
#include "gui/editor/OrvaneEditor.h"

void SettingsOverlay::showLocalDataFolder()
{
    const juce::File folder (makeMakerDataPath ({}));

    // Nothing happens when the folder does not exist yet or the editor has no launcher.
    if (folder.isDirectory() && owner.launcher != nullptr)
        owner.launcher->showFolder (folder);
}

// These forward to localData, which owns the choosers, the questions and the import thread.
void SettingsOverlay::importLocalDataPackage() { localData.importLocalDataPackage(); }
void SettingsOverlay::exportLocalDataPackage() { localData.exportLocalDataPackage(); }
void SettingsOverlay::deleteLocalData() { localData.deleteLocalData(); }
