// The Local Data page's operations on the configuration folder.
#include "gui/overlays/SettingsOverlay.h"

#include "framework/params/ConfigFile.h"
#include "gui/editor/OrvaneEditor.h"

void SettingsOverlay::showLocalDataFolder()
{
    const juce::File folder (makeMakerDataPath ({}));

    if (folder.isDirectory() && owner.launcher != nullptr)
        owner.launcher->showFolder (folder);
}

// The package import, export and deletion are not built yet: their buttons do nothing.
void SettingsOverlay::importLocalDataPackage() {}
void SettingsOverlay::exportLocalDataPackage() {}
void SettingsOverlay::deleteLocalData() {}
